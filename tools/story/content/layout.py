"""Scenery of each location: which pictures stand where.

Taken from the art notes in art/locations/<area>_<scene>.md: x is the left edge as a fraction of
the screen width, y the depth on the floor as a fraction of the screen height (0 = against the
backdrop), scale the picture's height as a fraction of the screen height, layer the drawing order
(edit_layer: none = behind the people, 6 = in front of everyone).
"""

# (picture, x, y, scale, edit_layer, flip)
SCENERY = {
    "agora/market": [
        ("back", 0.0, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("stall_veg", 0.3, 0.02, 0.44, None, False),  # vegetable stall (Auntie Zhou's)
        ("stall_fish", 1.05, 0.02, 0.44, None, False),  # fish stall
        ("stall_bread", 1.95, 0.02, 0.44, None, False),  # bread stall (Ma Li's bakery stand)
        ("fountain", 1.5, 0.0, 0.3, None, False),  # the market fountain
        ("crates", 0.78, 0.13, 0.2, 6, False),  # crates (in front of the hero)
        ("lamp", 0.05, 0.02, 0.62, None, False),  # street lamp
        ("lamp", 2.35, 0.02, 0.62, None, False),  # street lamp
    ],
    "food_factory/workshop": [
        ("back", 0.0, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.06, 0.0, 0.46, None, False),  # metal door out to the yard
        ("machine", 0.4, 0.01, 0.4, None, False),  # dough mixer
        ("fusebox", 0.95, 0.0, 0.36, None, False),  # fuse box with a scorch mark (the burnt fuse's place)
        ("sacks", 1.15, 0.03, 0.18, None, False),  # flour sacks
        ("crates", 0.75, 0.12, 0.22, 6, False),  # crates (in front of the hero)
    ],
    "food_factory/yard": [
        ("back", 0.0, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.74, 0.0, 0.5, None, False),  # the hall's wide sliding gate
        ("crates", 0.25, 0.02, 0.24, None, False),  # stacked crates
        ("sacks", 1.3, 0.02, 0.18, None, False),  # flour sacks
        ("truck", 1.55, 0.02, 0.3, None, False),  # delivery van
        ("lamp", 1.2, 0.0, 0.6, None, False),  # yard lamp
    ],
    "new_district/plaza": [
        ("back", 0.0, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("fence", 1.05, 0.0, 0.28, None, False),  # hoarding round the building site
        ("board", 0.7, 0.01, 0.34, None, False),  # board with the new district's plan
        ("bench", 0.35, 0.01, 0.12, None, False),  # stone bench
        ("tree", 0.1, 0.0, 0.5, None, False),  # young tree in a planter
        ("tree", 1.75, 0.0, 0.5, None, False),  # young tree in a planter
        ("lamp", 1.5, 0.02, 0.62, None, False),  # lamp
    ],
    "old_district/alley": [
        ("back", 0.0, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 1.1, 0.0, 0.44, None, False),  # the teahouse's double door
        ("lantern", 0.35, 0.02, 0.56, None, False),  # post with a red lantern
        ("lantern", 1.55, 0.02, 0.56, None, True),  # post with a red lantern
        ("well", 0.7, 0.02, 0.26, None, False),  # old well
        ("plant", 1.35, 0.02, 0.2, None, False),  # potted plant
    ],
    "old_district/teahouse": [
        ("back", 0.0, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.05, 0.0, 0.46, None, False),  # door out to the alley
        ("counter", 0.62, 0.01, 0.28, None, False),  # tea counter with kettle, cups and tins (Master Lu's)
        ("table", 0.3, 0.05, 0.22, None, False),  # tea table with stools
    ],
    "police_station/office": [
        ("back", 0.0, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.08, 0.0, 0.46, None, False),  # office door with a glass pane
        ("desk", 0.72, 0.03, 0.3, None, False),  # the hero's desk with lamp, files and typewriter
        ("cabinet", 1.26, 0.0, 0.34, None, False),  # filing cabinet
        ("coatrack", 0.32, 0.01, 0.4, None, False),  # coat rack with a coat and a hat
        ("plant", 1.38, 0.12, 0.24, 6, False),  # potted plant (in front of the hero)
    ],
    "police_station/street": [
        ("back", 0.0, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.85, 0.0, 0.42, None, False),  # double door of the police station
        ("lamp", 0.25, 0.02, 0.62, None, False),  # street lamp
        ("lamp", 1.45, 0.02, 0.62, None, False),  # street lamp
        ("lamp", 2.2, 0.02, 0.62, None, False),  # street lamp
        ("bench", 1.65, 0.01, 0.12, None, False),  # park bench
        ("mailbox", 0.55, 0.02, 0.2, None, False),  # green post box
        ("tree", 2.0, 0.0, 0.66, None, False),  # autumn plane tree
    ],
    "town_daily/newsroom": [
        ("back", 0.0, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 1.36, 0.0, 0.46, None, False),  # door to the stairs
        ("desk", 0.15, 0.03, 0.3, None, False),  # editor's desk
        ("desk", 0.85, 0.03, 0.3, None, True),  # editor's desk
        ("press", 0.45, 0.0, 0.4, None, False),  # printing press
        ("papers", 1.18, 0.06, 0.16, None, False),  # bundles of newspapers
    ],
    "wine_estate/cellar": [
        ("back", 0.0, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.06, 0.0, 0.46, None, False),  # arched door up the stairs
        ("casks", 0.38, 0.0, 0.34, None, False),  # casks lying on racks
        ("casks", 0.86, 0.0, 0.34, None, True),  # casks lying on racks
        ("cask", 1.25, 0.05, 0.2, None, False),  # a single standing cask
        ("table", 1.05, 0.04, 0.22, None, False),  # tasting table
    ],
    "wine_estate/vineyard": [
        ("back", 0.0, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 1.35, 0.0, 0.4, None, False),  # arched cellar gate
        ("vines", 0.05, 0.0, 0.22, None, False),  # a row of vines on posts
        ("vines", 0.62, 0.0, 0.22, None, True),  # a row of vines on posts
        ("casks", 1.1, 0.01, 0.3, None, False),  # three casks on a rack
        ("cart", 1.7, 0.02, 0.2, None, False),  # a grape cart
        ("lamp", 1.6, 0.0, 0.56, None, False),  # lamp post by the gate
    ],
}


def dress(place):
    for name, x, y, scale, layer, flip in SCENERY[f"{place.area}/{place.scene}"]:
        place.picture(name, x, y, scale, layer=layer, flip=flip)
