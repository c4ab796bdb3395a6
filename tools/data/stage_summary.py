#!/usr/bin/env python3
"""Prints the stage table of assets/DATA_NOTES.md from the game's four data tables.

    python3 tools/data/stage_summary.py [DATA_FOLDER]     # default: assets/ of this checkout
    python3 tools/data/stage_summary.py --check NOTES [DATA_FOLDER]
                                    # exit 1 when a printed line is missing from NOTES (a test)

One row per stage, in table order: start sun, number of waves, zombies in all, the size of the
last wave, the zombies' hit points in all, the zombie kinds in order of first appearance, the
reward plant and the music; then the waves' timing: the delay of the first wave, the range of
the later ones, and the hit points per second of the waves' total time. Every figure is counted from the tables, so the notes can say nothing
the data does not.
"""

import os
import sys
import xml.etree.ElementTree as ET


def rows(folder, table, row):
    root = ET.parse(os.path.join(folder, table + ".xml")).getroot()
    return [element.attrib for element in root.iter(row)]


def ids(text):
    return [int(piece) for piece in text.split("_")] if text else []


def main():
    args = sys.argv[1:]
    notes = None
    if args[:1] == ["--check"]:
        notes, args = args[1], args[2:]
    here = os.path.dirname(os.path.abspath(__file__))
    folder = args[0] if args else os.path.join(here, "..", "..", "assets")
    lines = summary(folder)
    if notes is None:
        print("\n".join(lines))
        return 0
    with open(notes, encoding="utf-8") as f:
        written = set(line.rstrip("\n") for line in f)
    missing = [line for line in lines if line and line not in written]
    for line in missing:
        print("not in " + notes + ": " + line)
    return 1 if missing else 0


def summary(folder):
    out = []
    zombies = {int(z["id"]): z for z in rows(folder, "ZombieData", "ZombieInfo")}
    waves = {int(w["id"]): w for w in rows(folder, "ZombieWavesData", "ZombieWavesInfo")}
    plants = {int(p["id"]): p for p in rows(folder, "PlantData", "PlantInfo")}
    out.append("| id | name | start sun | waves | zombies | last wave | total hp | zombie kinds "
               "| reward | music |")
    out.append("|---|---|---|---|---|---|---|---|---|---|")
    timing = []
    for stage in rows(folder, "StageData", "StageInfo"):
        stage_wave_ids = ids(stage.get("zombieWaves", ""))
        stage_waves = [ids(waves[w].get("zombies", "")) for w in stage_wave_ids]
        everyone = [z for wave in stage_waves for z in wave]
        kinds = []
        for z in everyone:
            if z not in kinds:
                kinds.append(z)
        reward = int(stage.get("getPlant", "0"))
        music = stage.get("bk", "").removesuffix(".mp3")
        hp = sum(int(zombies[z].get("hp", "0")) for z in everyone)
        out.append("| {} | {} | {} | {} | {} | {} | {} | {} | {} {} | {} |".format(
            stage["id"], stage.get("name", ""), stage.get("defaultSun", "0"), len(stage_waves),
            len(everyone), len(stage_waves[-1]) if stage_waves else 0, hp,
            "、".join(zombies[z].get("name", "") for z in kinds), reward,
            plants.get(reward, {}).get("name", "?"), music))
        times = [int(waves[w].get("time", "0")) / 1000 for w in stage_wave_ids]
        timing.append((stage["id"], times, hp))
    out.append("")
    out.append("| id | first wave (s) | later waves (s) | hp per second of waves |")
    out.append("|---|---|---|---|")
    for stage_id, times, hp in timing:
        later = times[1:]
        out.append("| {} | {:g} | {} | {:.1f} |".format(
            stage_id, times[0] if times else 0,
            "{:g}–{:g}".format(min(later), max(later)) if later else "-",
            hp / sum(times) if sum(times) > 0 else 0))
    return out


if __name__ == "__main__":
    sys.exit(main())
