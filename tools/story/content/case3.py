"""Case 3: The Missing Front Page. The proof against the White Heron company is stolen from the
newsroom; a second negative, a lost ring and a confrontation in the new district put Mr. Shen in a
cell. The man who did his dirty work is still free (case 4).

Flags: c3_brief (Lin Yue joins again), c3_wen (met Editor Wen), c3_pass (the press pass),
c3_pass_wen (Wen identified it), c3_tea_hint (the second negative; opens the old district), c3_lu,
c3_tin (Master Lu hands over the tin), c3_negative (Lin Yue's frame), c3_ring (Xia Meng knew the
ring in it; both open the new district), c3_plaza, c3_shen_ring (Shen owns the ring), c3_solved
(Shen arrested).
"""

from content.world import at

C3 = "basic_case:3"

SCRIPTS = r"""
=== c3_brief
g speak
  en Song. Editor Wen rang at dawn. Tomorrow's front page is gone.
  zh 宋山。温主编天没亮就来电话，明天的头版不见了。
  en Type, proofs and photograph, stolen from the newsroom.
  zh 排好的版、校样、照片，全从编辑部被偷走了。
event_eg:reporter
eg speak
  en My photograph! Mr. Shen handing Foreman Du an envelope!
  zh 我拍的照片！沈先生在茶馆把一个信封交给杜工头。
  en I took it last Thursday. The negative was in the editor's drawer.
  zh 上周四拍的。底片就放在主编的抽屉里。
h speak
  en Then someone knew exactly what you had.
  zh 那就是有人清楚你手里有什么。
g speak
  en Find it, both of you. And Song... be careful with Mr. Shen.
  zh 你们俩去把它找回来。还有，宋山……对沈先生要小心。
  en He has friends at the town hall.
  zh 他在镇政府里有朋友。
event_follower:reporter
event_d:c3_brief
event_update

=== chief_c3
g speak
  en The Town Daily is on the map. Editor Wen is expecting you.
  zh 地图上可以去小城日报了。温主编在等你。

=== lin_c3_1
g speak
  en Whoever took it wants the story dead before it's born.
  zh 偷照片的人，是想让这篇报道胎死腹中。

=== lin_c3_2
g speak
  en Editor Wen has printed this paper for thirty years. He's furious.
  zh 温主编办这份报纸三十年了，他气坏了。

=== lin_c3_3
g speak
  en The photograph, and a ring on his hand. We're close, Detective.
  zh 照片，还有他手上的戒指。警官，我们快接近真相了。

=== lin_negative
g speak
  en Look at his left hand. That's a signet ring. A heron, I'd bet.
  zh 看他的左手，那是枚印章戒指。我敢打赌刻的是白鹭。

=== lin_tin
g speak
  en My tin! Let me open it... Still there. The second frame.
  zh 我的茶叶罐！我来打开……还在，第二张底片。
event_add_img:old_photo
n
  en Lamplight, a back room, two men. An envelope changes hands.
  zh 灯光下的后屋，两个人坐在桌边。一个信封正从一只手递到另一只手。
event_del_img
event_is:photo_negative
event_d:c3_negative
g speak
  en Mr. Shen and Foreman Du. Now nobody can say I made it up.
  zh 沈先生和杜工头。这下谁也不能说是我编的了。

# --- the newsroom ----------------------------------------------------------------------------------
=== c3_wen
g speak
  en Detective. Thirty years, and nobody ever stole a front page from me.
  zh 警官。三十年了，从没人偷过我的头版。
  en The type was set at midnight. By six, plate and negative were gone.
  zh 半夜排好的版，到六点，版子和底片都没了。
f speak
  en Who else has a key, Editor?
  zh 主编，还有谁有钥匙？
g speak
  en Nobody. But the window was open this morning. Have a look around.
  zh 没人有。不过今天早上窗户是开着的。你四处看看吧。
event_d:c3_wen

=== c3_wen_printed
g speak
  en Detective. Since Lin Yue's piece on the Fang cellar, letters came.
  zh 警官。自从林悦写了方家酒窖那篇，我们就不断收到信。
  en Unsigned ones. "Stop digging." And now the front page is gone.
  zh 匿名信，写着“别再挖了”。现在头版也没了。
f speak
  en Who else has a key, Editor?
  zh 主编，还有谁有钥匙？
g speak
  en Nobody. But the window was open this morning. Have a look around.
  zh 没人有。不过今天早上窗户是开着的。你四处看看吧。
event_d:c3_wen

=== wen_c3
g speak
  en If you find that negative, bring it here. The presses are waiting.
  zh 找到底片就拿回来。印刷机都等着呢。

=== wen_pass
g speak
  en Number seventeen. I signed those myself, for the opening.
  zh 十七号。新区落成典礼的通行证，是我亲手签的。
  en Seventeen went to Mr. Shen's own office. For his "staff".
  zh 十七号发给了沈先生自己的办公室，说是给他的“员工”。
event_d:c3_pass_wen

=== wen_negative
g speak
  en That's it! Hold on to it, Detective, until this is over.
  zh 就是它！警官，事情了结之前你拿好。

=== chk_n_window
h think
  en The latch was forced from outside. And caught in the sill, a card.
  zh 窗闩是从外面撬开的。窗台缝里还卡着一张卡片。
  en A press pass. Number 17, for the New District opening ceremony.
  zh 一张记者通行证，新区落成典礼，第17号。
event_is:press_pass
event_d:c3_pass

=== chk_n_window_again
h think
  en The forced window. Someone has nailed it shut now.
  zh 被撬的窗户，现在有人把它钉死了。
event_is:press_pass

=== chk_n_window_plain
h think
  en The window looks down on Main Street.
  zh 窗户正对着主街。

=== chk_n_drawer
h think
  en The negative drawer, forced and empty.
  zh 放底片的抽屉被撬开了，里面空空的。
f speak
  en They got it. But wait... I took two frames that night!
  zh 被他们拿走了。不过等等……那天晚上我拍了两张！
  en I hid the other one at Master Lu's teahouse, in the old district.
  zh 另一张我藏在老城区陆师傅的茶馆里了。
event_d:c3_tea_hint
n
  en (The old district is now open on the map.)
  zh （地图上的老城区现在可以去了。）

=== chk_n_drawer_plain
h think
  en The negative drawer has a new lock.
  zh 放底片的抽屉换了新锁。

=== chk_n_press
h think
  en The press stands idle, its front page frame empty.
  zh 印刷机停着，本该放头版的地方空着一个框。

=== chk_n_clippings
h think
  en Old front pages pinned to the wall. Floods, fairs, a prize pumpkin.
  zh 墙上钉着旧头版：洪水、庙会，还有一只得奖的大南瓜。

=== chk_a_well
h think
  en An old stone well. The rope is new; someone still draws water here.
  zh 一口老石井。井绳是新的，还有人在这里打水。

=== chk_p_board
h think
  en The plan of the New District. Its roads run right over the old town.
  zh 新区的规划图。图上的马路正好压在老城区上。
  en Over the wine estate, the food factory and the old district.
  zh 压过了酒庄、食品厂，还有老城区。

=== chk_p_site
h think
  en A building site behind a hoarding, white herons on every board.
  zh 围挡后面是工地，每一块板子上都画着白鹭。

# --- the old district ------------------------------------------------------------------------------
=== chk_a_lanterns
h think
  en Red lanterns along the old wall. The alley smells of jasmine.
  zh 老墙下挂着一排红灯笼，巷子里飘着茉莉花香。

=== chk_a_notice
h think
  en A notice: "The old district is to be cleared for the White Heron."
  zh 一张告示：“老城区将为白鹭新区计划拆迁。”
  en Someone has pinned a paper crane over the heron.
  zh 有人在白鹭上别了一只纸鹤。

=== c3_lu
event_m:memory
g speak
  en Detective. Miss Lin. Xia Meng told me about the factory.
  zh 警官，林小姐。夏梦把工厂的事都跟我说了。
h speak
  en Master Lu. A man meets Foreman Du here. Mr. Shen.
  zh 陆师傅。有个人常在这里见杜工头，沈先生。
g speak
  en Every Thursday, in the back room. He tips well and smiles badly.
  zh 每周四，在后屋。他给小费很大方，笑得很难看。
f speak
  en Master Lu, you kept something for me. The tin on the top shelf.
  zh 陆师傅，您替我保管了一样东西，架子顶上那个罐子。
g speak
  en I never opened it. A promise is a promise. Here.
  zh 我从没打开过。答应了的事就得做到。给。
event_is:tea_tin
event_d:c3_tin
event_d:c3_lu
event_c:19
g speak
  en Xia Meng is here too. Talk to her, she notices things.
  zh 夏梦也在。跟她聊聊，她眼睛尖。

=== lu_c3
g speak
  en More tea, Detective? The night is long.
  zh 警官，再来点茶？夜还长着呢。

=== lu_c3_tin
g speak
  en Miss Lin's tin was on my counter. Keep it safe this time.
  zh 林小姐的茶叶罐落在我柜台上了。给，这回可收好。
event_is:tea_tin

=== lu_pass
g speak
  en Seventeen... A big fellow wore one like it here on Thursday. Grinning.
  zh 十七号……周四有个大块头戴着这样一张，一直笑嘻嘻的。
  en He asked me where Miss Lin sits. I told him nothing.
  zh 他问我林小姐坐在哪儿，我什么也没告诉他。

=== lu_tin
g speak
  en That is Miss Lin's. Ask her to open it, not me.
  zh 那是林小姐的，让她自己打开吧，别问我。

=== xia_c3
g speak
  en Detective! Uncle says you're hunting the man in the grey coat.
  zh 警官！舅舅说你在找那个穿灰大衣的人。
  en If you find something of his, show me. I remember every guest.
  zh 要是找到他的什么东西，给我看看。客人我个个都记得。

=== xia_c3_shown
g speak
  en Miss Lin is all smiles. Was there something in her tin? Show me!
  zh 林小姐笑得合不拢嘴。她的罐子里是不是有东西？给我看看！

=== xia_c3_ring
g speak
  en That's him, our man in grey! And look at his hand. That ring!
  zh 就是他，那个穿灰大衣的！再看他的手，那枚戒指！
  en He left it by the washbasin that night. It's in our lost-and-found.
  zh 那天晚上他把戒指落在洗手盆边了，现在在我们的失物箱里。
event_fa:surprise
f speak
  en A heron seal. The same bird as the company badge.
  zh 白鹭印章。跟那家公司的徽章是同一只鸟。
event_fa:steady
g speak
  en Take it. He never came back for it. I suppose he didn't dare.
  zh 拿去吧。他一直没回来取，大概是不敢。
event_is:signet_ring
event_d:c3_ring
n
  en (The New District is now open on the map.)
  zh （地图上的新区现在可以去了。）

=== xia_c3_after
g speak
  en Go and show him his ring, Detective. I'd love to see his face.
  zh 警官，去把戒指还给他吧。我真想看看他的表情。
event_is:signet_ring

=== xia_pass
g speak
  en Seventeen? A big man with one of those asked Uncle about Miss Lin.
  zh 十七号？有个大块头戴着这个，向舅舅打听过林小姐。

=== xia_tin
g speak
  en Uncle's jasmine tin. Miss Lin's, really. She should open it.
  zh 舅舅的茉莉花茶罐。其实是林小姐的，该让她自己打开。

=== xia_ring
g speak
  en That's the one! Don't give it back to him until he's explained it.
  zh 就是这枚！在他交代清楚之前，可别还给他。

=== chk_t_shelf
h think
  en The counter: a kettle, cups, and tins of green, black and jasmine tea.
  zh 柜台上有茶壶、茶杯，还有绿茶、红茶和茉莉花茶的罐子。

=== chk_t_table
h think
  en A tea table. Cup rings on the wood, and a faint smell of cigars.
  zh 一张茶桌。木头上留着茶碗的印子，还有淡淡的雪茄味。

# --- the new district ------------------------------------------------------------------------------
=== c3_plaza
g speak
  en Detective Song. And Miss Lin of the Town Daily. I read your work.
  zh 宋警官，还有小城日报的林小姐。你的文章我拜读过。
  en Look around you. Electric light, paved roads, a tram next spring.
  zh 看看周围：电灯、柏油路，明年春天还有电车。
  en The old town must make room. Sometimes it needs a little push.
  zh 老城总得让路。有时候，它需要被推一把。
h think
  en A little push. A cellar, a fire, a stolen page.
  zh 推一把。一个酒窖，一场火，一张被偷的头版。
event_d:c3_plaza

=== shen_c3
g speak
  en Is there something you want, Detective? I have investors waiting.
  zh 警官，还有什么事吗？投资人在等我。

=== shen_ring
event_ha:show
event_ga:surprise
g speak
  en My ring! Where did you... I mean, I lost it. Weeks ago.
  zh 我的戒指！你从哪儿……我是说，我弄丢了，好几个星期了。
event_ha:steady
event_ga:steady
h speak
  en You lost it at the teahouse, the night you met Foreman Du.
  zh 你是在茶馆丢的，就在你见杜工头的那天晚上。
g speak
  en I drink tea with many people. That proves nothing.
  zh 我跟很多人喝过茶，这证明不了什么。
event_d:c3_shen_ring

=== shen_ring_again
g speak
  en Keep the ring if you like. I have others.
  zh 戒指你想留着就留着吧，我还有别的。

=== shen_pass
g speak
  en Passes? We handed out hundreds for the opening.
  zh 通行证？典礼的时候发了好几百张。

=== shen_negative_early
g speak
  en A photograph of two men drinking tea. How thrilling.
  zh 两个男人喝茶的照片，真是惊心动魄。

=== shen_confront
g speak
  en Where did you get that? The negative was...
  zh 你从哪儿弄来的？底片明明已经……
f speak
  en Already stolen? I took two, Mr. Shen.
  zh 已经被偷了？沈先生，我拍了两张。
event_ga:think
g speak
  en Detective, let's be sensible. An envelope for you, too. A thick one.
  zh 警官，我们都明白人。也给你一个信封，很厚的那种。
event_ga:steady
event_q:q_c3_final

=== c3_ans_wait
h speak
  en Without more proof, I can't hold you.
  zh 没有更多证据，我扣不住你。
g speak
  en A wise man. Good day, Detective.
  zh 明智。再见，警官。
f speak
  en You're letting him walk? After the cellar, the fire, my photograph?
  zh 你就这样放他走？酒窖、大火、我的照片，就这么算了？
h think
  en No. The ring, the pass, the photograph: enough. Try again.
  zh 不。戒指、通行证、照片，证据已经够了。重新来过。

=== c3_ans_bribe
h speak
  en ...Give me the envelope.
  zh ……把信封给我。
event_m:c
n
  en Song Shan put the envelope in his coat, and the case in a drawer.
  zh 宋山把信封揣进了大衣，把案子锁进了抽屉。
  en The cranes rose over the river. The old district came down.
  zh 吊车在河边越升越高，老城区被推平了。
  en Lin Yue never spoke to him again.
  zh 林悦再也没有跟他说过一句话。
n
  en (This is not how it ends. Open the menu and try again.)
  zh （宋山的故事不该这样结束。打开菜单，重新来过吧。）
event_sleep

=== c3_ans_arrest
h speak
  en Mr. Shen. Foreman Du named a man with a heron ring. He paid Du.
  zh 沈先生。杜工头供出了一个戴白鹭戒指、给他钱的人。
  en Your ring, left at the teahouse. Your envelope, in this photograph.
  zh 你落在茶馆的戒指，还有这张照片上你递出去的信封。
  en And now a bribe. You are under arrest.
  zh 现在又加上行贿。你被捕了。
g speak
  en Rings get lost. Photographs can be faked.
  zh 戒指会丢，照片也能造假。
f speak
  en Not this one. It goes on the front page tomorrow morning.
  zh 这张不会。明天一早就上头版。
event_eg:chief
eg speak
  en Mr. Shen. Foreman Du has told us a great deal. Come along.
  zh 沈先生，杜工头已经跟我们说了很多。跟我走吧。
g speak
  en You'll regret this. All of you.
  zh 你们会后悔的，你们所有人。
event_deg
event_d:c3_solved
event_c:8
event_case_end

# --- tips ----------------------------------------------------------------------------------------
=== tip_now_c3_start
h think
  en Tomorrow's front page and its negative were stolen.
  zh 明天的头版和底片都从小城日报被偷走了。

=== tip_next_c3_start_1
h think
  en Editor Wen will want to tell me about it himself.
  zh 这件事，温主编一定想亲口跟我说。

=== tip_next_c3_start_2
h think
  en Go to the Town Daily on the map and talk to Editor Wen.
  zh 去地图上的小城日报，找温主编谈谈。

=== tip_next_c3_start_here
h think
  en Editor Wen is here. Hear what he has to say.
  zh 温主编就在这儿。听听他怎么说。

=== tip_now_c3_wen
h think
  en The newsroom window was open. Someone came in from outside.
  zh 编辑部的窗户是开着的，有人从外面进来过。

=== tip_next_c3_wen_1
h think
  en A thief came and went by night. Thieves leave things behind.
  zh 贼夜里来了又走了。贼总会落下点什么。

=== tip_next_c3_wen_2
h think
  en Investigate the newsroom: the window, and the negatives' drawer.
  zh 调查编辑部：窗户，还有放底片的抽屉。

=== tip_next_c3_wen_here_1
h think
  en A thief came by night. Where did he get in, and what did he open?
  zh 贼夜里来了又走了。他从哪儿进来的？又打开过什么？

=== tip_next_c3_wen_here_2
h think
  en Investigate here: the window, and the drawer of negatives.
  zh 就在这里调查：窗户，还有放底片的抽屉。

=== tip_now_c3_hint
h think
  en Lin Yue hid a second negative at Master Lu's teahouse.
  zh 林悦在陆师傅的茶馆里藏了第二张底片。

=== tip_next_c3_hint_1
h think
  en Lin Yue hid the other frame with someone she trusts.
  zh 另一张底片，林悦托给了一个她信得过的人。

=== tip_next_c3_hint_2
h think
  en Go to the Old District. The teahouse door is along the alley.
  zh 去老城区。茶馆的门就在巷子里。

=== tip_next_c3_hint_alley
h think
  en The teahouse door is along here. Push up before it to go in.
  zh 茶馆的门就在这附近。站到门前往上推就能进去。

=== tip_next_c3_hint_teahouse
h think
  en Master Lu keeps the tin Lin Yue left. Talk to him.
  zh 林悦的罐子在陆师傅这儿。跟他谈谈。

=== tip_now_c3_tin
h think
  en Master Lu gave me the tea tin Lin Yue left with him.
  zh 陆师傅把林悦托他保管的茶叶罐给了我。

=== tip_next_c3_tin_1
h think
  en The tin is Lin Yue's. She should be the one to open it.
  zh 罐子是林悦的，应该让她自己打开。

=== tip_next_c3_tin_2
h think
  en Choose the tea tin in the evidence menu and show it to Lin Yue.
  zh 在证物里选中茶叶罐，拿给林悦看。

=== tip_now_c3_negative
h think
  en The photograph: Mr. Shen hands Du an envelope, a ring on his hand.
  zh 照片上，沈先生把信封交给杜工头，手上戴着戒指。

=== tip_next_c3_negative_1
h think
  en Xia Meng said she remembers every guest of her uncle's.
  zh 夏梦说过，舅舅店里的客人她个个都记得。

=== tip_next_c3_negative_2
h think
  en Choose the negative in the evidence and show it to Xia Meng.
  zh 在证物里选中底片，拿给夏梦看。

=== tip_now_c3_ring
h think
  en Shen's heron ring was left at the teahouse on the night he paid Du.
  zh 沈先生给杜工头钱的那晚，把白鹭戒指落在了茶馆。

=== tip_next_c3_ring_1
h think
  en A lost ring. Its owner will want it back, or want it forgotten.
  zh 一枚丢了的戒指。失主要么想要回去，要么想让人忘了它。

=== tip_next_c3_ring_2
h think
  en Go to the New District and show Mr. Shen his ring.
  zh 去新区，把戒指拿给沈先生看。

=== tip_next_c3_ring_here
h think
  en Mr. Shen is here. Show him his ring.
  zh 沈先生就在这儿。把戒指拿给他看。

=== tip_now_c3_shen
h think
  en Shen admits the ring is his, but says a ring proves nothing.
  zh 沈先生承认戒指是他的，却说戒指证明不了什么。

=== tip_next_c3_shen_1
h think
  en The ring puts him at Master Lu's. What shows what he did there?
  zh 戒指能证明他去过陆师傅那儿。可什么能证明他在那儿干了什么？

=== tip_next_c3_shen_2
h think
  en Show him the photograph: choose the negative, show it to Mr. Shen.
  zh 让他看看那张照片：选中底片，拿给沈先生看。
"""


def build(s):
    s.add_scripts(SCRIPTS, "content/case3.py")
    office = s.areas["police_station"]["scenes"]["office"]
    newsroom = s.areas["town_daily"]["scenes"]["newsroom"]
    old = s.areas["old_district"]["scenes"]
    plaza = s.areas["new_district"]["scenes"]["plaza"]
    open_case = [C3, "event_c3_solved:0"]

    s.entry([C3, *at("police_station", 2), "event_c3_brief:0"], "c3_brief", 0.83, g="chief")
    s.entry([C3, *at("town_daily", 0), "event_c3_wen:0", "event_c1_printed:1"], "c3_wen_printed",
            0.83, g="editor")
    s.entry([C3, *at("town_daily", 0), "event_c3_wen:0"], "c3_wen", 0.83, g="editor")
    s.entry([C3, *at("old_district", 1), "event_c3_lu:0"], "c3_lu", 0.68, g="teamaster")
    s.entry([C3, *at("new_district", 0), "event_c3_plaza:0"], "c3_plaza", 1.1, g="architect")

    office.person("chief", 0.83, [[C3, "event_c3_brief:1"]])
    newsroom.person("editor", 0.83, [[C3, "event_c3_wen:1"]])
    old["teahouse"].person("teamaster", 0.68, [[C3, "event_c3_lu:1"]])
    old["teahouse"].person("xiameng", 1.0, [[C3]])
    plaza.person("architect", 1.1, [[C3, "event_c3_plaza:1", "event_c3_solved:0"]])

    s.talk("chief", open_case, "chief_c3")
    s.talk("reporter", [C3, "event_c3_negative:1"], "lin_c3_3")
    s.talk("reporter", [C3, "event_c3_wen:1"], "lin_c3_2")
    s.talk("reporter", [C3], "lin_c3_1")
    s.talk("editor", open_case, "wen_c3")
    s.talk("teamaster", [C3, "event_c3_tin:1", "event_c3_negative:0", "stuff_tea_tin:0"],
           "lu_c3_tin")
    s.talk("teamaster", open_case, "lu_c3")
    # Xia Meng asks to be shown what the tin held; her talk follows what she was shown.
    s.talk("xiameng", [*open_case, "event_c3_ring:1"], "xia_c3_after")
    s.talk("xiameng", [*open_case, "event_c3_negative:1"], "xia_c3_shown")
    s.talk("xiameng", open_case, "xia_c3")
    s.talk("architect", [C3], "shen_c3")

    s.react_table("lin_react_c3", "lin_none", tea_tin="lin_tin", photo_negative="lin_negative")
    s.react_table("wen_react_c3", "wen_none", press_pass="wen_pass", photo_negative="wen_negative")
    s.react_table("lu_react_c3", "lu_none", press_pass="lu_pass", tea_tin="lu_tin")
    s.react_table("xia_react_c3", "xia_none", photo_negative="xia_c3_ring", press_pass="xia_pass",
                  tea_tin="xia_tin", signet_ring="xia_ring")
    s.react_table("shen_react_c3", "shen_none", signet_ring="shen_ring", press_pass="shen_pass",
                  photo_negative="shen_negative_early")
    s.react_table("shen_react_ready", "shen_none", photo_negative="shen_confront",
                  signet_ring="shen_ring_again", press_pass="shen_pass")
    s.react("reporter", open_case, "lin_react_c3")
    s.react("editor", open_case, "wen_react_c3")
    s.react("teamaster", open_case, "lu_react_c3")
    s.react("xiameng", open_case, "xia_react_c3")
    s.react("architect", [C3, "event_c3_shen_ring:1"], "shen_react_ready")
    s.react("architect", [C3], "shen_react_c3")

    s.question("q_c3_final",
               ("c3_ans_arrest", "Arrest him.", "逮捕他。"),
               ("c3_ans_wait", "Let him go for now.", "先放他走。"),
               ("c3_ans_bribe", "Take the envelope.", "收下信封。"))

    # The forced window with the pass in its sill until it is found; the drawer while the negative
    # is missing.
    newsroom.show_when("window_forced", [*open_case, "event_c3_pass:0"])
    newsroom.show_when("drawer_open", open_case)
    newsroom.check(0.83, 0.64, 0.15, 0.29, [([*open_case, "event_c3_pass:1"], "chk_n_window_again"),
                                          (open_case, "chk_n_window"),
                                          ([], "chk_n_window_plain")])
    newsroom.check(0.85, 0.27, 0.32, 0.3, [(open_case, "chk_n_drawer"),
                                         ([], "chk_n_drawer_plain")])
    newsroom.check(0.45, 0.3, 0.29, 0.4, [([], "chk_n_press")])
    newsroom.check(0.26, 0.77, 0.13, 0.1, [([], "chk_n_clippings")])
    old["alley"].check(0.35, 0.3, 0.13, 0.55, [([], "chk_a_lanterns")])
    old["alley"].check(0.05, 0.45, 0.2, 0.2, [([], "chk_a_notice")])
    old["alley"].check(0.7, 0.28, 0.13, 0.26, [([], "chk_a_well")])
    old["teahouse"].check(0.62, 0.29, 0.32, 0.28, [([], "chk_t_shelf")])
    old["teahouse"].check(0.3, 0.25, 0.19, 0.22, [([], "chk_t_table")])
    plaza.check(0.7, 0.29, 0.23, 0.34, [([], "chk_p_board")])
    plaza.check(1.05, 0.3, 0.57, 0.28, [([], "chk_p_site")])

    # Tips: the most advanced stage first; "what's next" nudges in steps.
    newsroom_at, plaza_at = at("town_daily", 0), at("new_district", 0)
    s.tip_stage([C3, "event_c3_shen_ring:1"], "tip_now_c3_shen",
                ["tip_next_c3_shen_1", "tip_next_c3_shen_2"], "c3_shen_tip")
    s.tip_stage([C3, "event_c3_ring:1"], "tip_now_c3_ring",
                ["tip_next_c3_ring_1", "tip_next_c3_ring_2"], "c3_ring_tip",
                here=[(plaza_at, "tip_next_c3_ring_here")])
    s.tip_stage([C3, "event_c3_negative:1"], "tip_now_c3_negative",
                ["tip_next_c3_negative_1", "tip_next_c3_negative_2"], "c3_negative_tip")
    s.tip_stage([C3, "event_c3_tin:1"], "tip_now_c3_tin",
                ["tip_next_c3_tin_1", "tip_next_c3_tin_2"], "c3_tin_tip")
    s.tip_stage([C3, "event_c3_tea_hint:1"], "tip_now_c3_hint",
                ["tip_next_c3_hint_1", "tip_next_c3_hint_2"], "c3_hint_tip",
                here=[(at("old_district", 0), "tip_next_c3_hint_alley"),
                      (at("old_district", 1), "tip_next_c3_hint_teahouse")])
    s.tip_stage([C3, "event_c3_wen:1"], "tip_now_c3_wen",
                ["tip_next_c3_wen_1", "tip_next_c3_wen_2"], "c3_wen_tip",
                here=[(newsroom_at, ["tip_next_c3_wen_here_1", "tip_next_c3_wen_here_2"])])
    s.tip_stage([C3], "tip_now_c3_start", ["tip_next_c3_start_1", "tip_next_c3_start_2"],
                "c3_start_tip", here=[(newsroom_at, "tip_next_c3_start_here")])
