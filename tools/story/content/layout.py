"""Scenery of each location: which pictures stand where.

The pictures come from the art under art/locations/<area>_<scene>.md; x is the left edge as a
fraction of the screen width, y the depth on the floor as a fraction of the screen height (0 = the
back wall), scale the picture's height as a fraction of the screen height. Layer: drawing order
(edit_layer; 2 and below behind the people, 6 in front of everyone).
"""

# (picture, x, y, scale, edit_layer or None)
SCENERY = {
    "police_station/street": [("back", 0.0, 0.0, 0.72, None)],
    "police_station/office": [("back", 0.0, 0.0, 0.72, None)],
    "wine_estate/vineyard": [("back", 0.0, 0.0, 0.72, None)],
    "wine_estate/cellar": [("back", 0.0, 0.0, 0.72, None)],
    "food_factory/yard": [("back", 0.0, 0.0, 0.72, None)],
    "food_factory/workshop": [("back", 0.0, 0.0, 0.72, None)],
    "town_daily/newsroom": [("back", 0.0, 0.0, 0.72, None)],
    "agora/market": [("back", 0.0, 0.0, 0.72, None)],
    "new_district/plaza": [("back", 0.0, 0.0, 0.72, None)],
    "old_district/alley": [("back", 0.0, 0.0, 0.72, None)],
    "old_district/teahouse": [("back", 0.0, 0.0, 0.72, None)],
}


def dress(place):
    for name, x, y, scale, layer in SCENERY[f"{place.area}/{place.scene}"]:
        place.picture(name, x, y, scale, layer=layer)
    # Every door gets its picture, centred on the door's reach.
    for d in place.channel:
        place.picture("door", d["pos"] - 0.1, 0.0, 0.46, layer=None)
