#!/usr/bin/env python3
"""Writes the body-switch and hiding-area test levels into
tests/walkthroughs/bodies (a content root for --content-extra), on the
small room of the enemy test levels (tests/walkthroughs/enemies): floor
x -2..18, z -8..7, an inner wall along x at z -2.4..-2 with a doorway at
x 2.2..3.8, the end point at (16, 0, -5) in the south strip.

    python3 tests/walkthroughs/bodies/make_levels.py
"""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "contentgen"))

from common import write_json  # noqa: E402
from levels import vec  # noqa: E402

_spec = importlib.util.spec_from_file_location("enemy_levels", os.path.join(HERE, "..", "enemies", "make_levels.py"))
room = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(room)


def area(type_, pos, size=1.6, **extra):
    collider = {"paramType": "IIParam_Collider", "colliderType": "Box", "center": vec(0, 1, 0),
                "size": vec(size, 2, size), "isTrigger": True}
    return room.item(type_, pos, 0, parameters=[collider], **extra)


LEVELS = {
    # She starts beside a body switch naming two bodies, one in each part of
    # the room; an invisible enemy stands far off in the north-east corner,
    # facing away from her.
    "Test-Level-BodySwitch": ((0, 0, 3), [
        room.item("BodySwitch", (2.5, 0, 3), 0, simpleData="b1,b2"),
        room.item("Body", (12, 0, 5), 270, simpleData="b1"),
        room.item("Body2", (12, 0, -5), 270, simpleData="b2"),
        room.look("Enemy_Invisible", (15, 0, 1.5), 90, "g"),
    ]),
    # A body switch whose record is broken: it names no body of the level
    # and its view point has two numbers.
    "Test-Level-BodySwitchBroken": ((0, 0, 3), [
        room.item("BodySwitch", (2.5, 0, 3), 0, simpleData="nobody", simpleData2="1,2"),
        room.item("Body", (12, 0, 5), 270, simpleData="b1"),
    ]),
    # She starts in a hiding area; an enemy patrols towards her along her
    # row, from 5 units off to 2, looking straight at her.
    "Test-Level-HideArea": ((4, 0, 3), [
        area("HideArea", (4, 0, 3)),
        room.patrol("Enemy", (9, 0, 3), 270, "p", [(0, 0, 0), (0, 0, 3)], ["1", "1"]),
    ]),
    # She starts in a fading hiding area ("0,3,1,0.5": shown until 5 s, then
    # it fades out) with an enemy 4 units off looking straight at her.
    "Test-Level-DynamicHideArea": ((4, 0, 3), [
        area("DynamicHideArea", (4, 0, 3), simpleData="0,3,1,0.5"),
        room.look("Enemy", (8, 0, 3), 270, "d"),
    ]),
}


def main():
    for name, (start, items) in LEVELS.items():
        points = room.start_and_end(start, 90)
        write_json(os.path.join(HERE, "Scenes", name + ".json"), room.scene(name))
        write_json(os.path.join(HERE, "Resources", name + ".json"), points + items, None)


if __name__ == "__main__":
    main()
