#!/usr/bin/env python3
"""Writes the water, music-body and eye test levels into
tests/walkthroughs/water (a content root for --content-extra), on the room
of the enemy test levels (tests/walkthroughs/enemies/make_levels.py): floor
x -2..18, z -8..7, an inner wall at z -2.4..-2 with a doorway at x 2.2..3.8.
The girl starts at (0, 0, 3) facing +x; the end point is at (16, 0, -5).

- Test-Level-Water: a 4 x 4 pool centred at (6, 0, 3) (x 4..8, z 1..5) and
  an enemy at (12, 0, 3) facing away from her (+x).
- Test-Level-WaterDry: the same without the pool.
- Test-Level-MusicEye: a drum (range 5) at (8, 0, 1.5); closed eyes 4.9
  north of it (open for 3 s) and 5.0 east of it; an eye at (4, 0, 5.5) with
  an enemy facing the north wall at (1, 0, 6.2), nearer to the eye than
  her start.

    python3 tests/walkthroughs/water/make_levels.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "contentgen"))
sys.path.insert(0, os.path.join(HERE, "..", "enemies"))

from common import write_json  # noqa: E402
from make_levels import item, look, scene, start_and_end  # noqa: E402

POOL = item("Water", (6, 0, 3))
LISTENER = look("Enemy", (12, 0, 3), 90, "h")

LEVELS = {
    "Test-Level-Water": [POOL, LISTENER],
    "Test-Level-WaterDry": [LISTENER],
    "Test-Level-MusicEye": [
        item("MusicBody_Gu", (8, 0, 1.5), simpleData="5", simpleData2="1"),
        item("EyeClosed", (8, 0, 6.4), simpleData="3"),
        item("EyeClosed", (13, 0, 1.5), simpleData="3"),
        item("Eye", (4, 0, 5.5)),
        look("Enemy", (1, 0, 6.2), 0, "w"),
    ],
}


def main():
    for name, items in LEVELS.items():
        write_json(os.path.join(HERE, "Scenes", name + ".json"), scene(name))
        write_json(os.path.join(HERE, "Resources", name + ".json"), start_and_end() + items, None)


if __name__ == "__main__":
    main()
