#!/usr/bin/env python3
"""Writes save texts in the shapes of the hostile saves of the tests, from one played save.

Usage: hostile_saves.py PLAYED.json OUT_DIR [OUT_DIR...]. Each variant goes to every folder.
"""
import copy
import json
import sys

RECORD_DICTIONARIES = ["ExplorerSkillDatabase", "EnemyKilledData", "CartographyData",
                       "CartSkillsData", "locationData", "CrystalsData"]
RECORD_LISTS = ["Inventory", "EnemyKilledLists", "Quests", "PlayerMissions",
                "LeaderboardData", "ownedMounts"]
LONGS = ["CurrentLevelProgress", "CurrentLevelProgressLimit", "PlayerCurrentLevelExp",
         "PlayerCurrentLevelEpxToLevelUp", "PlayerCurrentExp", "CartographyIncome",
         "AllCartographyIncome", "ThisAscensionCartographyIncome",
         "MaxThisAscensionCartographyIncome"]
INT32_MAX, INT32_MIN = 2**31 - 1, -2**31
INT64_MAX, INT64_MIN = 2**63 - 1, -2**63


def set_every_number(j, value):
    if isinstance(j, dict):
        for k, v in j.items():
            if isinstance(v, bool):
                continue
            if isinstance(v, float):
                j[k] = float(value)
            elif isinstance(v, int):
                j[k] = value
            else:
                set_every_number(v, value)
    elif isinstance(j, list):
        for i, v in enumerate(j):
            if isinstance(v, bool):
                continue
            if isinstance(v, float):
                j[i] = float(value)
            elif isinstance(v, int):
                j[i] = value
            else:
                set_every_number(v, value)


def null_records(s):
    for k, v in s.items():
        if isinstance(v, (dict, list)):
            s[k] = None


def null_elements(s):
    for name in RECORD_DICTIONARIES:
        for k in s[name]:
            s[name][k] = None
    s["ExplorerSkillDatabase"]["Skill_2_Base"] = None
    s["locationData"]["Murgia"] = None
    for name in RECORD_LISTS:
        s[name].append(None)


def indices_out_of_range(s):
    for name in ["PortraitID", "CurrentBookID", "DailyDayNumber", "CurrentLevel",
                 "MaxUnlockedLevel", "TutorialCurrentStep", "OrbCurrentLevel", "FameLevel"]:
        s[name] = 100000
    s["CurrentWorldLocationLevel"] = "Nowhere"
    s["CurrentBookData"]["id"] = 100000
    for loc in s["locationData"].values():
        for name in ["allLocation", "maxUnlockedLocation", "currentLocation"]:
            loc[name] = 100000
    s["PlayerMissions"].append({"id": 100000, "isStart": True})
    for slot in ["WeaponItem", "ArmorItem", "SpeedItem", "MountItem"]:
        for name in ["type", "rarity", "genre"]:
            s[slot][name] = 99


def longs_at_the_ends(s):
    set_every_number(s, INT32_MAX)
    for name in LONGS:
        s[name] = INT64_MAX
    for loc in s["locationData"].values():
        loc["currentPoints"] = INT64_MAX
        loc["currentMaxPoints"] = INT64_MAX
    for skill in s["ExplorerSkillDatabase"].values():
        skill["currentCost"] = INT64_MAX
    s["PlayerCurrentLevelEpxToLevelUp"] = INT64_MIN


def odd_floats_and_dates(s):
    s["CartMapBonus"] = "NaN"
    s["OrbExpForBackBonus"] = "Infinity"
    s["OrbRewardFromChestBonus"] = "-Infinity"
    s["OrbBookReadTimeBonus"] = 3.4028235e38
    s["SessionQuitTime"] = "9999-12-31T23:59:59.9999999+14:00"
    s["LastDailyRewardClaim"] = "0001-01-01T00:00:00-12:00"
    s["NewDailyRewardShow"] = "2026-03-29T02:30:00"
    s["boostElixirEndTime"] = "2026-10-25T02:30:00.5+01:00"
    s["isBoostElixirActive"] = True
    s["todayMonsterKilledDay"] = "2026-01-01Z"


def mutate(fn):
    def apply(s):
        fn(s)
        return s
    return apply


VARIANTS = {
    "null-records": mutate(null_records),
    "null-elements": mutate(null_elements),
    "indices-out-of-range": mutate(indices_out_of_range),
    "every-number-negative": mutate(lambda s: set_every_number(s, -1)),
    "every-number-zero": mutate(lambda s: set_every_number(s, 0)),
    "every-number-top": mutate(lambda s: set_every_number(s, INT32_MAX)),
    "every-number-bottom": mutate(lambda s: set_every_number(s, INT32_MIN)),
    "longs-at-the-ends": mutate(longs_at_the_ends),
    "inventory-capacity-top": mutate(lambda s: s.__setitem__("NumberOfSlotsInInventory", INT32_MAX)),
    "odd-floats-and-dates": mutate(odd_floats_and_dates),
}


def main():
    played = json.load(open(sys.argv[1]))
    for name, variant in VARIANTS.items():
        text = json.dumps(variant(copy.deepcopy(played)), indent=2, ensure_ascii=False)
        for out in sys.argv[2:]:
            with open(f"{out}/hostile-{name}.json", "w") as f:
                f.write(text)


if __name__ == "__main__":
    main()
