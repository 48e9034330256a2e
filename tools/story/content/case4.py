"""Case 4: The Night Barge. Shen is in a cell, but the man who drained the Fang cellar is free, and
the stolen wine is going down the river, a few barrels a night, from a shed at the old wharf.

The deduction: the boots by the shed's stove are one heel nail short, like the print cast in the
vineyard (case 1); the labels and wet glue on its table are the ones found on the cellar floor
(case 1); and only the warden who keeps the shed's key goes in. The bargeman, whose barge carries the
wine and whom the merchant's letter points at, is the red herring: he wears rubber and never goes
in. Naming him in front of Kang lets Kang run to the new district, where he must be found again.

Flags: c4_brief (Mrs. Fang's letter; opens the wharf), c4_quay (met Captain Luo), c4_night (the
night loading, an entry that plays only at night hours), c4_kang (met Warden Kang), c4_labels and
c4_boots (the shed's clues; both open the accusation), c4_kang_fled (the wrong answer's cost) and
c4_chase (his running off seen), c4_solved (the ending has played).
"""

from content.world import at

C4 = "basic_case:4"
# The hours the night entry plays at; the clock keeps 0 to 23 and conditions test one value.
NIGHT_HOURS = (19, 20, 21, 22, 23, 0, 1, 2, 3, 4, 5)

SCRIPTS = r"""
=== c4_brief
event_m:memory
event_add_img:front_page
n
  en The next morning the Town Daily ran its front page after all.
  zh 第二天早上，小城日报的头版还是印出来了。
  en "WHITE HERON BEHIND CELLAR THEFT AND FACTORY FIRE"
  zh “白鹭置业：酒窖盗窃与工厂大火的幕后黑手”
event_del_img
event_m:stop
g speak
  en Morning, Song. Mr. Shen slept in our cell and woke up with a lawyer.
  zh 早，宋山。沈先生在咱们的拘留室睡了一夜，醒来就多了个律师。
  en Du names him for the fire. For the cellar, the lawyer says: no thief.
  zh 放火的事杜工头咬死是他指使的。可酒窖那桩，律师说：贼在哪儿？
f speak
  en The friendly fellow who drank with Old Qiu. We never found him.
  zh 跟老邱喝酒的那个“和气”家伙。我们一直没找到他。
h speak
  en Nor the wine. Eight casks don't evaporate.
  zh 还有那些酒。八桶酒不会自己蒸发掉。
event_eg:vintner
eg speak
  en Chief Gao! Detective! Forgive me, I ran here from the post office.
  zh 高局长！警官！对不起，我从邮局直接跑过来的。
  en A wine merchant in the city thanks me for my Amber Reserve.
  zh 城里一个酒商来信，说谢谢我的琥珀珍藏。
event_ega:surprise
eg speak
  en This year's! It never left my cellar, except with the thief.
  zh 今年的酒！除了被贼偷走，它从没出过我的酒窖。
event_ega:steady
h speak
  en "Come down on the barge Swallow." May I keep this letter?
  zh “由燕子号货船运到。”这封信能交给我吗？
event_is:merchant_letter
eg speak
  en Keep it. And bring my wine home, Detective.
  zh 拿去吧。警官，把我的酒找回来。
event_deg
g speak
  en The Swallow moors at the old wharf, below the market.
  zh 燕子号停在集市下游的老码头。
f speak
  en Since the railway came, only the Swallow still uses that wharf.
  zh 自从通了火车，那个码头就只剩燕子号还在用了。
n
  en (The Old Wharf is now open on the map.)
  zh （地图上的老码头现在可以去了。）
event_d:c4_brief

=== chief_c4
g speak
  en The old wharf, Song. The Swallow, and whoever loads her.
  zh 老码头，宋山。燕子号，还有往船上装货的人。

=== chief_letter
g speak
  en A barrel of stolen wine, sold by letter. Whoever it is, he's greedy.
  zh 偷来的酒，还写信卖。不管是谁，这人够贪的。

# --- the quay by day -------------------------------------------------------------------------------
=== c4_quay
n
  en The old wharf. Tar, wet rope, and a barge riding low at the quay.
  zh 老码头。柏油和湿缆绳的味道，一条货船吃水很深，靠在码头边。
g speak
  en Police? I've paid my mooring. Ask the harbour office, if you find it.
  zh 警察？停船费我交过了。不信去问港务所，要是你找得到的话。
h speak
  en Your barge is the Swallow? She carried wine down to the city.
  zh 你的船就是燕子号？它往城里运过酒。
g speak
  en She carries what pays. This week it's vinegar, for the White Heron.
  zh 谁给钱就运谁的货。这个礼拜运的是白鹭公司的醋。
f speak
  en Vinegar? Your deck smells like a harvest festival.
  zh 醋？你这甲板闻起来倒像丰收节。
g speak
  en I carry, I don't taste. Their warden rolls barrels out of the shed.
  zh 我只管运，不管尝。他们的监工把桶从仓里滚出来。
  en He keeps the key, and he only opens up after dark.
  zh 钥匙在他身上，天黑了他才开门。
h think
  en After dark. Then I'll see those barrels after dark.
  zh 天黑以后。那我就天黑以后来看看这些桶。
event_d:c4_quay
event_update

=== luo_day
g speak
  en Can't you see I'm splicing rope? Come back when the lamps are lit.
  zh 没看见我在接缆绳吗？等点了灯再来。

=== chk_q_barge
h think
  en The Swallow's hold is open and empty. It smells of tar... and wine.
  zh 燕子号的货舱敞着，空空的。一股柏油味……还有酒香。

=== chk_q_barge_night
h think
  en Barrels going into the hold, chalked "vinegar". They smell of honey.
  zh 一只只木桶往货舱里放，桶上用粉笔写着“醋”。闻着却是一股蜜香。

=== chk_q_barge_plain
h think
  en The Swallow, loaded with cabbages for the city. Honest cabbages.
  zh 燕子号装满了运往城里的白菜。老老实实的白菜。

=== chk_q_shed
h think
  en The old salt shed. A new padlock on its door, stamped with a heron.
  zh 老盐仓。门上一把新挂锁，锁上刻着一只白鹭。

=== chk_q_shed_open
h think
  en The salt shed is open. Lamplight, and the smell of wet wood.
  zh 盐仓的门开着。里面亮着灯，一股湿木头的味道。

=== chk_q_wait
h think
  en The warden opens the shed after dark. I can wait.
  zh 监工天黑才开仓门。我等得起。
n
  en (Song Shan and Lin Yue sit on the quay until the lamps are lit.)
  zh （宋山和林悦在码头上坐着，一直等到灯火亮起。）
event_c:20
event_update

=== chk_q_bench
h think
  en A bench facing the river. The far bank is all cranes and scaffolding.
  zh 一张对着河的长椅。对岸全是吊车和脚手架。

=== chk_q_bollard
h think
  en Iron bollards worn smooth by a hundred years of rope.
  zh 铁缆桩被一百年的缆绳磨得溜光。

# --- the quay by night ------------------------------------------------------------------------------
=== c4_night
event_m:tension
event_add_img:night_barge
n
  en Night on the river. A lantern burns at the Swallow's mast.
  zh 河上入夜。燕子号的桅杆上亮着一盏灯。
  en The salt shed stands open. Barrels rumble down the plank.
  zh 盐仓的门开着。木桶一只接一只，轰隆隆滚下跳板。
event_del_img
f speak
  en The shed is open, Detective. And Captain Luo is busy.
  zh 警官，盐仓开着呢。罗老大正忙着。
event_m:stop
event_d:c4_night
event_update

=== luo_night
g speak
  en Two more and she's loaded. Then I cast off and I'm rid of the lot.
  zh 再装两桶就满了。装完就开船，这批货总算脱手。
h speak
  en Rid of it? That doesn't sound like vinegar you're proud of.
  zh 脱手？听着不像是你乐意运的醋。
g speak
  en The warden pays by the barrel, and a bit more to ask nothing.
  zh 监工按桶给钱，再多给一点，叫我什么都别问。
event_eg:warden
eg speak
  en Luo! Who's this you're gossiping with?
  zh 老罗！跟谁在这儿嚼舌头呢？
event_ega:nod
eg speak
  en Ah, the famous Detective Song! Kang, warden for the White Heron.
  zh 哟，大名鼎鼎的宋警官！我姓康，白鹭公司的监工。
  en Company vinegar, Detective. Look around all you like. I hide nothing.
  zh 公司的醋，警官。随便看。我没什么好藏的。
event_ega:steady
eg speak
  en Luo, the last two barrels. We cast off before the moon's up.
  zh 老罗，最后两桶。月亮出来之前开船。
event_deg
f speak
  en "I hide nothing." People only say that when they do.
  zh “没什么好藏的。”只有藏着东西的人才这么说。
event_d:c4_kang

=== luo_night_after
g speak
  en Don't look at me. I load, I steer, I sleep. The shed is his.
  zh 别看我。我装货、掌舵、睡觉。盐仓是他的。

=== luo_letter
g speak
  en Aye, I took barrels down for the warden. The merchant paid him.
  zh 是，我替监工往下游运过几桶。酒商的钱给的是他，不是我。

=== luo_boot
g speak
  en Hobnails, on a wet deck? You'd be swimming by Tuesday.
  zh 钉靴？在湿甲板上？不出三天就得下河游泳。
  en Rubber, like every boatman. It's builders who wear nails.
  zh 跑船的都穿胶靴。穿钉靴的是工地上的人。

=== luo_label
g speak
  en Labels? I can't read half of them. The warden sees to all that.
  zh 酒标？上面的字我一半不认识。这些都归监工管。

=== luo_pass
g speak
  en A fancy pass for the new district? Nobody asked me to that party.
  zh 新区的通行证？那种场面可没人请我。

=== luo_none
g speak
  en I read the river, Detective, not your papers.
  zh 警官，我看得懂河水，看不懂你这些东西。

# --- the salt shed ---------------------------------------------------------------------------------
=== kang_meet
g speak
  en Visitors? Ah, Detective Song! Kang, the White Heron's warden.
  zh 有客人？哟，大名鼎鼎的宋警官！我姓康，白鹭公司的监工。
  en The company's vinegar, Detective. Look all you like; I hide nothing.
  zh 都是公司的醋，警官。想看就看，这儿没什么见不得人的。
event_d:c4_kang

=== kang_c4
g speak
  en Seen enough, Detective? It's damp in here, and I've a barge to fill.
  zh 看够了吗，警官？这儿潮得很，我还得装船呢。

=== kang_accuse
g speak
  en Well, Detective? You've sniffed every barrel. Who's your thief?
  zh 怎么样，警官？每只桶你都闻过了。贼是谁？
f speak
  en Someone drained the Fang cellar and brought the wine here.
  zh 有人放空了方家的酒窖，又把酒运到了这里。
event_q:q_c4_who

=== kang_boot
g speak
  en Hobnails? Every builder over the river wears them, Detective.
  zh 钉靴？河对岸的工人个个都穿，警官。

=== kang_label
g speak
  en A wine label? Ask Luo. He's the one selling wine downriver.
  zh 酒标？去问老罗。往下游卖酒的是他。

=== kang_letter
g speak
  en "The barge Swallow", it says. Not Kang. I only rent out a shed.
  zh 上面写的是“燕子号”，可没写姓康的。我不过是把仓库租出去。

=== kang_pass
event_ga:surprise
g speak
  en That's... Hundreds of those went round. It means nothing.
  zh 这个……典礼上发了好几百张。说明不了什么。
event_ga:steady

=== kang_none
g speak
  en Is that meant to frighten me? Try harder.
  zh 这就想吓唬我？再加把劲吧。

=== chk_s_table
h think
  en A glue pot, still wet, and a stack of new labels. Amber Reserve.
  zh 一罐没干的胶水，一沓崭新的酒标。琥珀珍藏。
  en Printed by the hundred, ready for any barrel.
  zh 成百张地印好了，随便哪只桶都能贴。
event_d:c4_labels

=== chk_s_stove
h think
  en Hobnailed boots drying by the stove, caked with dried mud.
  zh 炉子边烘着一双钉靴，上面糊着干泥。
  en The left heel is one nail short.
  zh 左脚后跟少了一颗钉。
event_d:c4_boots

=== chk_s_barrels
h think
  en A chalk tally on the wall: eight strokes, six crossed out.
  zh 墙上用粉笔记着数：八道杠，划掉了六道。
  en Eight casks were drained. Two barrels left.
  zh 被放空的正好是八桶。还剩两桶。

=== chk_s_jacket
h think
  en A builder's jacket, a heron badge. An empty pass holder on the lapel.
  zh 一件工地外套，别着白鹭徽章。翻领上挂着一个空的证件夹。

=== chk_s_table_plain
h think
  en A bare table. The labels went to the police, the glue to the bin.
  zh 空桌子。酒标交给了警察，胶水扔进了垃圾桶。

=== chk_s_stove_plain
h think
  en A cold stove. Salt has crept up its legs.
  zh 冷了的炉子。盐霜爬上了炉脚。

=== chk_s_barrels_plain
h think
  en The tally on the wall, and nothing left to count.
  zh 墙上的粉笔数还在，已经没什么可数的了。

=== lin_boot_c4
g speak
  en Your cast from the vineyard. Hobnails, one missing at the heel.
  zh 你在葡萄园取的石膏模。钉靴，后跟缺了一颗钉。

=== lin_boot_match
g speak
  en The cast... and the boots by the stove. The same gap at the heel!
  zh 石膏模……和炉子边那双靴子。后跟缺钉的地方一模一样！
  en Those boots walked the Fang vineyard that night.
  zh 那天夜里走过方家葡萄园的，就是这双靴子。

=== lin_label_c4
g speak
  en Mrs. Fang's label, from the cellar floor. The glue was still wet.
  zh 方夫人的酒标，从酒窖地上捡的。背面的胶还是湿的。

=== lin_label_match
g speak
  en Same paper, same print as the stack on that table. Same glue, too.
  zh 纸一样，印的也一样，跟桌上那沓一模一样。胶水也一样。
  en The labels on the stolen barrels were made right here.
  zh 那些偷走的酒桶上的标签，就是在这里做的。

=== lin_letter
g speak
  en "Come down on the Swallow." And the Swallow loads from this shed.
  zh “由燕子号运到。”燕子号的货全是从这个仓里出来的。

=== lin_pass_c4
g speak
  en Pass seventeen, from our newsroom window. Whose was it?
  zh 十七号通行证，是卡在我们编辑部窗台上的。到底是谁的呢？

# --- the accusation --------------------------------------------------------------------------------
=== c4_ans_luo
h speak
  en Captain Luo. The wine is on his barge, and he sold it in the city.
  zh 罗老大。酒在他船上，也是他卖到城里去的。
g speak
  en Just what I was about to say! I'll fetch him for you. Wait here.
  zh 我正要这么说！我这就去把他叫来。你们在这儿等着。
event_d:c4_kang_fled
event_update

=== c4_chase
n
  en The door banged behind Kang. Boots ran off down the quay.
  zh 康监工身后的仓门“砰”地一响，靴子声顺着码头跑远了。
f speak
  en He's running for the bridge, Detective! Towards the new district!
  zh 警官，他往桥那边跑了！是去新区！
h think
  en I handed him the bargeman, and he took his chance. Fool, Song.
  zh 我把船老大递到他手里，他就趁机溜了。糊涂啊，宋山。
event_d:c4_chase

=== c4_ans_shen
h speak
  en Mr. Shen did it himself. He wanted the estate ruined.
  zh 是沈先生亲手干的。他就想毁了那座酒庄。
g speak
  en Mr. Shen? Pushing a cart through mud at night? He has men for that.
  zh 沈先生？半夜推着车踩烂泥？这种活儿他有人干。
f speak
  en He's right. Mr. Shen gives orders; others get their boots muddy.
  zh 这话倒没错。沈先生只管发号施令，弄脏靴子的是别人。
h think
  en Then whose boots got muddy? Think again, Song.
  zh 那是谁的靴子沾了泥？再想想，宋山。

=== kang_again
g speak
  en You again. Wasn't the bargeman enough for you?
  zh 又是你。抓一个船老大还不够？
h speak
  en I named the wrong man. I won't do it twice.
  zh 刚才我说错了人。同样的错我不会犯两次。
event_q:q_c4_again

=== c4_again_luo
h speak
  en Captain Luo drained the cellar.
  zh 是罗老大放空了酒窖。
g speak
  en Then go and arrest him, and leave an honest man to his building site.
  zh 那就去抓他吧，别耽误老实人看工地。
f speak
  en Detective, the boots by the stove weren't Luo's. He wears rubber.
  zh 警官，炉子边那双靴子不是罗老大的。他穿的是胶靴。
h think
  en She's right. Think again, Song.
  zh 她说得对。再想想，宋山。

=== c4_ans_kang
h speak
  en You drained the Fang cellar, Kang.
  zh 放空方家酒窖的，是你，康监工。
  en You got Old Qiu drunk and pressed his key in wax.
  zh 你灌醉了老邱，用蜡拓下了他的钥匙。
event_ha:show
h speak
  en Your boots left their prints in the vineyard, one heel nail short.
  zh 你的靴子在葡萄园留下了鞋印，后跟少了一颗钉。
  en Your glue and your labels turned her wine into "vinegar".
  zh 你的胶水和酒标，把她的酒变成了“醋”。
event_ha:steady
event_ga:surprise
g speak
  en ...Pour eight casks of the best wine in the county into the river?
  zh ……把全县最好的八桶酒倒进河里？
event_ga:steady
g speak
  en Mr. Shen said to dump it. I'm not a fool. A man has to eat.
  zh 沈先生叫我倒掉。我又不傻。人总得吃饭。
f speak
  en And the newsroom window? You left your pass caught in its sill.
  zh 那编辑部的窗户呢？你的通行证就卡在窗台上。
g speak
  en He wanted that photograph. I'm a big man; windows are easy.
  zh 他要那张照片。我块头大，撬扇窗户算什么。
event_eg:chief
eg speak
  en Warden Kang. Mr. Shen's lawyer won't like this. Come along.
  zh 康监工。沈先生的律师听到这些，可要伤心了。跟我走吧。
event_deg
f speak
  en Two barrels of the Amber Reserve. We can send them home tonight.
  zh 还剩两桶琥珀珍藏。今晚就能送回方家。
event_m:finale
event_add_img:ending
n
  en The last of the Amber Reserve went home. The harvest came in.
  zh 最后两桶琥珀珍藏回了家。方家酒庄收完了葡萄。
  en The factory rebuilt. The old district kept its lanterns and its roofs.
  zh 食品厂重建了仓库，老城区留住了它的灯笼和歪歪扭扭的屋顶。
  en And Detective Song Shan found that he liked this quiet town.
  zh 而刑警宋山发现，他喜欢上了这座安静的小城。
event_d:c4_solved
event_end

# --- what people say while the barge is loading -------------------------------------------------------
=== fang_c4
g speak
  en Bring my wine home, Detective. Even one barrel.
  zh 警官，把我的酒带回来吧。哪怕一桶也好。

=== fang_letter
g speak
  en "This year's Amber Reserve." The cheek! I haven't bottled a drop.
  zh “今年的琥珀珍藏。”真不要脸！我一滴都还没装瓶呢。

=== qiu_c4
g speak
  en They say you're after my friendly fellow. Big, grinning, hobnails.
  zh 听说你在找那个“和气”的家伙。大块头，一脸笑，穿钉靴。

=== mali_c4
g speak
  en Captain Luo buys his bread here. New banknotes this week, lots.
  zh 罗老大在我这儿买面包。这礼拜付的都是新票子，好多呢。

=== zhou_c4
g speak
  en That barge at the old wharf sails by night. Nothing honest does.
  zh 老码头那条船总是夜里开。规矩的船谁夜里开呀。

=== wen_c4
g speak
  en Shen's arrest sold out by seven. Now find me the rest of the story.
  zh 沈先生被捕的报纸七点就卖光了。剩下的故事，就等你了。

=== lu_c4
g speak
  en Captain Luo drinks here Thursdays, with a big grinning fellow.
  zh 罗老大每周四来这儿喝茶，同桌的是个笑嘻嘻的大块头。

=== xia_c4
g speak
  en Uncle says Captain Luo is gruff, not crooked. Uncle is usually right.
  zh 舅舅说罗老大脾气臭，人不坏。舅舅一般都说得对。

=== luo_idle
g speak
  en The river's low and the Swallow's hungry. What do you want?
  zh 河水浅，燕子号又吃不饱。你想干什么？

=== kang_idle
g speak
  en Busy day, Detective. Busy, busy.
  zh 今天忙得很，警官。忙，忙。

=== luo_after
g speak
  en Honest cargo now, Detective. Cabbages get nobody arrested.
  zh 现在只运正经货了，警官。运白菜可不会被抓。

# --- tips ----------------------------------------------------------------------------------------
=== tip_now_c4_start
h think
  en Mrs. Fang's stolen wine is sold in the city, off the barge Swallow.
  zh 方夫人被偷的酒在城里出售，是燕子号货船运去的。

=== tip_next_c4_start_1
h think
  en The Swallow is a river barge. Where do river barges tie up?
  zh 燕子号是条河上的货船。货船在哪儿靠岸？

=== tip_next_c4_start_2
h think
  en Open the menu, choose the map and go to the Old Wharf.
  zh 打开菜单，选择地图，去老码头。

=== tip_next_c4_start_here
h think
  en The Swallow's master must be about. Talk to him.
  zh 燕子号的船老大应该就在附近。跟他谈谈。

=== tip_now_c4_quay
h think
  en The Swallow's barrels come out of the salt shed, but only after dark.
  zh 燕子号的桶都是从盐仓里出来的，可只在天黑以后。

=== tip_next_c4_quay_1
h think
  en The Swallow loads by night. Night is the time to look.
  zh 燕子号夜里装货。要看，就得夜里看。

=== tip_next_c4_quay_2
h think
  en Come back to the Old Wharf after dark, or wait there for night.
  zh 天黑后再去老码头，或者就在那儿等到夜里。

=== tip_next_c4_quay_here
h think
  en I can wait here for night: investigate the bench by the water.
  zh 我可以在这儿等到天黑：调查水边那张长椅。

=== tip_now_c4_night
h think
  en The Swallow is loading by lantern light. The salt shed stands open.
  zh 燕子号正借着灯光装货。盐仓的门开着。

=== tip_next_c4_night_1
h think
  en Captain Luo knows whose barrels he is loading.
  zh 罗老大知道他装的是谁的桶。

=== tip_next_c4_night_2
h think
  en Talk to Captain Luo, by his barge.
  zh 去跟罗老大谈谈，他就在船边。

=== tip_now_c4_kang
h think
  en Warden Kang keeps the salt shed. Captain Luo only loads.
  zh 康监工管着盐仓，罗老大只管装船。

=== tip_next_c4_kang_1
h think
  en "I hide nothing," Kang says. Then let's see what he keeps.
  zh 康监工说“没什么好藏的”。那就看看他都放了些什么。

=== tip_next_c4_kang_2
h think
  en Investigate the salt shed: the table, the stove, the barrels.
  zh 调查盐仓：桌子、炉子、木桶。

=== tip_next_c4_kang_here
h think
  en Investigate here: the table, the stove, the barrels.
  zh 就在这里调查：桌子、炉子、木桶。

=== tip_now_c4_shed
h think
  en Kang's shed holds new labels, wet glue and hobnailed boots.
  zh 康监工的仓里有新酒标、没干的胶水，还有一双钉靴。

=== tip_next_c4_shed_1
h think
  en Where have I met hobnails before? And labels with wet glue?
  zh 钉靴我在哪儿见过？背面胶水没干的酒标呢？

=== tip_next_c4_shed_2
h think
  en My first case: the boot cast and the label. Show them to Lin Yue.
  zh 我的第一个案子：鞋印石膏模和酒标。拿给林悦看看。

=== tip_next_c4_shed_3
h think
  en The boots made the prints; Kang's table made the labels. Name him.
  zh 靴子留下了鞋印，酒标出自康监工的桌子。指认他吧。

=== tip_now_c4_fled
h think
  en I named the bargeman, and Kang ran off across the bridge.
  zh 我指认了船老大，康监工就趁机跑过了桥。

=== tip_next_c4_fled_1
h think
  en A man like Kang runs home to his company.
  zh 康监工这种人，只会往他的公司跑。

=== tip_next_c4_fled_2
h think
  en Kang ran to the New District. Find him there and name the thief.
  zh 康监工跑到新区去了。找到他，说出真正的贼。

=== tip_next_c4_fled_here
h think
  en Kang is here somewhere, by the building site. Find him.
  zh 康监工就在这附近，工地旁边。找到他。
"""


def build(s):
    s.add_scripts(SCRIPTS, "content/case4.py")
    office = s.areas["police_station"]["scenes"]["office"]
    wharf = s.areas["wharf"]["scenes"]
    quay, shed = wharf["quay"], wharf["shed"]
    plaza = s.areas["new_district"]["scenes"]["plaza"]
    open_case = [C4, "event_c4_solved:0"]
    quay_at, shed_at = at("wharf", 0), at("wharf", 1)

    # Lin Yue comes to the briefing from the last case's front page; Mrs. Fang walks in on it.
    s.entry([C4, *at("police_station", 2), "event_c4_brief:0"], "c4_brief", 0.83, g="chief",
            f="reporter")
    # The first visit plays at any hour and rebuilds the quay: at night the loading starts at once.
    s.entry([C4, *quay_at, "event_c4_quay:0"], "c4_quay", 1.08, g="bargeman")
    # Kang runs off the moment he is left alone with the wrong answer.
    s.entry([C4, *shed_at, "event_c4_kang_fled:1", "event_c4_chase:0"], "c4_chase", 0.5)
    for hour in NIGHT_HOURS:
        s.entry([C4, *quay_at, "event_c4_quay:1", "event_c4_night:0", f"basic_hour:{hour}"],
                "c4_night", 0.3)

    office.person("chief", 0.83, [[C4, "event_c4_brief:1"]])
    quay.person("bargeman", 1.08, [[C4, "event_c4_quay:1"]])
    shed.person("warden", 1.06, [[*open_case, "event_c4_night:1", "event_c4_kang_fled:0"]])
    plaza.person("warden", 1.1, [[*open_case, "event_c4_kang_fled:1"]])
    # The shed is shut by day until the loading is seen; from that night its door stands open,
    # and while the case is open the barrels wait by the plank under the lit mast lantern.
    quay.show_when("door", ["event_c4_night:0"])
    quay.show_when("door_open", ["event_c4_night:1"])
    for piece in ("barrels", "lantern_lit"):
        quay.show_when(piece, [*open_case, "event_c4_night:1"])

    s.talk("chief", open_case, "chief_c4")
    s.talk("bargeman", [*open_case, "event_c4_kang:1"], "luo_night_after")
    s.talk("bargeman", [*open_case, "event_c4_night:1"], "luo_night")
    s.talk("bargeman", open_case, "luo_day")
    s.talk("bargeman", [C4], "luo_after")
    s.talk("warden", [*open_case, "event_c4_kang_fled:1"], "kang_again")
    s.talk("warden", [*open_case, "event_c4_labels:1", "event_c4_boots:1"], "kang_accuse")
    s.talk("warden", [*open_case, "event_c4_kang:1"], "kang_c4")
    s.talk("warden", open_case, "kang_meet")
    s.talk("vintner", open_case, "fang_c4")
    s.talk("cellarman", open_case, "qiu_c4")
    s.talk("baker", open_case, "mali_c4")
    s.talk("vendor", open_case, "zhou_c4")
    s.talk("editor", open_case, "wen_c4")
    s.talk("teamaster", open_case, "lu_c4")
    s.talk("xiameng", open_case, "xia_c4")
    s.areas["town_daily"]["scenes"]["newsroom"].person("editor", 0.83, [[C4]])
    teahouse = s.areas["old_district"]["scenes"]["teahouse"]
    teahouse.person("teamaster", 0.68, [[C4]])
    teahouse.person("xiameng", 1.0, [[C4]])

    s.react_table("luo_react", "luo_none")
    s.react_table("kang_react", "kang_none")
    s.react_table("chief_react_c4", "chief_none", merchant_letter="chief_letter")
    s.react_table("fang_react_c4", "fang_none", merchant_letter="fang_letter")
    s.react_table("luo_react_c4", "luo_none", merchant_letter="luo_letter", boot_cast="luo_boot",
                  wine_label="luo_label", press_pass="luo_pass")
    s.react_table("kang_react_c4", "kang_none", boot_cast="kang_boot", wine_label="kang_label",
                  merchant_letter="kang_letter", press_pass="kang_pass")
    # Lin Yue sets the first case's cast and label beside what the shed holds, once it is seen.
    for boots in (1, 0):
        for labels in (1, 0):
            key = f"lin_react_c4_{boots}{labels}"
            s.react_table(key, "lin_none", merchant_letter="lin_letter", press_pass="lin_pass_c4",
                          boot_cast="lin_boot_match" if boots else "lin_boot_c4",
                          wine_label="lin_label_match" if labels else "lin_label_c4")
            s.react("reporter", [*open_case, f"event_c4_boots:{boots}", f"event_c4_labels:{labels}"],
                    key)
    s.react("chief", open_case, "chief_react_c4")
    s.react("vintner", open_case, "fang_react_c4")
    s.react("bargeman", open_case, "luo_react_c4")
    s.react("warden", open_case, "kang_react_c4")

    # Asked again where Kang ran to, the same answers; naming Luo then costs nothing more.
    kang = ("c4_ans_kang", "You drained it, Kang.", "是你干的，康监工。")
    shen = ("c4_ans_shen", "Mr. Shen did it himself.", "是沈先生亲手干的。")
    luo = ("Captain Luo drained it.", "是罗老大干的。")
    s.question("q_c4_who", kang, ("c4_ans_luo", *luo), shen)
    s.question("q_c4_again", ("c4_again_luo", *luo), shen, kang)

    day = [*open_case, "event_c4_night:0"]
    quay.check(0.34, 0.32, 0.23, 0.52, [(day, "chk_q_shed"), ([], "chk_q_shed_open")])
    quay.check(1.0, 0.31, 0.85, 0.3, [(day, "chk_q_barge"), (open_case, "chk_q_barge_night"),
                                      ([], "chk_q_barge_plain")])
    quay.check(0.68, 0.28, 0.27, 0.2, [([*day, "event_c4_quay:1"], "chk_q_wait"),
                                      ([], "chk_q_bench")])
    quay.check(1.86, 0.24, 0.09, 0.14, [([], "chk_q_bollard")])
    shed.check(0.76, 0.24, 0.27, 0.32, [(open_case, "chk_s_table"), ([], "chk_s_table_plain")])
    shed.check(0.52, 0.26, 0.2, 0.42, [(open_case, "chk_s_stove"), ([], "chk_s_stove_plain")])
    shed.check(0.22, 0.3, 0.27, 0.58, [(open_case, "chk_s_barrels"), ([], "chk_s_barrels_plain")])
    shed.check(0.93, 0.59, 0.09, 0.25, [([], "chk_s_jacket")], conds=open_case)

    # Tips: the most advanced stage first; "what's next" nudges in steps.
    s.tip_stage([*open_case, "event_c4_kang_fled:1"], "tip_now_c4_fled",
                ["tip_next_c4_fled_1", "tip_next_c4_fled_2"], "c4_fled_tip",
                here=[(at("new_district", 0), "tip_next_c4_fled_here")])
    s.tip_stage([*open_case, "event_c4_labels:1", "event_c4_boots:1"], "tip_now_c4_shed",
                ["tip_next_c4_shed_1", "tip_next_c4_shed_2", "tip_next_c4_shed_3"], "c4_shed_tip")
    s.tip_stage([*open_case, "event_c4_kang:1"], "tip_now_c4_kang",
                ["tip_next_c4_kang_1", "tip_next_c4_kang_2"], "c4_kang_tip",
                here=[(shed_at, ["tip_next_c4_kang_1", "tip_next_c4_kang_here"])])
    s.tip_stage([*open_case, "event_c4_night:1"], "tip_now_c4_night",
                ["tip_next_c4_night_1", "tip_next_c4_night_2"], "c4_night_tip")
    s.tip_stage([*open_case, "event_c4_quay:1"], "tip_now_c4_quay",
                ["tip_next_c4_quay_1", "tip_next_c4_quay_2"], "c4_quay_tip",
                here=[(quay_at, ["tip_next_c4_quay_1", "tip_next_c4_quay_here"]),
                      (shed_at, "tip_next_c4_quay_1")])
    s.tip_stage(open_case, "tip_now_c4_start", ["tip_next_c4_start_1", "tip_next_c4_start_2"],
                "c4_start_tip", here=[(quay_at, "tip_next_c4_start_here"),
                                      (shed_at, "tip_next_c4_start_here")])
