"""Scenery of each location: which pictures stand where.

Taken from the art notes in art/locations/<area>_<scene>.md: x is the left edge as a fraction of
the screen width, y the depth on the floor as a fraction of the screen height (0 = against the
backdrop), scale the picture's height as a fraction of the screen height, layer the drawing order
(edit_layer: none = behind the people, 6 = in front of everyone, 1 = on the backdrop). Pieces of
the same layer are drawn in list order. Clues drawn for a case are listed here too; the case shows
them only while it needs them (Place.show_when).
"""

# (picture, x, y, scale, edit_layer, flip)
SCENERY = {
    "agora/market": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("stall_veg", 0.249, 0.02, 0.58, None, False),  # vegetable stall (Auntie Zhou's)
        ("stall_fish", 0.999, 0.02, 0.58, None, False),  # fish stall
        ("stall_bread", 1.899, 0.02, 0.58, None, False),  # bread stall (Ma Li's bakery stand)
        ("fountain", 1.471, 0.0, 0.38, None, False),  # the market fountain
        ("crates", 0.769, 0.13, 0.24, 6, False),  # crates (in front of the hero)
        ("lamp", 0.045, 0.02, 0.66, None, False),  # street lamp
        ("lamp", 2.345, 0.02, 0.66, None, False),  # street lamp
    ],
    "food_factory/workshop": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.041, 0.0, 0.58, None, False),  # metal door out to the yard
        ("machine", 0.366, 0.01, 0.5, None, False),  # dough mixer
        ("fusebox", 0.938, 0.0, 0.44, None, False),  # fuse box with a scorch mark (the burnt fuse's place)
        ("sacks", 1.134, 0.03, 0.22, None, False),  # flour sacks
        ("crates", 0.739, 0.12, 0.26, 6, False),  # crates (in front of the hero)
        ("ledger", 0.739, 0.12, 0.26, 6, False),  # the stock ledger on top of the crates (case 2)
    ],
    "food_factory/yard": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.72, 0.0, 0.58, None, False),  # the hall's wide sliding gate
        ("crates", 0.233, 0.02, 0.3, None, False),  # stacked crates
        ("sacks", 1.284, 0.02, 0.22, None, False),  # flour sacks
        ("truck", 1.475, 0.02, 0.44, None, False),  # delivery van
        ("lamp", 1.193, 0.0, 0.66, None, False),  # yard lamp
        ("soot", -0.35, 0.0, 0.75, 1, False),  # soot over the storehouse wing (case 2)
    ],
    "new_district/plaza": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("fence", 0.827, 0.0, 0.5, None, False),  # hoarding round the building site
        ("board", 0.666, 0.01, 0.44, None, False),  # board with the new district's plan
        ("bench", 0.296, 0.01, 0.2, None, False),  # stone bench
        ("tree", 0.073, 0.0, 0.66, None, False),  # young tree in a planter
        ("tree", 1.723, 0.0, 0.66, None, False),  # young tree in a planter
        ("lamp", 1.495, 0.02, 0.66, None, False),  # lamp
    ],
    "old_district/alley": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 1.073, 0.0, 0.56, None, False),  # the teahouse's double door
        ("lantern", 0.339, 0.02, 0.66, None, False),  # post with a red lantern
        ("lantern", 1.539, 0.02, 0.66, None, True),  # post with a red lantern
        ("well", 0.675, 0.02, 0.36, None, False),  # old well
        ("plant", 1.34, 0.02, 0.26, None, False),  # potted plant
    ],
    "old_district/teahouse": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.029, 0.0, 0.58, None, False),  # door out to the alley
        ("counter", 0.586, 0.01, 0.34, None, False),  # tea counter with kettle, cups and tins (Master Lu's)
        ("table", 0.283, 0.05, 0.26, None, False),  # tea table with stools
    ],
    "police_station/office": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.063, 0.0, 0.58, None, False),  # office door with a glass pane
        ("desk", 0.699, 0.03, 0.34, None, False),  # the hero's desk with lamp, files and typewriter
        ("cabinet", 1.251, 0.0, 0.4, None, False),  # filing cabinet
        ("coatrack", 0.31, 0.01, 0.48, None, False),  # coat rack with a coat and a hat
        ("plant", 1.37, 0.12, 0.3, 6, False),  # potted plant (in front of the hero)
    ],
    "police_station/street": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.826, 0.0, 0.56, None, False),  # double door of the police station
        ("lamp", 0.245, 0.02, 0.66, None, False),  # street lamp
        ("lamp", 1.445, 0.02, 0.66, None, False),  # street lamp
        ("lamp", 2.195, 0.02, 0.66, None, False),  # street lamp
        ("bench", 1.596, 0.01, 0.2, None, False),  # park bench
        ("mailbox", 0.539, 0.02, 0.27, None, False),  # green post box
        ("tree", 1.976, 0.0, 0.78, None, False),  # autumn plane tree
    ],
    "town_daily/newsroom": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 1.343, 0.0, 0.58, None, False),  # door to the stairs
        ("desk", 0.129, 0.03, 0.34, None, False),  # editor's desk
        ("desk", 0.829, 0.03, 0.34, None, True),  # editor's desk
        ("drawer_open", 0.829, 0.03, 0.34, None, True),  # its drawer forced open (case 3)
        ("press", 0.413, 0.0, 0.5, None, False),  # printing press
        ("papers", 1.168, 0.06, 0.2, None, False),  # bundles of newspapers
        ("window_forced", 0.8331, 0.0, 0.6383, 1, False),  # the window forced, a pass in its sill (case 3)
    ],
    "wine_estate/cellar": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.039, 0.0, 0.58, None, False),  # arched door up the stairs
        ("casks", 0.353, 0.0, 0.42, None, False),  # casks lying on racks
        ("casks", 0.833, 0.0, 0.42, None, True),  # casks lying on racks
        ("cask", 1.238, 0.05, 0.26, None, False),  # a single standing cask
        ("table", 1.033, 0.04, 0.26, None, False),  # tasting table
        ("label", 0.52, 0.03, 0.035, None, False),  # a wine label dropped by the casks (case 1)
    ],
    "wine_estate/vineyard": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 1.319, 0.0, 0.54, None, False),  # arched cellar gate
        ("vines", -0.04, 0.0, 0.3, None, False),  # a row of vines on posts
        ("vines", 0.53, 0.0, 0.3, None, True),  # a row of vines on posts
        ("casks", 1.073, 0.01, 0.38, None, False),  # three casks on a rack
        ("cart", 1.664, 0.02, 0.28, None, False),  # a grape cart
        ("lamp", 1.588, 0.0, 0.66, None, False),  # lamp post by the gate
        ("key", 1.485, 0.04, 0.05, None, False),  # the copied key glinting in a rut (case 1)
    ],
    "wharf/quay": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.33, 0.0, 0.56, None, False),  # the salt shed's door, padlocked (case 4, by day)
        ("door_open", 0.33, 0.0, 0.56, None, False),  # the salt shed's door thrown open (case 4)
        ("bench", 0.68, 0.01, 0.2, None, False),  # bench facing the river
        ("lamp", 1.7, 0.02, 0.66, None, False),  # quay lamp
        ("bollard", 1.45, 0.03, 0.1, None, False),  # iron bollard
        ("bollard", 1.88, 0.03, 0.1, None, False),  # iron bollard
        ("rope", 1.6, 0.05, 0.07, None, False),  # a coil of rope
        ("barrels", 1.24, 0.05, 0.2, None, False),  # two barrels chalked as vinegar (case 4)
        ("lantern_lit", 1.4547, 0.0, 0.75, None, False),  # the mast lantern lit (case 4)
    ],
    "wharf/shed": [
        ("back", -0.35, 0.0, 0.75, 1, False),  # backdrop, list it first
        ("door", 0.03, 0.0, 0.58, None, False),  # door out to the quay
        ("casks", 0.22, 0.0, 0.4, None, False),  # barrels on a rack
        ("stove", 0.52, 0.02, 0.4, None, False),  # iron stove, hobnailed boots drying beside it
        ("table", 0.76, 0.04, 0.3, None, False),  # table with a glue pot and a stack of new labels
    ],
}


def dress(place):
    for name, x, y, scale, layer, flip in SCENERY[f"{place.area}/{place.scene}"]:
        place.picture(name, x, y, scale, layer=layer, flip=flip)
