#!/usr/bin/python3
"""Writes a placeholder effect timeline (content/TimeLine/<name>.prefab) for every effect name the
skill and buff tables' display columns and the battle scene's card effects give that has no file
yet. Existing files are left as they are; re-running writes nothing new.

Run from the repository root:  scripts/make-placeholder-effects.py
The kinds follow the hand-made timelines beside them: a fly effect moves along its track for
0.5 s, a continuing effect glows for 1 s, a cast plays 0.8 s with its middle anchor, a hit 0.6 s,
a card's destroy/discard/remove effect 0.5 s.
"""
import csv
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
TABLES = ["技能模板表SkillTemplate.csv", "BUFF模板表BuffTemplate.csv"]
DISPLAY = re.compile(r"^(CasterContinue|Cast|Fly|Target|TargetContinue)DisplayResource\d$")


def director(duration):
    return {"type": "Platform.PlayableDirector",
            "timelineJson": json.dumps({"duration": duration})}


def fly(name):
    track = {"tracks": [{"type": "Platform.PlayableTrack", "name": "Fly", "clips": [
        {"start": 0, "duration": 0.5, "asset": {"type": "Battle.EffectFlyAsset"}}]}]}
    return {"name": name, "components": [
        {"type": "Battle.EffectPreview", "currentType": 2},
        {"type": "Platform.PlayableDirector", "timelineJson": json.dumps(track)},
        {"type": "Battle.EffectFlyComponent"},
        {"type": "Battle.EffectPlayTime", "playTime": 0.5}]}


def timed(name, duration, anchor=False):
    entry = {"name": name, "components": [
        {"type": "Battle.EffectPreview", "currentType": 1}, director(duration)]}
    if anchor:
        entry["children"] = [{"name": "fx_mid"}]
    return entry


def names():
    """(effect name, column kind) from the tables and the battle scene, first kind wins."""
    found = {}
    for table in TABLES:
        with open(os.path.join(CONTENT, "Config", table), encoding="utf-8", newline="") as f:
            for row in csv.DictReader(f, delimiter="\t"):
                for column, value in row.items():
                    match = DISPLAY.match(column or "")
                    if match and value and value.strip():
                        found.setdefault(value.strip(), match.group(1))
    with open(os.path.join(CONTENT, "Scenes", "BattleScene.json"), encoding="utf-8") as f:
        for value in re.findall(r'"effectPreviewUrl"\s*:\s*"([^"]+)"', f.read()):
            found.setdefault(value, "Card")
    return found


def make(name, kind):
    if kind == "Fly":
        return fly(name)
    if kind in ("CasterContinue", "TargetContinue"):
        return timed(name, 1.0)
    if kind == "Cast":
        return timed(name, 0.8, anchor=True)
    if kind == "Card":
        return timed(name, 0.5)
    return timed(name, 0.6)


def main():
    written = 0
    for name, kind in sorted(names().items()):
        path = os.path.join(CONTENT, "TimeLine", name + ".prefab")
        if os.path.exists(path):
            continue
        with open(path, "w", encoding="utf-8") as f:
            json.dump(make(name, kind), f, indent=2, ensure_ascii=False)
            f.write("\n")
        written += 1
    print("placeholder effects written under content/TimeLine: %d new" % written)
    return 0


if __name__ == "__main__":
    sys.exit(main())
