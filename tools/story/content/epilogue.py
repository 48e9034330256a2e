"""After the ending: the chief's last word, the town at peace, and the tips that hold when nothing
else does."""

from content.world import at

C4 = "basic_case:4"

SCRIPTS = r"""
=== epilogue
g speak
  en Sit, Song. Shen has his lawyer, but Du and Kang talk freely.
  zh 坐吧，宋山。沈先生请了律师，可杜工头和康监工什么都招了。
  en Four cases in your first week. The town hall sends its thanks.
  zh 上任头一个星期就破了四个案子。镇政府特意来道谢。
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

=== fang_c2
g speak
  en A fire at the factory now? This town has caught a fever, Detective.
  zh 现在连工厂都着火了？这座城像是发了烧，警官。

=== fang_c3
g speak
  en Mr. Shen sent flowers and a new offer. Both went back.
  zh 沈先生送来了花，还给酒庄开了新价。我原样退了回去。

=== fang_after
g speak
  en The harvest is in. The first cask of the new Reserve is yours.
  zh 葡萄收完了。新酿的第一桶珍藏留给你，警官。

=== qiu_after
g speak
  en I've fitted a new lock, and I drink only with people I know.
  zh 我换了新锁，而且只跟熟人喝酒了。

=== mali_c3
g speak
  en Since the fire, someone sells "fire buns" here. A tasteless joke.
  zh 工厂烧了以后，有人卖起了“火烧包”。这玩笑可不好笑。

=== mali_after
g speak
  en The factory sells us flour again, at an honest price. Try a bun!
  zh 厂里又按公道价给我们供面粉了。尝个包子吧！

=== zhou_c3
g speak
  en They say the old district will come down. Where would we go?
  zh 听说老城区要拆了。那我们这些人往哪儿去？

=== zhou_after
g speak
  en The old district stays! An extra persimmon for everyone today.
  zh 老城区不拆了！今天每人多送一个柿子。

=== wen_after
g speak
  en We printed four thousand copies. This town has never read so much.
  zh 我们印了四千份。这座城从没一口气读过这么多字。

=== lu_after
g speak
  en Jasmine, Detective? On the house. The old district drinks to you.
  zh 茉莉花茶，警官？这杯算我的。今晚老城区敬你。

=== xia_after
g speak
  en I'm writing my thesis on fuses now. Uncle says I'm a detective.
  zh 我现在的论文写的是保险丝。舅舅说我快成侦探了。

=== tip_now_end
h think
  en The cellar, the fire, the front page, the night barge. All closed.
  zh 酒窖、大火、头版、夜航船，四个案子都结了。

=== tip_next_end
h think
  en Nothing urgent. Maybe a cup of jasmine at Master Lu's.
  zh 没什么急事。也许可以去陆师傅那儿喝杯茉莉花茶。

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
    s.entry([C4, *at("police_station", 2), "event_c4_solved:1", "event_epilogue:0"], "epilogue",
            0.83, g="chief")
    s.areas["police_station"]["scenes"]["office"].person("chief", 0.83, [[C4, "event_epilogue:1"]])
    s.talk("chief", [C4, "event_epilogue:1"], "chief_after")

    # What people say about the cases they were not part of, and after the ending.
    done = [C4, "event_c4_solved:1"]
    s.talk("vintner", ["basic_case:2"], "fang_c2")
    s.talk("vintner", done, "fang_after")
    s.talk("vintner", ["basic_case:3"], "fang_c3")
    s.talk("cellarman", done, "qiu_after")
    s.talk("baker", done, "mali_after")
    s.talk("baker", ["basic_case:3"], "mali_c3")
    s.talk("vendor", done, "zhou_after")
    s.talk("vendor", ["basic_case:3"], "zhou_c3")
    s.talk("editor", done, "wen_after")
    s.talk("teamaster", done, "lu_after")
    s.talk("xiameng", done, "xia_after")
    s.tip(done, "tip_now_end", "tip_next_end")
    s.tip([], "tip_now_any", "tip_next_any")
