"""After the ending: the chief's last word, the town at peace, and the tips that hold when nothing
else does."""

from content.world import at

C3 = "basic_case:3"

SCRIPTS = r"""
=== epilogue
g speak
  en Sit down, Song. Mr. Shen has a lawyer, but Du and his man talk freely.
  zh 坐吧，宋山。沈先生请了律师，可杜工头和他的手下什么都招了。
  en Three cases in your first week. The town hall sends its thanks.
  zh 上任头一个星期就破了三个案子。镇政府特意来道谢。
f speak
  en And the Town Daily sold out twice. I'm off to write the sequel!
  zh 小城日报加印了两次，都卖光了。我这就去写续篇！
  en Thank you, Detective. Come and find me when the next one starts.
  zh 谢谢你，警官。下一个案子开始的时候，记得来找我。
event_dfollower
g speak
  en Take a few quiet days. Walk the town. You've earned it.
  zh 休息几天吧，在城里走走。这是你应得的。
n
  en (Thank you for playing. Willow Bend is yours to wander.)
  zh （感谢游玩。柳湾镇的大街小巷，随你漫步。）
event_d:epilogue
event_update

=== chief_after
g speak
  en Quiet days, Song. Enjoy them. They never last in this job.
  zh 清静的日子，好好享受吧，宋山。干这一行，这种日子长不了。

=== tip_now_end
h think
  en The cellar, the fire, the front page. All three cases are closed.
  zh 酒窖、大火、头版，三个案子都结了。

=== tip_next_end
h think
  en Nothing urgent. Maybe visit Master Lu's teahouse for a cup of jasmine.
  zh 没什么急事。也许可以去陆师傅的茶馆喝杯茉莉花茶。

=== tip_now_any
h think
  en Willow Bend is quiet tonight. For now.
  zh 今晚的柳湾很安静。至少现在是。

=== tip_next_any
h think
  en Take a walk. Talk to people. A detective learns a town on foot.
  zh 四处走走，和人聊聊。警察要靠两条腿认识一座城。
"""


def build(s):
    s.add_scripts(SCRIPTS, "content/epilogue.py")
    s.entry([C3, *at("police_station", 2), "event_c3_solved:1", "event_epilogue:0"], "epilogue",
            0.95, g="chief")
    s.areas["police_station"]["scenes"]["office"].person("chief", 0.95, [[C3, "event_epilogue:1"]])
    s.talk("chief", [C3, "event_epilogue:1"], "chief_after")
    s.tip([], "tip_now_any", "tip_next_any")
