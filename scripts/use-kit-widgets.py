#!/usr/bin/python3
"""Gives every shipped template the interface kit's texts and buttons: the platform's plain text
and button components (Platform.Text, Platform.Button) become the kit's (Framework.UI.DefText,
Framework.UI.DefButton), and so do the binding paths that name them ("Platform.Text/text :
String", "Platform.Button/onClick", ...): a binding finds its component by the exact class name
it names. World texts (Platform.TextMesh) stay as they are.

Run from the repository root:  scripts/use-kit-widgets.py   (re-running changes nothing)
The lobby builders (make-lobby-screens.py, make-lobby-cards.py) call it when they are done.
Files are edited as text, so that a template keeps its own layout (hand-written ones included).
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
KIT = {"Platform.Text": "Framework.UI.DefText", "Platform.Button": "Framework.UI.DefButton"}
_NAMES = "|".join(re.escape(k) for k in KIT)
# A component's type, or a binding path that starts with the component's class name.
_TYPE = re.compile(r'("type"\s*:\s*")(%s)(")' % _NAMES)
_PATH = re.compile(r'(")(%s)(/)' % _NAMES)


def convert_text(text):
    """The template's text with the kit's types; unchanged when it names no platform ones."""
    swap = lambda m: m.group(1) + KIT[m.group(2)] + m.group(3)
    return _PATH.sub(swap, _TYPE.sub(swap, text))


def convert(root=CONTENT):
    """Converts every template (.prefab) and scene (.json) under `root`; returns the changed
    files' paths."""
    changed = []
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".prefab", ".json")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", newline="") as f:
                text = f.read()
            kit = convert_text(text)
            if kit == text:
                continue
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(kit)
            changed.append(path)
    return changed


def main():
    changed = convert()
    print("kit widgets: %d templates converted" % len(changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
