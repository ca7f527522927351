#!/usr/bin/env python3
"""Writes the chapter-1 slice levels: the scenes content/Scenes/Level-1-1.json
and Level-1-2.json (static geometry, colliders, navigation marks, mood) and
their item lists content/Resources/Level-1-1.json and Level-1-2.json (start
and end points). Lists are written plainly; run `leveltool fmt` on them
afterwards for the canonical form.

Geometry is made of boxes given by their bounds (x0, x1, y0, y1, z0, z1) so
the layouts below read like a floor plan. Floors have their top at y = 0.

    python3 tools/contentgen/levels.py [CONTENT_DIR]
"""
import os

from common import content_root, write_json

FLOOR_TEX = "Textures/Level/FloorTiles"
WALL_TEX = "Textures/Level/WallPlaster"

# Chapter 1: dusk blue. Floors paper-toned and lighter than the walls.
DUSK = {
    "floor": [0.8, 0.77, 0.72],
    "floor2": [0.72, 0.72, 0.74],
    "wall": [0.47, 0.53, 0.64],
    "wallDark": [0.36, 0.41, 0.52],
    "wood": [0.58, 0.52, 0.48],
    "woodDark": [0.42, 0.38, 0.38],
    "cloth": [0.5, 0.47, 0.55],
    "paper": [0.86, 0.84, 0.78],
    "window": [0.66, 0.72, 0.88, 1],
    "fog": [0.3, 0.36, 0.5],
    "ground": [0.27, 0.31, 0.42],
    "ambient": [0.44, 0.48, 0.6],
}


def r3(v):
    v = round(v, 3)
    return 0 if v == 0 else (int(v) if v == int(v) else v)


def material(color, tex=None, tile=None, shader="Diffuse"):
    m = {"shader": shader, "_Color": color}
    if tex:
        m["_MainTex"] = tex
        m["_MainTex_ST"] = [r3(tile[0]), r3(tile[1]), 0, 0]
    return m


def box(name, b, color, tex=None, tex_unit=4.0, collider=True, rot=None, shader="Diffuse", shadows=True):
    """A cube filling the bounds b = (x0, x1, y0, y1, z0, z1)."""
    x0, x1, y0, y1, z0, z1 = b
    size = (x1 - x0, y1 - y0, z1 - z0)
    centre = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
    tile = None
    if tex:
        # Each cube face carries one 0..1 square: floors tile their top face,
        # walls their long side face, one texture repeat per tex_unit.
        if size[1] < 1:
            tile = (size[0] / tex_unit, size[2] / tex_unit)
        else:
            tile = (max(size[0], size[2]) / tex_unit, size[1] / tex_unit)
    n = {"name": name, "position": [r3(c) for c in centre], "scale": [r3(s) for s in size],
         "components": [{"type": "engine.MeshFilter", "mesh": "Cube"},
                        {"type": "engine.MeshRenderer", "materials": material(color, tex, tile, shader)}]}
    if not shadows:
        n["components"][1]["castShadows"] = False
    if rot:
        n["rotation"] = rot
    if collider:
        n["components"].append({"type": "engine.BoxCollider"})
    return n


def quad(name, pos, rot, scale, color, shader="Unlit/Color"):
    return {"name": name, "position": pos, "rotation": rot, "scale": scale,
            "components": [{"type": "engine.MeshFilter", "mesh": "Quad"},
                           {"type": "engine.MeshRenderer", "castShadows": False,
                            "materials": {"shader": shader, "_Color": color}}]}


def group(name, children, walkable=None):
    g = {"name": name, "children": children}
    if walkable is not None:
        g["components"] = [{"type": "engine.NavMeshStatic", "walkable": walkable}]
    return g


def mood(fog_start, fog_end):
    return {"name": "LevelMood", "components": [{
        "type": "engine.SceneRenderSettings", "ambientLight": DUSK["ambient"], "fog": True,
        "fogMode": "Linear", "fogColor": DUSK["fog"], "fogStartDistance": fog_start,
        "fogEndDistance": fog_end}]}


def wall_x(name, x0, z0, z1, h, t=0.4, dark=False):
    """A wall along z whose inner face is x0 (t thick towards +x)."""
    return box(name, (x0, x0 + t, 0, h, z0, z1), DUSK["wallDark" if dark else "wall"], WALL_TEX, 2.0)


def wall_z(name, z0, x0, x1, h, t=0.4, dark=False):
    return box(name, (x0, x1, 0, h, z0, z0 + t), DUSK["wallDark" if dark else "wall"], WALL_TEX, 2.0)


# ------------------------------------------------------------ Level-1-1 ----
# Overlook. Start room A (x -6..6, z -6..6) -> corridor 1 east (x 6.4..16,
# z -1.5..1.5) -> room B (x 16.4..28, z -5..9) -> corridor 2 north
# (x 20.5..23.5, z 9.4..30), open at its far end onto a porch where the exit
# walk continues.
H1 = 1.3  # wall height: low enough for the 45-degree camera to see over


def level_1_1():
    floors = [
        box("Floor_RoomA", (-6.4, 6.4, -0.5, 0, -6.4, 6.4), DUSK["floor"], FLOOR_TEX),
        box("Floor_Corridor1", (6.4, 16, -0.5, 0, -1.9, 1.9), DUSK["floor2"], FLOOR_TEX),
        box("Floor_RoomB", (16, 28.4, -0.5, 0, -5.4, 9.4), DUSK["floor"], FLOOR_TEX),
        box("Floor_Corridor2", (20.1, 23.9, -0.5, 0, 9.4, 30), DUSK["floor2"], FLOOR_TEX),
        box("Floor_Porch", (18, 26, -0.5, 0, 30, 46), DUSK["floor2"], FLOOR_TEX),
    ]
    walls = [
        # Room A
        wall_x("Wall_A_West", -6.4, -6.4, 6.4, H1),
        wall_z("Wall_A_South", -6.4, -6.0, 6.0, H1),
        wall_z("Wall_A_North", 6.0, -6.0, 6.0, H1),
        wall_x("Wall_A_East_S", 6.0, -6.4, -1.5, H1),
        wall_x("Wall_A_East_N", 6.0, 1.5, 6.4, H1),
        # Corridor 1
        wall_z("Wall_C1_South", -1.9, 6.4, 16.0, H1, dark=True),
        wall_z("Wall_C1_North", 1.5, 6.4, 16.0, H1, dark=True),
        # Room B
        wall_x("Wall_B_West_S", 16.0, -5.4, -1.5, H1),
        wall_x("Wall_B_West_N", 16.0, 1.5, 9.4, H1),
        wall_x("Wall_B_East", 28.0, -5.4, 9.4, H1),
        wall_z("Wall_B_South", -5.4, 16.4, 28.0, H1),
        wall_z("Wall_B_North_W", 9.0, 16.4, 20.5, H1),
        wall_z("Wall_B_North_E", 9.0, 23.5, 28.0, H1),
        # Corridor 2
        wall_x("Wall_C2_West", 20.1, 9.4, 30.0, H1, dark=True),
        wall_x("Wall_C2_East", 23.5, 9.4, 30.0, H1, dark=True),
    ]
    props = [
        # Room A: a bench, a low shelf on the north wall, crates in the south-east corner.
        box("Bench", (-4.2, -1.8, 0, 0.45, 3.2, 4.0), DUSK["wood"]),
        box("Shelf", (0.5, 3.5, 0, 1.0, 5.3, 6.0), DUSK["woodDark"]),
        box("Crate_A1", (3.4, 4.4, 0, 1.0, -5.0, -4.0), DUSK["wood"]),
        box("Crate_A2", (4.6, 5.4, 0, 0.8, -5.6, -4.8), DUSK["wood"], rot=[0, 0, 0]),
        box("Crate_A3", (3.55, 4.25, 1.0, 1.6, -4.85, -4.15), DUSK["woodDark"]),
        # Room B: two pillars and a stack of crates, all clear of the walking line.
        box("Pillar_B1", (18.6, 19.4, 0, 2.2, -3.4, -2.6), DUSK["wallDark"], WALL_TEX, 2.0),
        box("Pillar_B2", (25.1, 25.9, 0, 2.2, -3.4, -2.6), DUSK["wallDark"], WALL_TEX, 2.0),
        box("Pillar_B3", (25.1, 25.9, 0, 2.2, 4.6, 5.4), DUSK["wallDark"], WALL_TEX, 2.0),
        box("Crate_B1", (17.0, 18.2, 0, 1.2, 6.8, 8.6), DUSK["wood"]),
        box("Crate_B2", (18.3, 19.3, 0, 0.9, 7.6, 8.6), DUSK["woodDark"]),
        box("Table_B", (26.0, 27.4, 0, 0.7, -1.0, 1.6), DUSK["wood"]),
    ]
    decor = [
        box("Rug_A", (-4.5, 1.5, 0, 0.01, -2.2, 2.2), DUSK["cloth"], collider=False, shadows=False),
        box("Rug_B", (19.5, 24.5, 0, 0.01, -2.0, 3.0), DUSK["cloth"], collider=False, shadows=False),
        box("Paper_1", (-0.6, 0.0, 0.011, 0.015, 4.4, 4.8), DUSK["paper"], collider=False, shadows=False,
            rot=[0, 20, 0]),
        box("Paper_2", (23.0, 23.5, 0.011, 0.015, 6.0, 6.4), DUSK["paper"], collider=False, shadows=False,
            rot=[0, -15, 0]),
    ]
    backdrop = [
        # Far below the rooms, in the fog colour: whatever the camera's
        # background, the view fades to the chapter's dusk.
        box("Backdrop", (-60, 90, -4.0, -3.9, -60, 90), DUSK["fog"], collider=False, shadows=False,
            shader="Unlit/Color"),
    ]
    geometry = group("StaticGeometry", [
        group("Floors", floors),
        group("Walls", walls, walkable=False),
        group("Props", props, walkable=False),
        group("Decor", decor),
    ], walkable=True)
    return {"name": "Level-1-1", "roots": [mood(20, 46), geometry, group("Ambient", ambient_1_1()),
                                           group("Backdrop", backdrop)]}


def ambient_1_1():
    # A rain puddle in room A whose ripples drift (the water scroller), and
    # dust motes that wink in and out over room B (the square spawner; the
    # mote template is an inactive child, billboarded towards the camera).
    puddle = quad("Puddle", [-3.2, 0.012, -3.6], [90, 0, 0], [2.4, 1.6, 1], [0.36, 0.42, 0.52, 0.7],
                  shader="Custom/Water")
    puddle["components"].append({"type": "orvane.indiegame.Art_WaterBaseUVControl",
                                 "xOffsetSpeed": 0.03, "yOffsetSpeed": 0.02,
                                 "xOffsetSpeed_Texture0": -0.02, "yOffsetSpeed_Texture0": 0.03,
                                 "NormalMap_xOffsetSpeed": 0.05, "NormalMap_yOffsetSpeed": 0.04,
                                 "NormalMap_xOffsetSpeed_Texture0": -0.04, "NormalMap_yOffsetSpeed_Texture0": 0.05})
    # The spawner sets each copy's scale, so the mote's size is its child's.
    glow = quad("Glow", [0, 0, 0], [0, 0, 0], [0.2, 0.2, 1], [1, 1, 1, 1], shader="Particles/Additive")
    glow["components"][1]["materials"] = {"shader": "Particles/Additive", "_TintColor": [0.3, 0.27, 0.18, 0.3]}
    mote = {"name": "Mote", "active": False, "components": [{"type": "orvane.indiegame.Art_LookCamera"}],
            "children": [glow]}
    motes = {"name": "DustMotes", "position": [22, 1.1, 2],
             "components": [{"type": "orvane.indiegame.Art_SquareEffectSpawn", "range": [-5, -6, 10, 12],
                             "effect": {"ref": "Ambient/DustMotes/Mote"}, "maxCount": 8, "minTime": 1.5,
                             "maxTime": 4, "animSpeed": 1, "scale": 1}],
             "children": [mote]}
    return [puddle, motes]


def items_1_1():
    return [
        {"type": "StartPoint", "displayName": "Start", "position": vec(-3, 0, 0), "rotation": vec(0, 90, 0),
         "scale": vec(1, 1, 1), "simpleData": "1", "parameters": []},
        {"type": "EndPoint", "displayName": "Exit", "position": vec(22, 0, 20), "rotation": vec(0, 270, 0),
         "scale": vec(1, 1, 1), "parameters": [end_trigger()]},
    ]


# ------------------------------------------------------------ Level-1-2 ----
# Horizontal (side view from +x, the camera 4.43 to the girl's +x). The girl
# runs along x = 0 towards +z through three rooms cut open on the camera's
# side: a back wall at x -5, a ceiling at y 4.6, partitions at z 12 and z 28
# whose doorways (x -1.2..1.5, up to y 2.2) span the walking line. Nothing
# stands between the walking line and the camera.
H2 = 4.6


def level_1_2():
    floors = [
        box("Floor", (-5.0, 2.5, -0.3, 0, -10.4, 52.4), DUSK["floor"], FLOOR_TEX),
        # What the side view shows below the floor: the building's footing.
        box("Footing", (-5.0, 2.4, -6.0, -0.3, -10.4, 52.4), DUSK["ground"]),
    ]
    walls = [
        box("BackWall", (-5.0, -4.6, 0, H2, -10.4, 52.4), DUSK["wall"], WALL_TEX, 2.3),
        box("Ceiling", (-5.0, 1.2, H2, H2 + 0.6, -10.4, 52.4), DUSK["wallDark"], collider=True),
        box("EndWall_Start", (-5.0, 2.5, 0, H2, -10.4, -10.0), DUSK["wallDark"], WALL_TEX, 2.3),
        box("EndWall_Far", (-5.0, 2.5, 0, H2, 52.0, 52.4), DUSK["wallDark"], WALL_TEX, 2.3),
    ]
    for i, z in enumerate((12.0, 28.0), 1):
        walls.append(box("Partition%d" % i, (-4.6, -1.2, 0, H2, z, z + 0.4), DUSK["wallDark"], WALL_TEX, 2.3))
        walls.append(box("Lintel%d" % i, (-1.2, 1.5, 2.2, H2, z, z + 0.4), DUSK["wallDark"], collider=True))
    props = [
        # Room 1: a bed and a small table against the back wall.
        box("Bed", (-4.6, -2.6, 0, 0.55, 2.0, 5.6), DUSK["cloth"]),
        box("Bed_Head", (-4.6, -2.6, 0, 1.1, 5.6, 5.9), DUSK["woodDark"]),
        box("Table_R1", (-4.6, -3.4, 0, 0.8, 7.0, 8.2), DUSK["wood"]),
        # Room 2: tall shelves.
        box("Shelf_R2a", (-4.6, -3.8, 0, 2.6, 15.0, 17.4), DUSK["woodDark"]),
        box("Shelf_R2b", (-4.6, -3.8, 0, 1.6, 20.0, 22.0), DUSK["wood"]),
        # Room 3: crates by the back wall.
        box("Crate_R3a", (-4.6, -3.4, 0, 1.2, 32.0, 33.2), DUSK["wood"]),
        box("Crate_R3b", (-4.6, -3.6, 0, 1.0, 33.4, 34.4), DUSK["woodDark"]),
        box("Crate_R3c", (-4.5, -3.5, 1.2, 2.0, 32.2, 33.0), DUSK["wood"]),
    ]
    windows = []
    for i, z in enumerate((-4.0, 4.0, 20.0, 38.0, 46.0), 1):
        windows.append(quad("Window%d" % i, [-4.58, 2.6, z], [0, -90, 0], [2.0, 1.4, 1], DUSK["window"]))
        windows.append(box("Sill%d" % i, (-4.6, -4.4, 1.82, 1.9, z - 1.15, z + 1.15), DUSK["paper"], collider=False))
    lamps = []
    for i, z in enumerate((0.0, 20.0, 40.0), 1):
        lamps.append(box("LampCord%d" % i, (-0.03, 0.03, 3.5, H2, z - 0.03, z + 0.03), DUSK["woodDark"],
                         collider=False, shadows=False))
        lamps.append({"name": "LampShade%d" % i, "position": [0, 3.45, z], "scale": [0.7, 0.25, 0.7],
                      "components": [{"type": "engine.MeshFilter", "mesh": "Sphere"},
                                     {"type": "engine.MeshRenderer", "castShadows": False,
                                      "materials": {"shader": "Unlit/Color", "_Color": [1.0, 0.9, 0.7, 1]}}]})
        lamps.append({"name": "LampLight%d" % i, "position": [0, 3.1, z],
                      "components": [{"type": "engine.Light", "lightType": "Point", "color": [1.0, 0.86, 0.66],
                                      "range": 7, "intensity": 0.8},
                                     # A gentle flicker, each lamp at its own pace.
                                     {"type": "orvane.indiegame.Art_LightControl", "duration": -1,
                                      "rate": 2.1 + 0.6 * i, "intensity": 0.8, "Interval": 0.1}]})
    backdrop = [
        # Behind the back wall and below the ground, in the fog colour.
        quad("Backdrop", [-20, 0, 21], [0, -90, 0], [200, 60, 1], DUSK["fog"]),
    ]
    geometry = group("StaticGeometry", [
        group("Floors", floors),
        group("Walls", walls, walkable=False),
        group("Props", props, walkable=False),
        group("Decor", windows),
    ], walkable=True)
    return {"name": "Level-1-2", "roots": [mood(14, 40), geometry, group("Lamps", lamps), group("Backdrop", backdrop)]}


def items_1_2():
    return [
        {"type": "StartPoint", "displayName": "Start", "position": vec(0, 0, 0), "rotation": vec(0, 0, 0),
         "scale": vec(1, 1, 1), "simpleData": "2", "parameters": []},
        {"type": "EndPoint", "displayName": "Exit", "position": vec(0, 0, 40), "rotation": vec(0, 270, 0),
         "scale": vec(1, 1, 1), "parameters": [end_trigger()]},
    ]


# ------------------------------------------------------------ common ----
def vec(x, y, z):
    return {"x": x, "y": y, "z": z}


def end_trigger():
    # A 2 x 2 box along the exit direction (the item's right, local x),
    # 3 wide across it: it fills a 3-wide corridor.
    return {"paramType": "IIParam_Collider", "colliderType": "Box", "center": vec(0, 1, 0),
            "size": vec(2, 2, 3), "isTrigger": True}


def main():
    content = content_root()
    write_json(os.path.join(content, "Scenes", "Level-1-1.json"), level_1_1())
    write_json(os.path.join(content, "Scenes", "Level-1-2.json"), level_1_2())
    write_json(os.path.join(content, "Resources", "Level-1-1.json"), items_1_1(), None)
    write_json(os.path.join(content, "Resources", "Level-1-2.json"), items_1_2(), None)


if __name__ == "__main__":
    main()
