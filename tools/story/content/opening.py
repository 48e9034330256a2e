"""The opening (case 0): Song Shan's first morning at the station, told over black; and the office
as it stays through the story."""

SCRIPTS = r"""
=== case_0_1
event_m:memory
event_add_img:opening
n
  en Autumn. The morning train crawls into Willow Bend.
  zh 深秋。早班火车慢吞吞地开进了柳湾镇。
  en A river town of lamps and old roofs, where nothing ever happens.
  zh 一座满是灯火和老屋顶的河边小城，据说从来不出事。
h think
  en New town, new post. Detective Song Shan, reporting for duty.
  zh 新的城市，新的岗位。刑警宋山，前来报到。
event_del_img
g speak
  en You must be Song. I'm Gao, chief of this station. Sit, sit.
  zh 你就是宋山吧？我姓高，这个分局归我管。坐，快坐。
h speak
  en Thank you, Chief. They told me this was a quiet town.
  zh 谢谢局长。听说这里是个安静的地方。
g speak
  en It was, until this autumn. A new district is going up over the river,
  zh 以前是。直到今年秋天。河对岸在盖新区，
  en and since then the old town keeps having... accidents.
  zh 从那以后，老城这边就总出些“意外”。
  en I want a fresh pair of eyes on them. Yours.
  zh 我需要一双新眼睛盯着这些事。就是你的。
h speak
  en I'll do my best, Chief.
  zh 我会尽力的，局长。
g speak
  en One piece of advice. When you lose the thread, stop and think it over.
  zh 给你一句忠告：理不清头绪的时候，就停下来想一想。
n
  en (Touch Song Shan at any time to think the case over.)
  zh （随时点击宋山，就能回顾案情，想想下一步怎么做。）
g speak
  en Settle in today, and rest. Tomorrow you start for real.
  zh 今天先安顿下来，好好休息。明天正式上岗。
event_m:stop
event_c:8
event_case_end

# --- the office ------------------------------------------------------------------------------------
=== chk_o_desk
h think
  en My desk. A fresh notebook, a cold cup of tea and a town map.
  zh 我的办公桌。一本新笔记本、一杯凉茶，还有一张小城地图。
n
  en (The menu at the top right opens the map, the evidence and saves.)
  zh （点击右上角的菜单，可以打开地图、证物和存档。）

=== chk_o_window
h think
  en The river, and beyond it the cranes of the new district.
  zh 窗外是河，河那边是新区的一排吊车。

=== chk_o_board
h think
  en The case board. Pins, red string, and too many question marks.
  zh 案情板。图钉、红线，还有太多的问号。

=== chk_o_cabinet
h think
  en Old files. Lost goats, a stolen bicycle, a noisy rooster.
  zh 旧卷宗。丢了的羊、被偷的自行车、一只太吵的公鸡。
  en Nothing like this autumn.
  zh 跟今年秋天的事完全不是一回事。

=== tip_now_case0
h think
  en I've only just arrived in Willow Bend.
  zh 我刚到柳湾镇。

=== tip_next_case0
h think
  en Listen to what the chief has to say.
  zh 先听听局长怎么说。
"""


def build(s):
    s.add_scripts(SCRIPTS, "content/opening.py")
    # A new game: every build of case 0 plays the opening; the chief stands by to be spoken to.
    s.entry(["basic_case:0"], "case_0_1", 0.83, g="chief")
    s.tip(["basic_case:0"], "tip_now_case0", "tip_next_case0")

    office = s.areas["police_station"]["scenes"]["office"]
    office.check(0.72, 0.27, 0.32, 0.28, [([], "chk_o_desk")])
    office.check(0.59, 0.6, 0.22, 0.32, [([], "chk_o_window")])
    office.check(1.08, 0.68, 0.18, 0.22, [([], "chk_o_board")])
    office.check(1.26, 0.3, 0.11, 0.34, [([], "chk_o_cabinet")])
