"""The town: areas on the map, their locations, doors, scenery and the times they open.

Scene codes ("basic" "area"): the scene entered from the map is 0 in every area (the map stores 0);
the office is 2, as the case end and the ending store it. Area codes ("event" "scene_code") follow the
map's fixed table: police_station 0, wine_estate 1, food_factory 2, town_daily 3, agora 4,
new_district 5, old_district 6, wharf 7.

Every area and location carries the names the tips may call it by, in each language: a tip that
names the place the player stands in is refused (there it must say "here").
"""

from content import layout

AREA_CODE = {"police_station": 0, "wine_estate": 1, "food_factory": 2, "town_daily": 3,
             "agora": 4, "new_district": 5, "old_district": 6, "wharf": 7}


def at(area, scene_code):
    """Conditions that single out one location (area code and scene code)."""
    return [f"event_scene_code:{AREA_CODE[area]}", f"basic_area:{scene_code}"]


def build(s):
    # Map: police_station is "Main Street", always open; the rest open as the cases need them.
    s.area("police_station", "street", 0, (0.375, 0.54), "Main\\Street", "主街",
           names=(["police station"], ["警察局", "局里"]))
    s.area("wine_estate", "vineyard", 1, (0.19, 0.625), "Fang\\Wine Estate", "方家酒庄",
           closed=[["event_c1_brief:0"]], names=(["wine estate"], ["酒庄"]))
    s.area("food_factory", "yard", 2, (0.275, 0.20), "Food\\Factory", "食品厂",
           closed=[["event_c2_brief:0"]], names=(["factory"], ["工厂"]))
    s.area("town_daily", "newsroom", 3, (0.4875, 0.75), "Town\\Daily", "小城日报",
           closed=[["event_c3_brief:0"]])
    s.area("agora", "market", 4, (0.6375, 0.45), "Market", "集市",
           closed=[["event_c2_ledger:0"]])
    s.area("new_district", "plaza", 5, (0.875, 0.50), "New\\District", "新区",
           closed=[["event_c3_ring:0"], ["event_c3_negative:0"]])
    s.area("old_district", "alley", 6, (0.65, 0.10), "Old\\District", "老城区",
           closed=[["event_c3_tea_hint:0"]])
    s.area("wharf", "quay", 7, (0.54, 0.30), "Old\\Wharf", "老码头",
           closed=[["event_c4_brief:0"]], names=(["wharf"], ["码头"]))

    # police_station ---------------------------------------------------------------------------
    street = s.place("police_station", "street", code=0, length=2.5, inside=False, stream=2,
                     names=(["street"], ["街上"]))
    street.door(0.923, "office:0.45")

    office = s.place("police_station", "office", code=2, length=1.5, inside=True,
                     names=(["office"], ["办公室"]))
    office.door(0.145, "street:0.75")

    # wine_estate: the cellar gate, and the back stairs between the two far ends ----------------
    vineyard = s.place("wine_estate", "vineyard", code=0, length=2.0, inside=False, stream=1,
                       margin_right="cellar:1.2", names=(["vineyard"], ["葡萄园"]))
    vineyard.door(1.44, "cellar:0.45")

    cellar = s.place("wine_estate", "cellar", code=1, length=1.5, inside=True, edge=False,
                     margin_right="vineyard:1.8", names=(["cellar"], ["酒窖"]))
    cellar.door(0.14, "vineyard:1.25")

    # food_factory -------------------------------------------------------------------------------
    yard = s.place("food_factory", "yard", code=0, length=2.0, inside=False, stream=1,
                   names=(["yard"], ["厂院", "院子"]))
    yard.door(0.9, "workshop:0.45", conds=["event_c2_yard:1"])

    workshop = s.place("food_factory", "workshop", code=1, length=1.5, inside=True,
                       names=(["workshop"], ["车间"]))
    workshop.door(0.131, "yard:0.7")

    # the rest of the town -----------------------------------------------------------------------
    newsroom = s.place("town_daily", "newsroom", code=0, length=1.5, inside=True,
                       names=(["newsroom"], ["编辑部"]))

    market = s.place("agora", "market", code=0, length=2.5, inside=False, stream=2)

    plaza = s.place("new_district", "plaza", code=0, length=2.0, inside=False, stream=1,
                    names=(["plaza"], ["广场"]))

    alley = s.place("old_district", "alley", code=0, length=2.0, inside=False, stream=1,
                    names=(["alley"], ["巷子"]))
    alley.door(1.199, "teahouse:0.45")

    teahouse = s.place("old_district", "teahouse", code=1, length=1.2, inside=True,
                       names=(["teahouse"], ["茶馆"]))
    teahouse.door(0.13, "alley:0.95")

    # wharf: the quay where the barge ties up, and the salt shed that opens only at night ---------
    quay = s.place("wharf", "quay", code=0, length=2.0, inside=False, stream=1,
                   names=(["quay"], ["码头边"]))
    quay.door(0.45, "shed:0.3", conds=["event_c4_night:1"])

    shed = s.place("wharf", "shed", code=1, length=1.2, inside=True,
                   names=(["salt shed", "shed"], ["盐仓"]))
    shed.door(0.11, "quay:0.45")

    for area in s.areas.values():
        for place in area["scenes"].values():
            layout.dress(place)
