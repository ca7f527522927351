#!/usr/bin/env python3
"""Writes the puzzle test levels into tests/walkthroughs/puzzles (a content
root for --content-extra): one scene (Scenes/NAME.json) and one item list
(Resources/NAME.json) per level, all on the same small room.

The room: floor x -2..18, z -8..7 (top at y 0), walls round it. Every level
starts the girl at (0, 0, 0) facing +x (overlook view, up on screen) unless
STARTS says otherwise, and has its end point at (16, 0, -5).

    python3 tests/walkthroughs/puzzles/make_levels.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "contentgen"))

from common import write_json  # noqa: E402
from levels import DUSK, box, group, mood, vec, end_trigger, wall_x, wall_z  # noqa: E402

OUT = HERE
H = 1.3


def scene(name, inner=()):
    floors = [box("Floor", (-2.4, 18.4, -0.5, 0, -8.4, 7.4), DUSK["floor"])]
    walls = [
        wall_x("Wall_West", -2.4, -8.4, 7.4, H),
        # A doorway at z -6.5..-3.5 onto the exit porch (x 18.4..36.4) the
        # end point at (16, 0, -5) faces: its walk-out stays on the level.
        wall_x("Wall_East_S", 18.0, -8.4, -6.5, H),
        wall_x("Wall_East_N", 18.0, -3.5, 7.4, H),
        wall_z("Wall_South", -8.4, -2.0, 18.0, H),
        wall_z("Wall_North", 7.0, -2.0, 18.0, H),
        wall_z("Porch_South", -6.9, 18.4, 36.4, H),
        wall_z("Porch_North", -3.5, 18.4, 36.4, H),
        wall_x("Porch_End", 36.0, -6.9, -3.1, H),
    ] + list(inner)
    floors.append(box("Porch", (18.0, 36.4, -0.5, 0, -6.9, -3.1), DUSK["floor"]))
    geometry = group("StaticGeometry", [group("Floors", floors), group("Walls", walls, walkable=False)],
                     walkable=True)
    return {"name": name, "roots": [mood(20, 46), geometry]}


def item(type_, pos, yaw=0, scale=(1, 1, 1), d1=None, d2=None, d3=None, parameters=None):
    d = {"type": type_, "position": vec(*pos), "rotation": vec(0, yaw, 0), "scale": vec(*scale),
         "parameters": parameters or []}
    for key, v in (("simpleData", d1), ("simpleData2", d2), ("simpleData3", d3)):
        if v is not None:
            d[key] = v
    return d


def start_and_end(start=(0, 0, 0), yaw=90):
    return [item("StartPoint", start, yaw, d1="1"),
            item("EndPoint", (16, 0, -5), 0, parameters=[end_trigger()])]


def color_box(pos, ident, line, rgba):
    return item("ColorBox", pos, d1=ident, d2="1" if line else "0", d3=",".join(str(c) for c in rgba))


def wall(pos, ident, yaw=0, width=3.0):
    # The wall template is a 1 x 2 x 1 block; scaled to a thin panel.
    return item("Wall", pos, yaw, scale=(width, 1, 0.4), d1=ident)


def patrol(pos, yaw, ident, points, waits):
    return item("Enemy", pos, yaw, d3=ident, parameters=[{
        "paramType": "IIParam_Move", "moveMode": "Pingpong", "points": [vec(*p) for p in points],
        "pointParams": waits}])


def cross_wall(x, dark=True):
    """A wall along z at x..x+0.4 from z -8 to 7 with a 3-wide gap at z -1.5..1.5,
    the gap to be closed by a wall item."""
    return [wall_x("Inner_S_%g" % x, x, -8.4, -1.5, H, dark=dark), wall_x("Inner_N_%g" % x, x, 1.5, 7.4, H, dark=dark)]


LEVELS = {
    # A red box with its border 4 units ahead of her.
    "Test-Level-PuzzlePush": ([], [color_box((4, 0, 0), "r", True, (255, 0, 0, 255))]),
    # A red box with its border, a green one without 4 units beyond it, and
    # a box lever that names the green box.
    "Test-Level-PuzzleMerge": ([], [
        color_box((4, 0, 0), "r", True, (255, 0, 0, 255)),
        color_box((7.5, 0, 0), "g", False, (0, 255, 0, 255)),
        item("ColorBoxSwitch", (0, 0, -4), 0, d1="g"),
    ]),
    # A white box with its border and the box lever that names it; an enemy
    # patrols along z north of the box, coming down to 3 from its centre,
    # facing along its way. (A box that starts without border stays on the
    # default layer, whose trigger volume blocks sight; one a lever switched
    # is on the interact layer, which sight passes through.)
    "Test-Level-PuzzleHide": ([], [
        color_box((6, 0, 0), "w", True, (255, 255, 255, 255)),
        item("ColorBoxSwitch", (2.5, 0, -5), 0, d1="w"),
        patrol((6, 0, 3), 0, "p", [(0, 0, 0), (0, 0, 3)], ["3", "3"]),
    ]),
    # Two walls close the gaps of two inner cross walls; the lever names
    # them w1, w2 while the level lists w2 first.
    "Test-Level-PuzzleLever": (cross_wall(5.8) + cross_wall(10.8), [
        wall((11, 0, 0), "w2", 90),
        wall((6, 0, 0), "w1", 90),
        item("WallSwitch", (2, 0, -3), 0, d1="w1,w2"),
    ]),
    # Three slates in a row (ids 1, 2, 3 west to east), stars 1, 2, 3 beyond
    # them (each floating 1.2 up, its flashing mirror point just above the
    # floor), the order 3, 1, 2, the door wall "door" closing the only way east
    # and the lever that shows the slates and clears the record.
    "Test-Level-PuzzleSlates": (cross_wall(10.8), [
        item("StarSlates", (3, 0, 2), d1="1"),
        item("StarSlates", (5, 0, 2), d1="2"),
        item("StarSlates", (7, 0, 2), d1="3"),
        item("Star", (3, 0, 5.5), d1="1", d2="1.2", d3="0,0.2,0"),
        item("Star2", (5, 0, 5.5), d1="2", d2="1.2", d3="0,0.2,0"),
        item("Star", (7, 0, 5.5), d1="3", d2="1.2", d3="0,0.2,0"),
        wall((11, 0, 0), "door", 90),
        item("SlatesSwitch", (1, 0, -3), 0, d1="3,1,2", d2="door", d3="2"),
    ]),
    # Damaged records: a box colour of two parts, a box mode that is not a
    # number, a lever naming nothing, a wall whose corner record does not
    # parse, a star id that is not a number, a slate switch whose wall does
    # not exist (its order is the one slate "1").
    "Test-Level-PuzzleBroken": ([], [
        color_box((4, 0, 3), "short", True, (255, 0)),
        item("ColorBox", (7, 0, 3), d1="nomode", d2="abc", d3="0,0,255,255"),
        item("WallSwitch", (2, 0, -3), 0, d1="nothing"),
        item("Wall", (10, 0, 3), 90, scale=(3, 1, 0.4), d1="w", d3="{positions"),
        item("Star", (6, 0, 5.5), d1="x1", d2="1.2"),
        item("StarSlates", (5, 0, -3), d1="1"),
        item("SlatesSwitch", (8, 0, -3), 0, d1="1", d2="gone", d3="1"),
    ]),
}


# Levels whose start is not the usual one: (position, yaw).
STARTS = {"Test-Level-PuzzleHide": ((6, 0, -5), 0)}


def main():
    for name, (inner, items) in LEVELS.items():
        points = start_and_end(*STARTS.get(name, ()))
        write_json(os.path.join(OUT, "Scenes", name + ".json"), scene(name, inner))
        write_json(os.path.join(OUT, "Resources", name + ".json"), points + items, None)


if __name__ == "__main__":
    main()
