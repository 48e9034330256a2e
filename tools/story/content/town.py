"""Everyday Willow Bend: passers-by, what people say when no case concerns them, and the places
that stay the same from case to case (the street and the market stalls)."""

SCRIPTS = r"""
# --- passers-by --------------------------------------------------------------------------------
=== walk_boat_1
g speak
  en Mind the puddles, Detective. The river's high this autumn.
  zh 警官，小心水洼。今年秋天河水涨得高。
  en Boats used to carry wine down to the city. Fewer every year.
  zh 以前船把酒运到城里，一年比一年少了。
event_t:walk_boat_again

=== walk_boat_2
g speak
  en Those cranes over the river? White Heron Land Company.
  zh 河对岸那些吊车？白鹭置业的。
  en They say the new district will have electric trams. Fancy that.
  zh 听说新区要通电车呢。真想不到。

=== walk_boat_again
g speak
  en Still here? I've told you all the river tells me.
  zh 还没走？河里的事我都跟你说了。

=== walk_flower_1
g speak
  en Chrysanthemums, sir? Autumn's flower. For your office?
  zh 先生，买束菊花吗？秋天的花，摆在办公室正好。
h speak
  en Maybe another day.
  zh 改天吧。

=== walk_flower_2
g speak
  en Master Lu's teahouse buys my jasmine. Best tea in the old town.
  zh 陆师傅的茶馆收我的茉莉花。老城里最好的茶。
event_t:walk_flower_again

=== walk_flower_again
g speak
  en Try the jasmine at Master Lu's. Tell him I sent you!
  zh 去陆师傅那儿尝尝茉莉花茶。就说是我介绍的！

=== walk_elder_1
g speak
  en Sixty years I've walked this street. The lamps were gas back then.
  zh 这条街我走了六十年。那时候的路灯还是煤气灯。
  en Now everyone wants new. New houses, new roads, new money.
  zh 现在人人都要新的。新房子、新马路、新钱。

=== walk_elder_2
g speak
  en The new detective? Hm. The last one fished more than he worked.
  zh 你就是新来的警官？嗯。上一个钓鱼比办案勤快。

=== walk_post_1
g speak
  en Letters for the station? Not today. Lots for the White Heron office.
  zh 派出所的信？今天没有。白鹭置业的倒是一大堆。
event_t:walk_post_again

=== walk_post_2
g speak
  en The Town Daily's early edition sells out by seven. Lin Yue's pieces.
  zh 小城日报的早版七点就卖光了。都是林悦写的稿子。

=== walk_post_again
g speak
  en Sorry, Detective, rounds to finish!
  zh 抱歉，警官，我还得送完这一圈！

=== walker_none
g speak
  en Evidence? Don't show me that, I only walk here.
  zh 证物？别给我看，我只是路过的。

# --- what people say when no case concerns them --------------------------------------------------
=== lin_idle
g speak
  en A detective and a reporter. We make a decent team, don't we?
  zh 一个刑警加一个记者，我们还挺搭的，对吧？

=== lin_none
g speak
  en I can't tell you more about that than you already know.
  zh 关于这个，我知道的不比你多。

=== xia_idle
g speak
  en Uncle says a detective's job is like brewing tea: patience, then heat.
  zh 舅舅说，侦探办案就像泡茶：先要耐心，再要火候。

=== xia_none
g speak
  en Hm. Chemically speaking, that tells me nothing.
  zh 嗯。从化学角度说，这东西什么也说明不了。

=== chief_idle
g speak
  en Quiet day. I could get used to those, Song.
  zh 今天挺清静。我可不介意天天这样，宋山。

=== chief_key
g speak
  en A copied key. Whoever cut it has done this before, Song.
  zh 仿配的钥匙。配钥匙的人不是头一回干这种事了，宋山。

=== chief_receipt
g speak
  en Sold the flour and burned the store. Du was never a clever man.
  zh 卖了面粉再烧仓库。杜这个人向来不怎么聪明。

=== chief_negative
g speak
  en If that photograph is what Lin Yue says, his friends can't help him.
  zh 要是那张照片真像林悦说的那样，沈先生的朋友也救不了他。

=== chief_ring
g speak
  en A heron seal. I've seen it on letters to the town hall.
  zh 白鹭印章。我在寄给镇政府的信上见过。

=== chief_none
g speak
  en Show that to someone it concerns, Song. I trust your judgement.
  zh 拿去给跟这事有关的人看吧，宋山。我信你的判断。

=== fang_idle
g speak
  en The vines don't care about our troubles. They just keep growing.
  zh 葡萄藤才不管我们的烦心事，只管一个劲地长。

=== fang_none
g speak
  en I'm sorry, Detective, I don't know anything about that.
  zh 抱歉，警官，这个我不清楚。

=== qiu_idle
g speak
  en Oak, cool air and quiet. A cellar's the best place in the world.
  zh 橡木、凉气、清静。酒窖是世上最好的地方。

=== qiu_none
g speak
  en Eh? My eyes aren't what they were. Means nothing to me.
  zh 啊？我眼神不好了。看不出是什么。

=== du_idle
g speak
  en The factory's closed. Go and bother someone else.
  zh 厂子停工了。去烦别人吧。

=== du_none
g speak
  en Never seen it. Are we done?
  zh 没见过。说完了吗？

=== mali_idle
g speak
  en Fresh buns, Detective! Still warm. First one's free for the police.
  zh 警官，刚出炉的包子！还热着呢。警察头一个免费。

=== mali_none
g speak
  en That's not something you can bake, so I wouldn't know.
  zh 这又不是能烤的东西，我哪儿知道。

=== wen_idle
g speak
  en Ink, paper and deadlines. Every day the same beautiful panic.
  zh 油墨、纸张、截稿时间。每天都是一样美妙的慌乱。

=== wen_none
g speak
  en Not news to me, I'm afraid.
  zh 恐怕这算不上新闻。

=== lu_idle
g speak
  en Sit a while, Detective. Tea tastes better when nobody hurries.
  zh 坐一会儿吧，警官。不赶时间，茶才好喝。

=== lu_none
g speak
  en I pour tea. Puzzles I leave to you.
  zh 我只管倒茶，谜题留给你。

=== zhou_idle
g speak
  en Persimmons, chestnuts, river fish! Best prices in Willow Bend!
  zh 柿子、板栗、河鲜！全柳湾最便宜！

=== zhou_none
g speak
  en Can't eat it, can't sell it. Not interested, dear.
  zh 不能吃也不能卖。没兴趣，孩子。

=== shen_idle
g speak
  en Progress, Detective. Nobody can stop it. Not even the police.
  zh 进步，警官。谁也挡不住。警察也不行。

=== shen_none
g speak
  en I'm a busy man. Show your trinkets to someone else.
  zh 我很忙。你的小玩意儿给别人看吧。

# --- the street and the market -------------------------------------------------------------------
=== chk_s_mailbox
h think
  en A green post box. Somebody has stuck a chestnut leaf in the slot.
  zh 绿色的邮筒。不知谁往投信口里塞了一片栗树叶。

=== chk_s_poster
h think
  en A poster: "White Heron Land Co. Tomorrow's Town!"
  zh 一张海报：“白鹭置业——新区，明天的柳湾！”
  en The heron in the logo has a very sharp beak.
  zh 商标上那只白鹭的嘴可真尖。

=== chk_s_poster_torn
h think
  en Someone has scrawled "LIARS" across the White Heron poster.
  zh 有人在白鹭置业的海报上涂了“骗子”两个大字。

=== chk_s_lamp
h think
  en An old iron lamp post. Someone keeps its glass spotless.
  zh 一根老铁灯柱，灯罩被人擦得一尘不染。

=== chk_m_stall
h think
  en Baskets of persimmons glowing like little lanterns.
  zh 一筐筐柿子，红得像一盏盏小灯笼。

=== chk_m_crates
h think
  en Crates by the fish stall, white with flour dust. At a fish stall?
  zh 鱼摊旁的木箱上落满了面粉。鱼摊哪来的面粉？
  en Someone has been selling flour in this market.
  zh 有人在这个集市上卖过面粉。

=== chk_m_crates_plain
h think
  en Crates of river fish on ice. Auntie Zhou guards them like gold.
  zh 一箱箱冰镇河鲜。周大婶看得跟金子似的。

=== chk_m_fountain
h think
  en The market fountain. Children have thrown copper coins in it.
  zh 集市的喷泉。孩子们往里面扔了不少铜币。
"""


def build(s):
    s.add_scripts(SCRIPTS, "content/town.py")
    s.random_lists["walk_boatman"] = ["walk_boat_1", "walk_boat_2"]
    s.random_lists["walk_flowers"] = ["walk_flower_1", "walk_flower_2"]
    s.random_lists["walk_elder"] = ["walk_elder_1", "walk_elder_2"]
    s.random_lists["walk_postman"] = ["walk_post_1", "walk_post_2"]
    s.react_table("walker_react", "walker_none")
    s.react_table("chief_react", "chief_none", cellar_key="chief_key",
                  flour_receipt="chief_receipt", photo_negative="chief_negative",
                  signet_ring="chief_ring")
    for who, none in (("lin", "lin_none"), ("xia", "xia_none"),
                      ("fang", "fang_none"), ("qiu", "qiu_none"), ("du", "du_none"),
                      ("mali", "mali_none"), ("wen", "wen_none"), ("lu", "lu_none"),
                      ("zhou", "zhou_none"), ("shen", "shen_none")):
        s.react_table(f"{who}_react", none)

    street = s.areas["police_station"]["scenes"]["street"]
    street.check(0.72, 0.42, 0.12, 0.25, [(["basic_case:3"], "chk_s_poster_torn"),
                                          ([], "chk_s_poster")])
    street.check(1.45, 0.3, 0.15, 0.55, [([], "chk_s_lamp")])
    street.check(0.55, 0.28, 0.06, 0.2, [([], "chk_s_mailbox")])

    market = s.areas["agora"]["scenes"]["market"]
    market.check(0.3, 0.28, 0.32, 0.44, [([], "chk_m_stall")])
    market.check(0.78, 0.17, 0.11, 0.2, [(["basic_case:2"], "chk_m_crates"), ([], "chk_m_crates_plain")])
    market.check(1.5, 0.3, 0.22, 0.3, [([], "chk_m_fountain")])
