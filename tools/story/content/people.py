"""The people of the story, the passers-by and the evidence.

Each character's talk and reaction lists are filled by the cases (talk() and react() in the case
modules, gated on the case number and story flags); what is declared here is what a character says
when nothing of a case applies any more.
"""


def build(s):
    # The hero changes into his long coat once the evenings turn cold (from the second case on).
    s.hero_looks = [
        {"name": "songshan_coat", "conds": ["basic_case:2"]},
        {"name": "songshan_coat", "conds": ["basic_case:3"]},
        {"name": "songshan_coat", "conds": ["basic_case:4"]},
        {"name": "songshan"},
    ]
    s.character("songshan", 0.42, "Song Shan", "宋山")
    s.character("reporter", 0.38, "Lin Yue", "林悦", talk="lin_idle", react="lin_react")
    s.character("xiameng", 0.37, "Xia Meng", "夏梦", talk="xia_idle", react="xia_react")
    s.character("chief", 0.43, "Chief Gao", "高局长", talk="chief_idle", react="chief_react")
    s.character("vintner", 0.40, "Mrs. Fang", "方夫人", talk="fang_idle", react="fang_react")
    s.character("cellarman", 0.39, "Old Qiu", "老邱", talk="qiu_idle", react="qiu_react")
    s.character("foreman", 0.43, "Foreman Du", "杜工头", talk="du_idle", react="du_react")
    s.character("baker", 0.38, "Ma Li", "马莉", talk="mali_idle", react="mali_react")
    s.character("editor", 0.41, "Editor Wen", "温主编", talk="wen_idle", react="wen_react")
    s.character("teamaster", 0.39, "Master Lu", "陆师傅", talk="lu_idle", react="lu_react")
    s.character("vendor", 0.38, "Auntie Zhou", "周大婶", talk="zhou_idle", react="zhou_react")
    s.character("architect", 0.42, "Mr. Shen", "沈先生", talk="shen_idle", react="shen_react")
    s.character("bargeman", 0.41, "Captain Luo", "罗老大", talk="luo_idle", react="luo_react")
    s.character("warden", 0.44, "Warden Kang", "康监工", talk="kang_idle", react="kang_react")

    # Passers-by: the first four entries are the identities drawn in the streets.
    s.walker("walker_a", 0.40, "Boatman", "船夫", "walk_boatman", "walker_react")
    s.walker("walker_b", 0.37, "Flower seller", "卖花姑娘", "walk_flowers", "walker_react")
    s.walker("walker_c", 0.39, "Old gentleman", "老先生", "walk_elder", "walker_react")
    s.walker("walker_d", 0.40, "Postman", "邮差", "walk_postman", "walker_react")

    # Evidence, in the order the library lists it.
    s.item("wine_label",
           ("Wine label", "An Amber Reserve label from the Fang cellar floor.\\"
            "The glue on its back is still wet."),
           ("酒标", "在方家酒窖地上捡到的琥珀珍藏酒标。\\背面的胶水还没干。"))
    s.item("cellar_key",
           ("Brass key", "A freshly cut brass key, found in the cart ruts.\\"
            "Filings still cling to its teeth."),
           ("黄铜钥匙", "在车辙里找到的新配黄铜钥匙。\\齿缝里还留着铜屑。"))
    s.item("boot_cast",
           ("Boot print cast", "A plaster cast of a boot print from the vineyard:\\"
            "a heavy man's hobnails, one nail missing at the heel."),
           ("鞋印石膏模", "葡萄园泥地里鞋印的石膏模：\\壮汉的钉靴，后跟缺了一颗钉。"))
    s.item("ledger_page",
           ("Ledger page", "A page folded into the factory stock ledger:\\"
            "\"9th: 40 sacks of flour out. Cash. - Du\""),
           ("账页", "夹在食品厂库存账本里的一页：\\“九日：面粉四十袋出库，现金。——杜”"))
    s.item("burnt_fuse",
           ("Burnt fuse", "A fuse from the factory's fuse box,\\"
            "bridged with a copper coin so it could never blow."),
           ("烧坏的保险丝", "食品厂电闸箱里的保险丝，\\被一枚铜币短接，永远不会熔断。"))
    s.item("flour_receipt",
           ("Flour receipt", "Ma Li's receipt for flour bought at half price\\"
            "the morning before the fire. Signed: Du."),
           ("面粉收据", "马莉火灾前一天早上半价买面粉的收据。\\签名：杜。"))
    s.item("press_pass",
           ("Press pass", "Pass No. 17 for the New District opening.\\"
            "Found caught in the newsroom window's sill."),
           ("记者证", "新区落成典礼的第17号通行证。\\卡在编辑部的窗台上。"))
    s.item("photo_negative",
           ("Photo negative", "Lin Yue's negative: Mr. Shen hands Foreman Du\\"
            "an envelope in the back room of the teahouse."),
           ("底片", "林悦拍的底片：茶馆后屋里，\\沈先生把一个信封交给杜工头。"))
    s.item("tea_tin",
           ("Tea tin", "A jasmine tea tin from Master Lu's top shelf.\\"
            "Lin Yue asked him to keep it."),
           ("茶叶罐", "陆师傅架子顶上的茉莉花茶罐。\\林悦托他保管的。"))
    s.item("signet_ring",
           ("Signet ring", "A gold signet ring with a heron seal,\\"
            "left behind at the teahouse."),
           ("印章戒指", "刻着白鹭印的金印章戒指，\\落在了茶馆里。"))
    s.item("merchant_letter",
           ("Merchant's letter", "A city merchant thanks Mrs. Fang for a barrel of\\"
            "this year's Amber Reserve, off the barge Swallow."),
           ("酒商的信", "城里酒商写信感谢方夫人，\\说燕子号运来的新酿琥珀珍藏好极了。"))
