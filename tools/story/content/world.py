"""The town: areas on the map, their locations, doors, scenery and the times they open.

Scene codes ("basic" "area"): the scene entered from the map is 0 in every area (the map stores 0);
the office is 2, as the case end and the ending store it. Area codes ("event" "scene_code") follow the
map's fixed table: police_station 0, wine_estate 1, food_factory 2, town_daily 3, agora 4,
new_district 5, old_district 6.
"""

from content import layout

AREA_CODE = {"police_station": 0, "wine_estate": 1, "food_factory": 2, "town_daily": 3,
             "agora": 4, "new_district": 5, "old_district": 6}


def at(area, scene_code):
    """Conditions that single out one location (area code and scene code)."""
    return [f"event_scene_code:{AREA_CODE[area]}", f"basic_area:{scene_code}"]


def build(s):
    # Map: police_station is "Main Street", always open; the rest open as the cases need them.
    s.area("police_station", "street", 0, (0.50, 0.42), "Main\\Street", "主街")
    s.area("wine_estate", "vineyard", 1, (0.18, 0.70), "Fang\\Wine Estate", "方家酒庄",
           closed=[["event_c1_brief:0"]])
    s.area("food_factory", "yard", 2, (0.82, 0.66), "Food\\Factory", "食品厂",
           closed=[["event_c2_brief:0"]])
    s.area("town_daily", "newsroom", 3, (0.62, 0.24), "Town\\Daily", "小城日报",
           closed=[["event_c3_brief:0"]])
    s.area("agora", "market", 4, (0.34, 0.30), "Market", "集市",
           closed=[["event_c2_ledger:0"]])
    s.area("new_district", "plaza", 5, (0.86, 0.30), "New\\District", "新区",
           closed=[["event_c3_ring:0"], ["event_c3_negative:0"]])
    s.area("old_district", "alley", 6, (0.14, 0.28), "Old\\District", "老城区",
           closed=[["event_c3_pass:0"]])

    # police_station ---------------------------------------------------------------------------
    street = s.place("police_station", "street", code=0, length=2.5, inside=False, stream=2)
    street.door(0.7, "office:0.4")

    office = s.place("police_station", "office", code=2, length=1.5, inside=True)
    office.door(0.25, "street:0.7")

    # wine_estate: the path at the vineyard's far end leads down to the cellar, and back --------
    vineyard = s.place("wine_estate", "vineyard", code=0, length=2.0, inside=False, stream=1,
                       margin_right="cellar:0.25")

    cellar = s.place("wine_estate", "cellar", code=1, length=1.5, inside=True, edge=False,
                     margin_left="vineyard:1.8")

    # food_factory -------------------------------------------------------------------------------
    yard = s.place("food_factory", "yard", code=0, length=2.0, inside=False, stream=1)
    yard.door(1.5, "workshop:0.4", conds=["event_c2_yard:1"])

    workshop = s.place("food_factory", "workshop", code=1, length=1.5, inside=True)
    workshop.door(0.25, "yard:1.5")

    # the rest of the town -----------------------------------------------------------------------
    newsroom = s.place("town_daily", "newsroom", code=0, length=1.5, inside=True)

    market = s.place("agora", "market", code=0, length=2.5, inside=False, stream=2)

    plaza = s.place("new_district", "plaza", code=0, length=2.0, inside=False, stream=1)

    alley = s.place("old_district", "alley", code=0, length=2.0, inside=False, stream=1)
    alley.door(1.3, "teahouse:0.45")

    teahouse = s.place("old_district", "teahouse", code=1, length=1.2, inside=True)
    teahouse.door(0.3, "alley:1.3")

    for area in s.areas.values():
        for place in area["scenes"].values():
            layout.dress(place)
