#!/usr/bin/env python3
"""Writes the soak test levels into tests/soak/levels.

Test-Level-EveryItem: one record of every item template in
content/Resources/Interact, on the floor of Test-Level-Steering, in a grid
away from the start (the end points by its exit doorway instead). A type some other level already uses takes that
record's parameters; the rest are bare records. The content-fault test
removes each template in turn and plays this level.
Test-Level-Pit: Test-Level-Steering with the start 30 units past its edge.
"""
import glob
import json
import os
import shutil

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.abspath(os.path.join(here, "..", ".."))
out = os.path.join(here, "levels")
steering = os.path.join(root, "tests", "walkthroughs", "levels")

types = sorted(os.path.splitext(f)[0] for f in os.listdir(os.path.join(root, "content", "Resources", "Interact"))
               if f.endswith(".json"))
known = {}
for path in sorted(glob.glob(os.path.join(root, "tests", "walkthroughs", "*", "Resources", "*.json")) +
                   glob.glob(os.path.join(root, "content", "Resources", "Level-*.json"))):
    try:
        records = json.load(open(path))
    except ValueError:
        continue
    for r in records if isinstance(records, list) else []:
        if isinstance(r, dict) and r.get("type") in types and r["type"] not in known:
            known[r["type"]] = r

records = [{"type": "StartPoint", "displayName": "Start", "position": {"x": -6, "y": 0, "z": -6},
            "rotation": {"x": 0, "y": 0, "z": 0}, "scale": {"x": 1, "y": 1, "z": 1}, "simpleData": "1",
            "parameters": []}]
# The end points stand where Test-Level-Steering has its own, facing the
# doorway in its north wall (x 1.5..7.5) onto the exit porch, so the walk
# out of either stays on the level.
steering_items = json.load(open(os.path.join(steering, "Resources", "Test-Level-Steering.json")))
steering_end = next(r for r in steering_items if r["type"] == "EndPoint")
for t, x in (("EndPoint", 6), ("EndPoint2", 3)):
    if t in types:
        r = dict(steering_end, type=t, displayName=t)
        r["position"] = {"x": x, "y": 0, "z": 6}
        records.append(r)
i = 0
for t in types:
    if t in ("StartPoint", "EndPoint", "EndPoint2"):
        continue
    r = dict(known.get(t, {"type": t, "displayName": t, "rotation": {"x": 0, "y": 0, "z": 0},
                           "scale": {"x": 1, "y": 1, "z": 1}, "parameters": []}))
    r["position"] = {"x": -4 + 2 * (i % 6), "y": 0, "z": -2 + 2 * (i // 6)}
    records.append(r)
    i += 1

os.makedirs(os.path.join(out, "Resources"), exist_ok=True)
os.makedirs(os.path.join(out, "Scenes"), exist_ok=True)
with open(os.path.join(out, "Resources", "Test-Level-EveryItem.json"), "w") as f:
    json.dump(records, f)
shutil.copy(os.path.join(steering, "Scenes", "Test-Level-Steering.json"),
            os.path.join(out, "Scenes", "Test-Level-EveryItem.json"))
shutil.copy(os.path.join(steering, "Scenes", "Test-Level-Steering.json"),
            os.path.join(out, "Scenes", "Test-Level-Pit.json"))
pit = json.load(open(os.path.join(steering, "Resources", "Test-Level-Steering.json")))
pit[0]["position"]["x"] = 40
with open(os.path.join(out, "Resources", "Test-Level-Pit.json"), "w") as f:
    json.dump(pit, f)
print("%d item types, %d with parameters from other levels" % (len(types), len(known)))
