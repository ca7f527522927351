"""What the content generators share: where the content is and how JSON is written."""

import json
import os
import sys


def content_root():
    """The content folder: the first argument, else the source tree's content/."""
    return sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")


def write_json(path, value, indent=1):
    """Writes `value` as JSON (indent None: one line) with a final newline, creating folders."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=indent)
        f.write("\n")
