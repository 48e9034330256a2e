"""Case 2: The Fire at the Food Factory. The storehouse burns, but its flour was sold the day before.

Flags: c2_brief (the chief's briefing, Lin Yue goes back to the paper), c2_yard (met Foreman Du;
Xia Meng joins), c2_noflour, c2_fuse, c2_ledger (clues; the ledger opens the market), c2_receipt and
c2_receipt2 (Ma Li's receipts), c2_solved.
"""

from content.world import at

C2 = "basic_case:2"

SCRIPTS = r"""
=== c2_brief
event_add_img:factory_fire
n
  en Before dawn, flames lit up the river.
  zh 天还没亮，火光就映红了河面。
  en The storehouse of the food factory burned to its rafters.
  zh 食品厂的仓库烧得只剩下房梁。
event_del_img
g speak
  en Nobody was hurt, thank heaven. Foreman Du blames the old wiring.
  zh 谢天谢地，没人受伤。杜工头说是老电线出的事。
  en The insurers want a police report by tonight. Go and look, Song.
  zh 保险公司要我们今晚交报告。你去看看，宋山。
f speak
  en A fire, the very day after the cellar? I don't like that.
  zh 酒窖的事才过了一天，又着火了？我不喜欢这样。
  en My editor wants me at the paper today, though. Call me if it smells!
  zh 不过今天主编要我回报社。要是有什么蹊跷，记得叫我！
event_dfollower
g speak
  en The factory is on the map. Mind the foreman, he has a temper.
  zh 食品厂在地图上。小心那个工头，他脾气不好。
event_d:c2_brief
event_update

=== chief_c2
g speak
  en The insurers rang twice. Take your time anyway. Get it right.
  zh 保险公司打了两次电话。你别急，把事情查清楚。

=== chief_c2_printed
g speak
  en Lin Yue's piece about the cellar sold out by seven this morning.
  zh 林悦写酒窖的那篇报道，今天早上七点就卖光了。
  en A Mr. Shen rang me about "rumours". Interesting.
  zh 还有一位沈先生打电话来抱怨“谣言”。有意思。

# --- the factory yard ------------------------------------------------------------------------------
=== c2_yard
event_m:tension
g speak
  en Police? Nothing to see. Old wiring, a spark, whoosh. I've told them.
  zh 警察？没什么好看的。电线老化，一个火星，呼一下。我都说过了。
h speak
  en Then you won't mind if I look around.
  zh 那我四处看看，你不介意吧。
g speak
  en Waste of your time and mine.
  zh 浪费你我的时间。
event_eg:xiameng
eg speak
  en It wasn't the wiring! The fuses were replaced last week. I logged it.
  zh 不是电线的问题！保险丝上周刚换过，是我登记的。
g speak
  en Xia Meng, you're a student helping in the lab, not an electrician.
  zh 夏梦，你是实验室里帮忙的学生，不是电工。
eg speak
  en I study chemistry. I know what a fire leaves behind.
  zh 我学化学的。火烧过会留下什么，我清楚。
h speak
  en Then show me the workshop, Miss Xia.
  zh 那就请你带我去车间看看，夏同学。
eg speak
  en Gladly. It's the big gate of the hall.
  zh 好啊。就是车间那扇大门。
event_m:stop
event_follower:xiameng
event_d:c2_yard
event_update

=== du_c2
g speak
  en Finished snooping? The storehouse is ash. That's all there is.
  zh 查完了没有？仓库烧成灰了，就这么回事。

=== du_fuse
g speak
  en A coin in a fuse? Anybody could have done that. The night guard.
  zh 保险丝里塞铜币？谁都能干。守夜的也说不定。

=== du_ledger
g speak
  en Where did you get that? It's a clerical error. Ask anyone.
  zh 你从哪儿弄来的？那是记账出了错，不信你问别人。

=== du_receipt_early
g speak
  en So a baker got a bargain. Prove the fire wasn't an accident first.
  zh 一个面包师捡了便宜而已。你先证明那场火不是意外吧。

=== du_confront
g speak
  en Where... where did you get that?
  zh 这……这东西你从哪儿弄来的？
h speak
  en From Ma Li. You sold forty sacks of flour the day before the fire.
  zh 马莉那儿。火灾前一天，你卖掉了四十袋面粉。
  en And someone bridged a fuse with a coin so the wires would burn.
  zh 还有人用铜币短接了保险丝，好让电线烧起来。
f speak
  en Had the flour been in there, the blast would have taken the wall.
  zh 要是面粉还在仓库里，爆燃早把墙掀了。
event_fa:nod
f speak
  en The wall is still standing. The storehouse was empty.
  zh 墙还好好地立着。仓库早就空了。
event_fa:steady
event_q:q_c2_charge

=== c2_ans_fire
h speak
  en You sold the flour, and you set the fire so nobody would count it.
  zh 你卖了面粉，又放了把火，好让谁也查不了账。
event_ga:think
g speak
  en I... I had debts. Cards. A gentleman paid them all.
  zh 我……我欠了债，赌牌欠的。有位先生全替我还了。
event_ga:steady
g speak
  en He said a fire would make the owner sell to the new district.
  zh 他说烧一把火，老板就会把厂子卖给新区。
h speak
  en What gentleman?
  zh 哪位先生？
g speak
  en I never knew his name. A gold ring with a heron seal.
  zh 我从不知道他叫什么。戴着一枚刻白鹭的金戒指。
  en We met at the teahouse in the old district.
  zh 我们在老城区的茶馆见面。
f speak
  en My uncle's teahouse?
  zh 我舅舅的茶馆？
event_eg:chief
eg speak
  en I'll take it from here, Song. Du, you're coming with me.
  zh 剩下的交给我，宋山。杜工头，跟我走一趟。
event_deg
h think
  en A heron again. Old Qiu's stranger wore one on his badge.
  zh 又是白鹭。灌醉老邱的那个陌生人，徽章上也是白鹭。
f speak
  en A heron? Then this is bigger than one foreman with debts.
  zh 白鹭？那这事可不止一个欠债的工头那么简单。
  en I'm going home to my uncle's. Come for tea, Detective.
  zh 我回舅舅那儿去了。警官，有空来喝茶。
event_dfollower
event_d:c2_solved
event_c:20
n
  en Night fell over Willow Bend. Two cases, and one white heron.
  zh 夜色笼罩了柳湾。两桩案子，一只白鹭。
event_c:8
event_case_end

=== c2_ans_accident
h speak
  en It was an accident after all.
  zh 看来确实是意外。
g speak
  en Finally, some sense! I'll tell the insurers.
  zh 总算说了句明白话！我这就去告诉保险公司。
f speak
  en Detective?! You saw the coin yourself!
  zh 警官？！那枚铜币你亲眼看见了！
h think
  en She's right. A coin doesn't fall into a fuse by accident.
  zh 她说得对。铜币不会自己掉进保险丝里。

=== c2_ans_guard
h speak
  en The night guard did it.
  zh 是守夜的干的。
g speak
  en Yes! The guard! I always said he was trouble.
  zh 对！就是守夜的！我早说他不是好东西。
f speak
  en There is no night guard. You let him go last month, Foreman Du.
  zh 哪来的守夜人？上个月就被你辞退了，杜工头。
h think
  en And Du was quick to agree. Think again.
  zh 杜工头答应得倒挺快。再想想。

# --- the workshop ----------------------------------------------------------------------------------
=== chk_y_store
h think
  en The storehouse wing. Its windows are black, but the brick walls stand.
  zh 仓库那一侧。窗户熏得漆黑，可砖墙还好好地立着。
f speak
  en Flour burns like gunpowder. Full sacks would have blown it apart.
  zh 面粉粉尘烧起来跟火药一样。真有满仓面粉，早炸开了。
event_d:c2_noflour

=== chk_y_store_plain
h think
  en Glaziers are putting new windows in the storehouse wing.
  zh 玻璃匠正在给仓库那一侧换新窗户。

=== chk_y_gate
h think
  en The delivery van. Its tyre tracks lead out towards the market road.
  zh 送货车。车辙一直通往去集市的路。

=== chk_w_fuse
h think
  en The fuse box. One fuse is black... and wrapped in a copper coin.
  zh 电闸箱。有一根保险丝烧黑了……外面还裹着一枚铜币。
f speak
  en With a coin across it, the fuse can't blow. The wires overheat.
  zh 用铜币一短接，保险丝就不会断，电线反而会烧起来。
  en Someone did this on purpose.
  zh 这是有人故意的。
event_is:burnt_fuse
event_d:c2_fuse

=== chk_w_fuse_again
h think
  en The fuse box. The other fuses are new, just as Xia Meng said.
  zh 电闸箱。其他保险丝都是新的，跟夏梦说的一样。
event_is:burnt_fuse

=== chk_w_fuse_plain
h think
  en A new fuse box, with a lock on it this time.
  zh 新装的电闸箱，这回上了锁。

=== chk_w_ledger
h think
  en The stock ledger, left on a crate. A page is folded into the back.
  zh 库存账本扔在木箱上，封底里夹着一张折起来的纸。
  en "9th: 40 sacks of flour out. Cash." Signed Du. The eve of the fire.
  zh “九日：面粉四十袋出库，现金。”签名：杜。就在火灾前一天。
event_is:ledger_page
event_d:c2_ledger
f speak
  en Forty sacks don't vanish. The bakers at the market buy flour.
  zh 四十袋面粉不会凭空消失。集市上的面包师都要买面粉。
n
  en (The market is now open on the map.)
  zh （地图上的集市现在可以去了。）

=== chk_w_ledger_again
h think
  en The ledger. The rest of the month looks honest enough.
  zh 账本。这个月别的账目看起来都还规矩。
event_is:ledger_page

=== chk_w_ledger_plain
h think
  en The foreman's desk, cleared out.
  zh 工头的桌子，已经清空了。

=== chk_w_sacks
h think
  en Empty flour sacks, stamped with the factory's mark. Dozens of them.
  zh 一堆空面粉袋，印着工厂的标记。有好几十个。

# --- the market ------------------------------------------------------------------------------------
=== mali_c2
g speak
  en Flour's cheap this week. Odd, isn't it, after a fire?
  zh 这礼拜面粉便宜。着了一场火，怎么反倒便宜了？

=== mali_c2_give
g speak
  en Flour? I bought ten sacks at half price, the day before the fire.
  zh 面粉？火灾前一天，我半价买了十袋。
  en A man with a cart, factory stamp on the sacks. I thought it a sale.
  zh 一个推车的人卖的，袋子上有厂里的印。我还以为是清仓。
  en He wrote me a receipt. Here, take it.
  zh 他给我写了张收据。给，你拿去吧。
event_is:flour_receipt
event_d:c2_receipt
f speak
  en Signed "Du". The foreman sold the flour himself.
  zh 签的是“杜”。是工头自己把面粉卖了。

=== mali_c2_more
g speak
  en Oh, and the noodle shop took ten sacks too. Here is their slip.
  zh 对了，面馆也买了十袋。这是他们的单子。
event_rs:flour_receipt
event_d:c2_receipt2
h speak
  en Thank you, Ma Li. That helps a great deal.
  zh 谢谢你，马莉。这帮了大忙。

=== mali_c2_after
g speak
  en Lost a receipt? I keep copies of everything. Here.
  zh 收据丢了？我什么都留底。给。
event_is:flour_receipt

=== zhou_c2
g speak
  en Foreman Du? He drinks at the teahouse with a man in grey.
  zh 杜工头？常跟一个穿灰大衣的先生在茶馆喝茶。
  en Card debts, they say. Big ones. And now he pays cash for everything.
  zh 听说他欠了一屁股赌债。可最近买什么都付现钱。

=== xia_c2_1
g speak
  en Foreman Du hates the lab. He says chemistry is "women's cooking".
  zh 杜工头最烦实验室，说化学是“女人做饭”。

=== xia_c2_2
g speak
  en Forty sacks the day before the fire. Someone is selling our flour.
  zh 火灾前一天出了四十袋。有人在倒卖厂里的面粉。

=== xia_c2_3
g speak
  en The receipt, the coin, the ledger. Show Foreman Du the receipt!
  zh 收据、铜币、账页都有了。把收据拿给杜工头看！

=== xia_fuse
g speak
  en A fuse is a weak link on purpose. Bridge it and the wire is the fuse.
  zh 保险丝本来就是故意做得最弱的。短接了，电线就成了保险丝。

=== xia_receipt
g speak
  en Ten sacks here, ten there... I bet all forty are sold.
  zh 这里十袋，那里十袋……我敢说四十袋全卖掉了。

# --- tips ----------------------------------------------------------------------------------------
=== tip_now_c2_start
h think
  en The factory storehouse burned. The foreman blames the wiring.
  zh 食品厂仓库着火了，工头说是电线的问题。

=== tip_next_c2_start_1
h think
  en Old wiring, says the foreman. I'd like to see that for myself.
  zh 工头说是电线老化。我得亲眼去看看。

=== tip_next_c2_start_2
h think
  en Go to the Food Factory: menu, map.
  zh 去食品厂：打开菜单，选地图。

=== tip_next_c2_start_here
h think
  en Foreman Du is here. Hear him out.
  zh 杜工头就在这儿。先听听他怎么说。

=== tip_now_c2_yard
h think
  en Xia Meng says the fuses were new. The walls barely burned.
  zh 夏梦说保险丝是新换的，仓库的墙也没怎么烧。

=== tip_next_c2_yard_1
h think
  en A fire leaves traces, and so does the man who sets one.
  zh 火会留下痕迹，放火的人也会。

=== tip_next_c2_yard_2
h think
  en Look at the burnt storehouse, then investigate the workshop.
  zh 看看烧过的仓库，再进车间调查。

=== tip_next_c2_yard_3
h think
  en In the workshop: the fuse box, and whatever lies on the crates.
  zh 车间里：看看电闸箱，还有木箱上放着的东西。

=== tip_next_c2_yard_here
h think
  en Investigate here: the fuse box, and whatever lies on the crates.
  zh 就在这里调查：电闸箱，还有木箱上放着的东西。

=== tip_now_c2_ledger
h think
  en Forty sacks of flour left the factory the day before the fire.
  zh 火灾前一天，有四十袋面粉出了厂。

=== tip_next_c2_ledger_1
h think
  en Forty sacks don't vanish. Somebody bought them.
  zh 四十袋面粉不会凭空消失。一定有人买了。

=== tip_next_c2_ledger_2
h think
  en Bakers buy flour. Ask at the Market: open the map.
  zh 面包师要买面粉。打开地图，去集市问问。

=== tip_next_c2_ledger_here
h think
  en Bakers buy flour. Ask the baker at her bread stall here.
  zh 面包师要买面粉。去这里的面包摊问问。

=== tip_now_c2_receipt
h think
  en Ma Li bought factory flour from Du, the day before the fire.
  zh 火灾前一天，马莉从杜工头手里买了厂里的面粉。

=== tip_next_c2_fuse_1
h think
  en A receipt proves he sold flour. It doesn't prove he set a fire.
  zh 收据能证明他卖了面粉，却证明不了火是他放的。

=== tip_next_c2_fuse_2
h think
  en In the workshop, something made the wires burn: the fuse box.
  zh 车间里有样东西让电线非烧不可：电闸箱。

=== tip_next_c2_fuse_here
h think
  en Something here made the wires burn. Look at the fuse box.
  zh 这里有样东西让电线非烧不可。看看电闸箱。

=== tip_next_c2_confront_1
h think
  en The fuse, the ledger, the receipt. Time to face the man who signed.
  zh 保险丝、账页、收据都有了。该去找签字的那个人了。

=== tip_next_c2_confront_2
h think
  en Choose the flour receipt in the evidence menu and show it to Du.
  zh 在证物里选中面粉收据，拿去给杜工头看。
"""


def build(s):
    s.add_scripts(SCRIPTS, "content/case2.py")
    office = s.areas["police_station"]["scenes"]["office"]
    factory = s.areas["food_factory"]["scenes"]
    market = s.areas["agora"]["scenes"]["market"]

    s.entry([C2, *at("police_station", 2), "event_c2_brief:0"], "c2_brief", 0.83, g="chief")
    s.entry([C2, *at("food_factory", 0), "event_c2_yard:0"], "c2_yard", 1.08, g="foreman")

    office.person("chief", 0.83, [[C2, "event_c2_brief:1"]])
    factory["yard"].person("foreman", 1.08, [[C2, "event_c2_yard:1"]])
    market.person("baker", 2.1, [[]])       # at her bread stall
    market.person("vendor", 0.5, [[]])      # at her vegetable stall

    s.talk("chief", [C2, "event_c1_printed:1"], "chief_c2_printed")
    s.talk("chief", [C2], "chief_c2")
    s.talk("foreman", [C2], "du_c2")
    s.talk("baker", [C2, "event_c2_ledger:1", "event_c2_receipt:0"], "mali_c2_give")
    s.talk("baker", [C2, "event_c2_receipt:1", "event_c2_receipt2:0"], "mali_c2_more")
    s.talk("baker", [C2, "event_c2_receipt:1"], "mali_c2_after")
    s.talk("baker", [C2], "mali_c2")
    s.talk("vendor", [C2], "zhou_c2")
    s.talk("xiameng", [C2, "event_c2_receipt:1"], "xia_c2_3")
    s.talk("xiameng", [C2, "event_c2_ledger:1"], "xia_c2_2")
    s.talk("xiameng", [C2], "xia_c2_1")

    s.react_table("du_react_ready", "du_none", flour_receipt="du_confront",
                  burnt_fuse="du_fuse", ledger_page="du_ledger")
    s.react_table("du_react_c2", "du_none", flour_receipt="du_receipt_early",
                  burnt_fuse="du_fuse", ledger_page="du_ledger")
    s.react_table("xia_react_c2", "xia_none", burnt_fuse="xia_fuse", flour_receipt="xia_receipt")
    s.react("foreman", [C2, "event_c2_fuse:1", "event_c2_ledger:1"], "du_react_ready")
    s.react("foreman", [C2], "du_react_c2")
    s.react("xiameng", [C2], "xia_react_c2")

    s.question("q_c2_charge",
               ("c2_ans_fire", "You sold the flour and set the fire.", "你卖了面粉，又放了火。"),
               ("c2_ans_accident", "It was an accident after all.", "这只是一场意外。"),
               ("c2_ans_guard", "The night guard did it.", "是守夜人干的。"))

    # What the fire left: soot over the storehouse wing, and the ledger forgotten on the crates.
    factory["yard"].show_when("soot", [C2])
    factory["workshop"].show_when("ledger", [C2])
    y = factory["yard"]
    y.check(0.05, 0.55, 0.6, 0.35, [([C2], "chk_y_store"), ([], "chk_y_store_plain")])
    y.check(1.55, 0.28, 0.32, 0.3, [([], "chk_y_gate")])
    w = factory["workshop"]
    w.check(0.95, 0.3, 0.11, 0.36, [([C2, "event_c2_fuse:1"], "chk_w_fuse_again"),
                                     ([C2], "chk_w_fuse"), ([], "chk_w_fuse_plain")])
    w.check(0.75, 0.18, 0.12, 0.28, [([C2, "event_c2_ledger:1"], "chk_w_ledger_again"),
                                    ([C2], "chk_w_ledger"), ([], "chk_w_ledger_plain")])
    w.check(1.15, 0.27, 0.14, 0.18, [([], "chk_w_sacks")])

    # Tips: the most advanced stage first; "what's next" nudges in steps.
    workshop_at = at("food_factory", 1)
    s.tip_stage([C2, "event_c2_receipt:1", "event_c2_fuse:1"], "tip_now_c2_receipt",
                ["tip_next_c2_confront_1", "tip_next_c2_confront_2"], "c2_confront_tip")
    s.tip_stage([C2, "event_c2_receipt:1"], "tip_now_c2_receipt",
                ["tip_next_c2_fuse_1", "tip_next_c2_fuse_2"], "c2_fuse_tip",
                here=[(workshop_at, ["tip_next_c2_fuse_1", "tip_next_c2_fuse_here"])])
    s.tip_stage([C2, "event_c2_ledger:1"], "tip_now_c2_ledger",
                ["tip_next_c2_ledger_1", "tip_next_c2_ledger_2"], "c2_ledger_tip",
                here=[(at("agora", 0), ["tip_next_c2_ledger_1", "tip_next_c2_ledger_here"])])
    s.tip_stage([C2, "event_c2_yard:1"], "tip_now_c2_yard",
                ["tip_next_c2_yard_1", "tip_next_c2_yard_2", "tip_next_c2_yard_3"], "c2_yard_tip",
                here=[(workshop_at, ["tip_next_c2_yard_1", "tip_next_c2_yard_here"])])
    s.tip_stage([C2], "tip_now_c2_start", ["tip_next_c2_start_1", "tip_next_c2_start_2"],
                "c2_start_tip", here=[(at("food_factory", 0), "tip_next_c2_start_here"),
                                      (workshop_at, "tip_next_c2_start_1")])
