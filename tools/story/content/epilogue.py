"""After the last case: the town at peace, and the tips that hold when nothing else does."""

SCRIPTS = r"""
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
    s.tip([], "tip_now_any", "tip_next_any")
