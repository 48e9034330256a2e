"""Case 1: The Empty Cellar. The Fang estate's vintage is drained overnight with a copied key.

Flags: c1_brief (the chief's briefing, Lin Yue joins), c1_fang (met Mrs. Fang), c1_cellar (met Old
Qiu), c1_label, c1_wax, c1_boot, c1_key (clues found), c1_qiu_confess (Old Qiu admits the stranger held
his keys), c1_printed / c1_quiet (the choice about Lin Yue's article, remembered in case 3).
"""

from content.world import at

C1 = "basic_case:1"

SCRIPTS = r"""
=== c1_brief
g speak
  en Morning, Song. Your first case is here already.
  zh 早啊，宋山。你的第一个案子已经来了。
  en Mrs. Fang of the wine estate rang at dawn. Her cellar was emptied.
  zh 酒庄的方夫人天一亮就打来电话，她的酒窖被搬空了。
h speak
  en Emptied? Of what?
  zh 搬空了？丢了什么？
g speak
  en Eight casks of the Amber Reserve. The whole year's vintage.
  zh 八桶琥珀珍藏，一整年的酒。
event_eg:reporter
eg speak
  en Chief Gao! Is it true about the Fang estate? The whole cellar?
  zh 高局长！方家酒庄的事是真的吗？整个酒窖都空了？
g speak
  en Lin Yue. The Town Daily's youngest reporter, and its loudest.
  zh 林悦。小城日报最年轻的记者，嗓门也最大。
event_ega:nod
eg speak
  en You're the new detective? Take me along. I know everyone here.
  zh 你就是新来的警官？带上我吧，这里的人我都认识。
event_ega:steady
h think
  en A reporter at my elbow... but she does know the town, and I don't.
  zh 身边跟个记者……不过她熟悉这座城，我不熟。
h speak
  en All right. Stay behind me and touch nothing.
  zh 好吧。跟在我后面，什么都别碰。
eg speak
  en Deal!
  zh 一言为定！
g speak
  en The estate is on the map now. Off you go, both of you.
  zh 酒庄在地图上了。你们俩去吧。
n
  en (To talk, walk up to someone and press the talk button.)
  zh （走到人物身边，按“谈话”按钮就能交谈。）
event_follower:reporter
event_d:c1_brief
event_update

=== chief_c1
g speak
  en Mrs. Fang is waiting, Song. Menu, map, the wine estate.
  zh 方夫人在等你，宋山。打开菜单，选地图，去酒庄。

=== lin_c1_1
g speak
  en Mrs. Fang is tough. She has run the estate alone for years.
  zh 方夫人很要强。丈夫去世后，酒庄一直是她一个人撑着。

=== lin_c1_2
g speak
  en Old Qiu, drinking with a stranger? He hardly talks to people he knows.
  zh 老邱会跟陌生人喝酒？他连熟人都懒得搭理。
  en Whoever that stranger was, he came for the key.
  zh 不管那个陌生人是谁，他就是冲着钥匙来的。

=== lin_c1_3
g speak
  en A copied key, builder's boots, fresh labels. This is planned.
  zh 配好的钥匙、工人的靴子、新贴的酒标。这是有预谋的。
  en Go and tell Mrs. Fang. She deserves to hear it from you.
  zh 去告诉方夫人吧。她应该听你亲口说。

=== lin_boot
g speak
  en Hobnails. The builders across the river all wear boots like that.
  zh 鞋钉。河对岸工地上的工人穿的都是这种靴子。

# --- the vineyard -------------------------------------------------------------------------------
=== c1_fang
event_m:tension
g speak
  en Detective. Thank heaven you came.
  zh 警官，谢天谢地你来了。
  en Eight casks of the Amber Reserve, drained. Not a drop on the floor.
  zh 八桶琥珀珍藏，全被放空了。地上连一滴都没洒。
h speak
  en Who has keys to the cellar?
  zh 谁有酒窖的钥匙？
g speak
  en Only Old Qiu, my cellarman, and I. He locked up at ten last night.
  zh 只有我的酒窖师傅老邱和我。他昨晚十点锁的门。
f speak
  en Eight casks... That's the estate's whole year, isn't it?
  zh 八桶……那是酒庄一整年的收成吧？
g speak
  en It is. And a new district man keeps pushing me to sell.
  zh 是的。还有个新区来的人，一直逼我把酒庄卖给他。
  en Twice I said no. Now I may not have a choice.
  zh 我拒绝了两次。现在我可能没得选了。
h think
  en Someone gains from a ruined harvest. Worth remembering.
  zh 有人能从这场损失里得利。得记住这一点。
g speak
  en Come, the cellar is at the end of the path. Old Qiu is down there.
  zh 来，酒窖就在小路尽头。老邱在下面。
event_m:stop
event_d:c1_fang
event_tp:cellar

=== fang_c1
g speak
  en Have you found anything, Detective?
  zh 警官，有什么发现吗？
  en If you need me, I'll be here. I can't bear to go down there.
  zh 有事就来找我。我实在不忍心下去看。

=== fang_c1_accuse
g speak
  en Detective. You've been down there for hours. Tell me straight.
  zh 警官，你在下面待了好几个钟头了。直说吧。
  en Who emptied my cellar?
  zh 是谁搬空了我的酒窖？
event_q:q_c1_culprit

=== c1_ans_qiu
h speak
  en Old Qiu drained the casks himself.
  zh 是老邱自己把酒放空的。
g speak
  en Old Qiu? He would sooner drain his own blood!
  zh 老邱？他宁可放自己的血！
f speak
  en He was drugged, Detective. Someone took his keys.
  zh 警官，他是被人灌醉的，有人拿了他的钥匙。
h think
  en She's right. I'm getting ahead of the evidence.
  zh 她说得对。我太急了，证据不是这么说的。

=== c1_ans_fang
h speak
  en You staged this yourself, Mrs. Fang.
  zh 方夫人，这是你自导自演的。
event_ga:surprise
g speak
  en I called you here! Do you think I'd ruin my own name?
  zh 是我请你来的！你觉得我会毁了自己的名声吗？
event_ga:steady
f speak
  en That was cold, Detective. And it doesn't fit the key.
  zh 警官，这话太过分了，而且跟那把钥匙对不上。
h think
  en No, it doesn't. Think again, Song.
  zh 确实对不上。再想想，宋山。

=== c1_ans_stranger
h speak
  en A stranger got Old Qiu drunk and pressed his key in wax.
  zh 一个陌生人灌醉了老邱，用蜡印下了他的钥匙。
  en He cut a copy, came back at night and drained the casks.
  zh 他配了钥匙，夜里回来，把酒桶放空了。
event_ha:show
h speak
  en He wore hobnailed boots, and he glued your labels on the barrels.
  zh 他穿着钉靴，还把你的酒标贴在了装走的酒桶上。
event_ha:steady
g speak
  en To sell my wine as mine, somewhere else. The thief.
  zh 拿我的酒，贴我的标，到别处去卖。这个贼。
  en Hobnails... Those are the boots of the new district builders.
  zh 钉靴……新区的工人穿的就是这种。
h speak
  en The man who wants to buy your estate. Who is he?
  zh 想买你酒庄的那个人，他是谁？
g speak
  en A Mr. Shen. White Heron Land Company.
  zh 一位沈先生，白鹭置业的。
h think
  en I can't prove he sent the thief. Not yet.
  zh 我还不能证明是他派的贼。暂时还不能。
f speak
  en Detective... can I print this? "Thief with a copied key"?
  zh 警官……这个我能登报吗？“配钥匙的窃贼”？
event_q:q_c1_print

=== c1_print_yes
h speak
  en Print it. People should know what is happening to their town.
  zh 登吧。大家应该知道自己的城里发生了什么。
f speak
  en Front page tomorrow. Thank you, Detective!
  zh 明天头版见。谢谢你，警官！
event_d:c1_printed
event_c:19
n
  en That evening the first case of Detective Song Shan was closed.
  zh 那天傍晚，刑警宋山的第一个案子结了。
event_c:8
event_case_end

=== c1_print_no
h speak
  en Not yet. Whoever did this shouldn't know what we know.
  zh 先别登。不能让幕后的人知道我们掌握了什么。
f speak
  en Fine. But when I print it, I print all of it.
  zh 好吧。不过等我登的时候，我要全部登出来。
event_d:c1_quiet
event_c:19
n
  en That evening the first case of Detective Song Shan was closed.
  zh 那天傍晚，刑警宋山的第一个案子结了。
event_c:8
event_case_end

=== fang_label
g speak
  en My label. My design, my name... but not my printing.
  zh 是我的酒标。我的图案，我的名字……但不是我印的。
  en Ours are pressed dry. This one is still wet with glue.
  zh 我们的酒标是压干的，这张背面的胶还是湿的。

=== fang_key
g speak
  en Let me see... It fits my lock. But it isn't my key.
  zh 我看看……能开我的锁，但不是我的钥匙。
  en Someone cut this by hand. Ask Old Qiu where his key has been.
  zh 这是手工配的。去问问老邱，他的钥匙去过哪儿。

=== fang_boot
g speak
  en Hobnails in my vineyard? They tear the roots. My people wear rubber.
  zh 在我的葡萄园里穿钉靴？会踩坏根的。我的人都穿胶鞋。

=== chk_v_vines
h think
  en Grapes, heavy and dark. The harvest is only a week away.
  zh 葡萄又大又紫，离采摘只剩一个星期了。

=== chk_v_mud
h think
  en The mud path between the vines.
  zh 葡萄藤间的泥路。

=== chk_v_boot
h think
  en Fresh boot prints in the mud, to and from the cellar gate.
  zh 泥里有新鲜的鞋印，在酒窖门口来来回回。
  en Hobnails, deep heels, one heel a nail short. A heavy man, carrying.
  zh 钉靴，脚跟陷得很深，一只后跟少了颗钉。一个壮汉，扛着东西。
event_is:boot_cast
event_d:c1_boot
n
  en (Song Shan takes a plaster cast of the print.)
  zh （宋山用石膏取下了鞋印。）

=== chk_v_boot_again
h think
  en The hobnailed prints. I can always take another cast if I need one.
  zh 钉靴的鞋印。需要的话，可以再取一个石膏模。
event_is:boot_cast

=== chk_v_ruts_plain
h think
  en Old cart ruts, baked hard.
  zh 干硬的旧车辙。

=== chk_v_ruts
h think
  en Fresh, deep cart ruts from the cellar gate. Something heavy went.
  zh 从酒窖门口压出来的新车辙，很深。有重东西从这里运走了。

=== chk_v_ruts_key
h think
  en A copy of the key had to be cut, and used, and then...
  zh 那把钥匙得先配出来，用过之后……
  en There! Something glints in the rut. A brass key, freshly cut.
  zh 在那儿！车辙里有东西在闪光。一把新配的黄铜钥匙。
event_is:cellar_key
event_d:c1_key
f speak
  en Dropped while they loaded the cart. Careless.
  zh 装车的时候掉的。真粗心。

=== chk_v_ruts_again
h think
  en The ruts where I found the key. Nothing else here.
  zh 我捡到钥匙的那道车辙，别的什么也没有了。
event_is:cellar_key

# --- the cellar ---------------------------------------------------------------------------------
=== c1_cellar
event_add_img:cellar_empty
n
  en The cellar smells of oak and spilled sweetness.
  zh 酒窖里是橡木和酒香的味道。
  en Eight casks stand with their taps open. Dry.
  zh 八只酒桶的龙头全开着，里面一滴不剩。
event_del_img
g speak
  en Detective. I locked this door myself, at ten. I swear it.
  zh 警官，这门是我十点亲手锁的，我发誓。
  en The key was on my belt all night.
  zh 钥匙一整晚都挂在我腰上。
h speak
  en All night? Where were you in the evening?
  zh 一整晚？晚上你在哪儿？
event_ga:think
g speak
  en At the gatehouse. A fellow came by with a bottle. Friendly sort.
  zh 在门房。有个人拎着一瓶酒过来，挺和气的。
event_ga:steady
f speak
  en Old Qiu, you never drink with strangers.
  zh 老邱，你从来不跟陌生人喝酒的。
g speak
  en He was paying! I... may have dozed off. Only for a while.
  zh 是他请客嘛！我……可能打了个盹。就一会儿。
h think
  en Dozed off, with the key on his belt. Let's look around.
  zh 打了个盹，钥匙还挂在腰上。四处看看吧。
n
  en (Press the investigate button, then touch the spot to look at.)
  zh （按“调查”按钮，再点击想查看的地方。）
event_d:c1_cellar

=== qiu_c1
g speak
  en Thirty years I've kept this cellar. I would never touch the Reserve.
  zh 这个酒窖我守了三十年，琥珀珍藏我连碰都不会碰。

=== qiu_c1_after
g speak
  en That friendly fellow. I keep seeing his face. Hobnails and a grin.
  zh 那个“和气”的家伙，我老想起他的脸。钉靴，还有一脸的笑。
  en Tell Mrs. Fang I'm sorry. I can't face her yet.
  zh 替我跟方夫人说声对不起，我还没脸见她。

=== qiu_key
g speak
  en That's... that's my key. No, a copy of it. Where did you...
  zh 这……这是我的钥匙。不对，是仿的。你在哪儿……
event_ha:show
h speak
  en In the cart ruts. Someone pressed your key in wax and cut this.
  zh 在车辙里。有人用蜡印下你的钥匙，配了这一把。
event_ha:steady
event_ga:surprise
g speak
  en The fellow at the gatehouse. He held my key ring while I poured.
  zh 门房那个人！我倒酒的时候，他帮我拿着钥匙串。
  en He had a builder's jacket, with a white bird on the badge.
  zh 他穿着工地的外套，徽章上有只白鸟。
event_ga:steady
f speak
  en A white heron. That's the new district company.
  zh 白鹭。那是新区那家公司。
event_d:c1_qiu_confess

=== qiu_boot
g speak
  en Hobnails? Not ours. Builders wear those, over the river.
  zh 鞋钉？不是我们的。河对岸的工人才穿这个。

=== qiu_label
g speak
  en Wet glue? Our labels are pressed months before the bottling.
  zh 胶是湿的？我们的酒标早在装瓶前几个月就压好了。
  en Someone's dressing up barrels as ours.
  zh 有人把别的桶装扮成我们的酒。

=== chk_c_casks
h think
  en The taps are open, the drip trays clean. Drained slowly, on purpose.
  zh 龙头开着，接酒盘干干净净。是被人有条不紊地放空的。
  en And on the floor... an Amber Reserve label. The glue is still wet.
  zh 地上还有……一张琥珀珍藏的酒标，背面的胶还是湿的。
event_is:wine_label
event_d:c1_label

=== chk_c_casks_again
h think
  en The drained casks. There are more of those wet labels in the corner.
  zh 被放空的酒桶。角落里还有好几张没干的酒标。
event_is:wine_label

=== chk_c_casks_later
h think
  en The casks stand washed and empty, waiting for next year's wine.
  zh 酒桶洗干净了，空着，等着明年的新酒。

=== chk_c_lock
h think
  en The lock isn't scratched. It was opened with a key.
  zh 锁上没有撬痕，是用钥匙开的。
  en Flecks of wax in the keyhole. Someone took an impression.
  zh 锁眼里有几点蜡渣。有人拓过钥匙的模子。
event_d:c1_wax

=== chk_c_lock_plain
h think
  en A heavy old lock. Mrs. Fang has had it changed.
  zh 一把沉甸甸的老锁。方夫人已经换过了。

=== chk_c_racks
h think
  en The older casks are untouched. The thief knew what to take.
  zh 年份更老的酒桶落满了灰，没人碰过。贼很清楚该拿什么。

# --- tips ---------------------------------------------------------------------------------------
=== tip_now_c1_start
h think
  en The Fang estate's vintage was drained overnight.
  zh 方家酒庄一整年的酒一夜之间被放空了。

=== tip_next_c1_start_1
h think
  en Mrs. Fang will be waiting for me at her estate.
  zh 方夫人一定在她的庄园里等我。

=== tip_next_c1_start_2
h think
  en Open the menu, choose the map and go to the Fang Wine Estate.
  zh 打开菜单，选择地图，去方家酒庄。

=== tip_next_c1_start_here
h think
  en Mrs. Fang is here somewhere. Talk to her.
  zh 方夫人就在这附近。去跟她谈谈。

=== tip_now_c1_cellar
h think
  en The cellar was opened with a key. Old Qiu dozed off with a stranger.
  zh 酒窖是用钥匙打开的。老邱跟一个陌生人喝酒时睡着了。

=== tip_next_c1_cellar_1
h think
  en Locked, and emptied. How did the thief get in? What did he leave?
  zh 锁得好好的，却被搬空了。贼是怎么进去的？又留下了什么？

=== tip_next_c1_cellar_2
h think
  en Investigate the cellar: the casks, and the lock on its door.
  zh 调查酒窖：酒桶，还有门上的锁。

=== tip_next_c1_cellar_here_2
h think
  en Investigate here: the investigate button, then the casks or the lock.
  zh 就在这里调查：按“调查”按钮，再点酒桶或门锁。

=== tip_now_c1_wax
h think
  en Wax in the keyhole. Someone took an impression of Old Qiu's key.
  zh 锁眼里有蜡。有人拓下了老邱的钥匙。

=== tip_next_c1_wax_1
h think
  en A key copied in wax must be cut, then used. A thief leaves a trail.
  zh 拓了蜡模，就得配钥匙，再来开锁。贼总会留下痕迹。

=== tip_next_c1_wax_2
h think
  en Up in the vineyard, look at the ground outside the gate.
  zh 上去到葡萄园，看看大门外的地面。

=== tip_next_c1_wax_here_2
h think
  en Look at the ground here: the boot prints and the cart ruts.
  zh 看看这里的地面：鞋印，还有车辙。

=== tip_now_c1_key
h think
  en I found a freshly cut brass key in the cart ruts.
  zh 我在车辙里找到一把新配的黄铜钥匙。

=== tip_next_c1_key_1
h think
  en Whose key was copied? The man who carries the real one.
  zh 仿的是谁的钥匙？带着真钥匙的那个人。

=== tip_next_c1_key_2
h think
  en Choose the brass key in the evidence and show it to Old Qiu.
  zh 在证物里选中黄铜钥匙，拿给老邱看。

=== tip_now_c1_confess
h think
  en A stranger in a White Heron jacket copied Old Qiu's key.
  zh 一个穿白鹭置业外套的陌生人配了老邱的钥匙。

=== tip_next_c1_gather_1
h think
  en Before I name anyone, I want every clue in my hands.
  zh 指认之前，我要把线索都攥在手里。

=== tip_next_c1_gather_2
h think
  en Have I looked closely at the casks, and at the mud on the path?
  zh 那些酒桶，还有小路上的泥地，我都仔细看过了吗？

=== tip_next_c1_confess_1
h think
  en I can tell the whole story now. Someone deserves to hear it first.
  zh 整件事我都能说清楚了。有个人应该第一个听到。

=== tip_next_c1_confess_2
h think
  en Tell Mrs. Fang in the vineyard who robbed her.
  zh 去葡萄园告诉方夫人，是谁偷了她的酒。

=== tip_next_c1_confess_here
h think
  en Mrs. Fang is here. Tell her who emptied her cellar.
  zh 方夫人就在这儿。告诉她，是谁搬空了她的酒窖。

=== fang_c1_notyet
g speak
  en Old Qiu told you about that stranger? Then find out everything.
  zh 老邱跟你说了那个陌生人？那就把事情全查清楚。
  en I won't have a half-told story. Not about my cellar.
  zh 我的酒窖，我不要只听半截的故事。

=== tip_next_c1_confess
h think
  en Tell Mrs. Fang in the vineyard who robbed her.
  zh 去葡萄园告诉方夫人，是谁偷了她的酒。
"""


def build(s):
    s.add_scripts(SCRIPTS, "content/case1.py")
    estate = s.areas["wine_estate"]["scenes"]
    office = s.areas["police_station"]["scenes"]["office"]

    s.entry([C1, *at("police_station", 2), "event_c1_brief:0"], "c1_brief", 0.83, g="chief")
    s.entry([C1, *at("wine_estate", 0), "event_c1_fang:0"], "c1_fang", 1.0, g="vintner")
    s.entry([C1, *at("wine_estate", 1), "event_c1_cellar:0"], "c1_cellar", 0.83, g="cellarman")

    office.person("chief", 0.83, [[C1, "event_c1_brief:1"]])
    # After the first case they stay at the estate for anyone who comes back.
    later = [["basic_case:2"], ["basic_case:3"], ["basic_case:4"]]
    estate["vineyard"].person("vintner", 1.0, [[C1, "event_c1_fang:1"], *later])
    estate["cellar"].person("cellarman", 0.83, [[C1, "event_c1_cellar:1"], *later])

    s.talk("chief", [C1], "chief_c1")
    s.talk("vintner", [C1, "event_c1_qiu_confess:1", "event_c1_boot:1", "event_c1_label:1"],
           "fang_c1_accuse")
    s.talk("vintner", [C1, "event_c1_qiu_confess:1"], "fang_c1_notyet")
    s.talk("vintner", [C1], "fang_c1")
    s.talk("cellarman", [C1, "event_c1_qiu_confess:1"], "qiu_c1_after")
    s.talk("cellarman", [C1], "qiu_c1")
    s.talk("reporter", [C1, "event_c1_qiu_confess:1"], "lin_c1_3")
    s.talk("reporter", [C1, "event_c1_cellar:1"], "lin_c1_2")
    s.talk("reporter", [C1], "lin_c1_1")

    s.react_table("fang_react_c1", "fang_none", wine_label="fang_label", cellar_key="fang_key",
                  boot_cast="fang_boot")
    s.react_table("qiu_react_c1", "qiu_none", cellar_key="qiu_key", boot_cast="qiu_boot",
                  wine_label="qiu_label")
    s.react_table("lin_react_c1", "lin_none", boot_cast="lin_boot")
    s.react("vintner", [C1], "fang_react_c1")
    s.react("cellarman", [C1], "qiu_react_c1")
    s.react("reporter", [C1], "lin_react_c1")

    s.question("q_c1_culprit",
               ("c1_ans_qiu", "Old Qiu drained it himself.", "老邱自己放空的。"),
               ("c1_ans_stranger", "A stranger copied Qiu's key.", "有个陌生人配了老邱的钥匙。"),
               ("c1_ans_fang", "Mrs. Fang staged it.", "方夫人自导自演。"))
    s.question("q_c1_print",
               ("c1_print_yes", "Let her print it.", "让她登报。"),
               ("c1_print_no", "Keep it quiet for now.", "暂时保密。"))

    # The key glints in its rut once the wax has shown a copy was cut; the label lies by the
    # casks while the case is open.
    estate["vineyard"].show_when("key", [C1, "event_c1_wax:1", "event_c1_key:0"])
    estate["cellar"].show_when("label", [C1])
    v = estate["vineyard"]
    v.check(0.05, 0.3, 0.5, 0.22, [([], "chk_v_vines")])
    # Above the Back button, which stands low in the middle of the screen while investigating.
    v.check(1.36, 0.18, 0.3, 0.14, [([C1, "event_c1_key:1"], "chk_v_ruts_again"),
                                     ([C1, "event_c1_wax:1"], "chk_v_ruts_key"),
                                     ([C1], "chk_v_ruts"), ([], "chk_v_ruts_plain")])
    v.check(0.65, 0.12, 0.35, 0.16, [([C1, "event_c1_boot:1"], "chk_v_boot_again"),
                                    ([C1], "chk_v_boot"), ([], "chk_v_mud")])
    c = estate["cellar"]
    c.check(0.06, 0.38, 0.16, 0.22, [([C1], "chk_c_lock"), ([], "chk_c_lock_plain")])
    c.check(0.38, 0.22, 0.23, 0.42, [([C1, "event_c1_label:1"], "chk_c_casks_again"),
                                    ([C1], "chk_c_casks"), ([], "chk_c_casks_later")])
    c.check(0.86, 0.3, 0.23, 0.34, [([], "chk_c_racks")])

    # Tips: the most advanced stage first; "what's next" nudges in steps.
    vineyard_at, cellar_at = at("wine_estate", 0), at("wine_estate", 1)
    ready = [C1, "event_c1_qiu_confess:1", "event_c1_boot:1", "event_c1_label:1"]
    s.tip_stage(ready, "tip_now_c1_confess", ["tip_next_c1_confess_1", "tip_next_c1_confess_2"],
                "c1_confess_tip", here=[(vineyard_at, "tip_next_c1_confess_here")])
    s.tip_stage([C1, "event_c1_qiu_confess:1"], "tip_now_c1_confess",
                ["tip_next_c1_gather_1", "tip_next_c1_gather_2"], "c1_gather_tip")
    s.tip_stage([C1, "event_c1_key:1"], "tip_now_c1_key", ["tip_next_c1_key_1", "tip_next_c1_key_2"],
                "c1_key_tip")
    s.tip_stage([C1, "event_c1_wax:1"], "tip_now_c1_wax", ["tip_next_c1_wax_1", "tip_next_c1_wax_2"],
                "c1_wax_tip", here=[(vineyard_at, ["tip_next_c1_wax_1", "tip_next_c1_wax_here_2"])])
    s.tip_stage([C1, "event_c1_cellar:1"], "tip_now_c1_cellar",
                ["tip_next_c1_cellar_1", "tip_next_c1_cellar_2"], "c1_cellar_tip",
                here=[(cellar_at, ["tip_next_c1_cellar_1", "tip_next_c1_cellar_here_2"])])
    s.tip_stage([C1], "tip_now_c1_start", ["tip_next_c1_start_1", "tip_next_c1_start_2"],
                "c1_start_tip", here=[(vineyard_at, "tip_next_c1_start_here"),
                                      (cellar_at, "tip_next_c1_start_here")])
