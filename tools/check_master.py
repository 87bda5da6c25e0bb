#!/usr/bin/env python3
"""Checks Lumenhall's master data before it ships.

Usage: python3 tools/check_master.py [--master DIR]

Exits with status 1 and one line per problem when the data breaks a rule the
game relies on: record fields and their types, unique ids, the constellation
order and unlock levels, ascending special levels, and text tables that hold the
same ids with the same placeholders and rich-text tags in every language.
"""

import argparse
import json
import os
import re
import sys

LANGS = {0: "ja", 1: "en", 2: "zhtw", 3: "ko"}

# Field name -> JSON type, per record kind (bool is excluded from int on purpose).
ZODIAC_FIELDS = {"id": str, "lockCondType": int, "lockCondParam": list, "costItemType": int,
                 "bonusItemType": int, "bonusRate": int}
PLNT_FIELDS = {"id": str, "maxLv": int, "costFirst": int, "costRateUp": (int, float),
               "effectFirst": int, "effectRatePlus": int, "spEachLv": int, "spRatePlus": int}
SP_FIELDS = {"id": str, "level": int, "effType": int, "effData": str}
TEXT_FIELDS = {"id": str, "text": str}

# The constellations the sky and the tutorial name, with the level each unlocks at.
FIXED_ZODIACS = (("Cassiopeia", 10), ("Capricorn", 20), ("Virgo", 45))

# Every text id the game looks up, with the placeholders the game fills in.
GAME_TEXTS = {
    "back_to_game": {0, 1},
    "push_comeback": set(),
    "money_not_enough": set(),
    "shard_not_enough": set(),
    "unit_sec": {0},
    "tutorial_1": {0},
    "tutorial_8": {0},
    "tutorial_visitor_add": {0},
    "zodiac_bonus": set(),
    "need_item": set(),
    "zodiac_cond_plntlv": {0},
    "zodiac_project_cond": set(),
    "zodiac_projected": set(),
    "other": set(),
    # Shown both as a plain caption and as a line the game appends " 0" to, so
    # they must not carry a placeholder.
    "research_lv": set(),
    "unravel_lv": set(),
    "exhibit": set(),
    "prepare_content": set(),
    "prepare_shop": set(),
    "prepare_interer": set(),
    "prepare_museum_lvup": set(),
    "prepare_exhibit": set(),
    "prepare_config": set(),
    "prepare_achieve": set(),
    "prepare_collection": set(),
    "time_hm": {0, 1},
    "time_hms": {0, 1, 2},
    "transfer_confirm": {0, 1, 2},
    "setting_version": {0},
}
for n in range(2, 14):
    GAME_TEXTS.setdefault("tutorial_%d" % n, set())

# Texts that leave the rich-text label (the device notification shows plain text).
PLAIN_TEXTS = {"push_comeback"}

PLACEHOLDER = re.compile(r"\{(\d+)\}")
TAG = re.compile(r"<[^<>]*>")
KNOWN_TAG = re.compile(r"<sprite=\d+>|<#[0-9a-fA-F]{3}(?:[0-9a-fA-F]{3})?>|</color>")


class Checker:
    def __init__(self, master):
        self.master = master
        self.problems = []

    def fail(self, where, message):
        self.problems.append("%s: %s" % (where, message))

    def load(self, name):
        path = os.path.join(self.master, name)
        try:
            with open(path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError) as error:
            self.fail(name, "cannot be read as JSON (%s)" % error)
            return None

    def records(self, name, table, fields):
        if not isinstance(table, dict) or not isinstance(table.get("items"), list):
            self.fail(name, 'needs an object with an "items" list')
            return []
        good = []
        for i, item in enumerate(table["items"]):
            where = "%s item %d" % (name, i)
            if not isinstance(item, dict):
                self.fail(where, "is not an object")
                continue
            ok = True
            for field, kind in fields.items():
                value = item.get(field)
                if field not in item:
                    self.fail(where, 'lacks "%s"' % field)
                    ok = False
                elif isinstance(value, bool) or not isinstance(value, kind):
                    self.fail(where, '"%s" has the wrong type' % field)
                    ok = False
            for field in item:
                if field not in fields:
                    self.fail(where, 'has the unknown field "%s"' % field)
            if ok:
                good.append(item)
        return good

    def unique(self, name, items):
        seen = set()
        for item in items:
            if item["id"] in seen:
                self.fail(name, 'id "%s" appears twice' % item["id"])
            seen.add(item["id"])

    def check_plnt(self):
        items = self.records("plnt.json", self.load("plnt.json"), PLNT_FIELDS)
        self.unique("plnt.json", items)
        plnts = {p["id"]: p for p in items}
        if "normal" not in plnts:
            self.fail("plnt.json", 'has no planet "normal"')
        for p in items:
            where = 'plnt.json "%s"' % p["id"]
            if p["costFirst"] <= 0 or p["costRateUp"] <= 1:
                self.fail(where, "level-up costs must start above 0 and grow")
            if p["maxLv"] < 1 or p["spEachLv"] < 0:
                self.fail(where, "maxLv must be at least 1 and spEachLv not negative")
        return plnts

    def check_zodiac(self, plnts):
        items = self.records("zodiac.json", self.load("zodiac.json"), ZODIAC_FIELDS)
        self.unique("zodiac.json", items)
        for index, (zid, level) in enumerate(FIXED_ZODIACS):
            if index >= len(items) or items[index]["id"] != zid:
                self.fail("zodiac.json", 'record %d must be "%s"' % (index, zid))
            elif items[index]["lockCondParam"][:1] != [str(level)]:
                self.fail("zodiac.json", '"%s" must unlock at planet level %d' % (zid, level))
        max_lv = plnts["normal"]["maxLv"] if "normal" in plnts else None
        levels = {}
        previous = None
        for z in items:
            where = 'zodiac.json "%s"' % z["id"]
            if z["lockCondType"] != 0:
                self.fail(where, "lockCondType must be 0 (planet level)")
            params = z["lockCondParam"]
            if not params or not all(isinstance(p, str) for p in params):
                self.fail(where, "lockCondParam must be a non-empty list of strings")
                continue
            if not re.fullmatch(r"[1-9]\d*", params[0]):
                self.fail(where, "lockCondParam[0] must be a planet level in decimal")
                continue
            level = int(params[0])
            levels[z["id"]] = level
            if level < 2:
                self.fail(where, "unlocks by a level-up, so its level must be 2 or more")
            if max_lv is not None and level > max_lv:
                self.fail(where, "unlocks above the planet's maxLv")
            if previous is not None and level <= previous["lv"]:
                self.fail(where, "unlock levels must rise along the table")
            if previous is not None and z["bonusRate"] < previous["rate"]:
                self.fail(where, "bonus rates must not fall along the table")
            previous = {"lv": level, "rate": z["bonusRate"]}
            if z["costItemType"] != 1:
                self.fail(where, "constellations are projected with shards (costItemType 1)")
            if z["bonusItemType"] not in (0, 1):
                self.fail(where, "bonusItemType must be 0 (money) or 1 (shards)")
            if z["bonusRate"] <= 0:
                self.fail(where, "bonusRate must be positive")
        return levels

    def check_sp_lv(self, plnts, zodiac_levels):
        table = self.load("plnt_sp_lv_normal.json")
        name = "plnt_sp_lv_normal.json"
        if isinstance(table, dict) and table.get("id") not in plnts:
            self.fail(name, "table id must name a planet of plnt.json")
        items = self.records(name, table, SP_FIELDS)
        self.unique(name, items)
        opened = set()
        for i, sp in enumerate(items):
            where = '%s "%s"' % (name, sp["id"])
            if i and sp["level"] <= items[i - 1]["level"]:
                self.fail(where, "special levels must strictly ascend (one record per level)")
            if sp["effType"] not in (0, 1, 2, 3):
                self.fail(where, "effType must be 0 to 3")
            if sp["effType"] == 1:
                if zodiac_levels.get(sp["effData"]) != sp["level"]:
                    self.fail(where, "opens a constellation that does not unlock at this level")
                opened.add(sp["effData"])
            if sp["effType"] in (0, 3) and not sp["effData"].isdigit():
                self.fail(where, "effData must be a decimal number")
        for zid in zodiac_levels:
            if zid not in opened:
                self.fail(name, 'no special level opens "%s"' % zid)

    def check_text_shape(self, where, text):
        for tag in TAG.findall(text):
            if not KNOWN_TAG.fullmatch(tag):
                self.fail(where, "unknown rich-text tag %s" % tag)
        if text.count("<#") != text.count("</color>"):
            self.fail(where, "colour tags are not closed")
        stripped = PLACEHOLDER.sub("", text)
        if "{" in stripped or "}" in stripped:
            self.fail(where, "has a brace that is not a placeholder")
        if not text.strip():
            self.fail(where, "is empty")

    def check_texts(self, zodiac_levels):
        tables = {}
        for lang, code in LANGS.items():
            name = "text_%s.json" % code
            table = self.load(name)
            if isinstance(table, dict) and table.get("langType") != lang:
                self.fail(name, "langType must be %d" % lang)
            items = self.records(name, table, TEXT_FIELDS)
            self.unique(name, items)
            tables[code] = {t["id"]: t["text"] for t in items}
        wanted = dict(GAME_TEXTS)
        for zid in zodiac_levels:
            wanted["zodiac_" + zid] = set()
        all_ids = set(wanted)
        for texts in tables.values():
            all_ids |= set(texts)
        for tid in sorted(all_ids):
            shapes = {}
            for code, texts in tables.items():
                where = "text_%s.json %s" % (code, tid)
                if tid not in texts:
                    self.fail(where, "is missing")
                    continue
                text = texts[tid]
                self.check_text_shape(where, text)
                holders = sorted(int(n) for n in PLACEHOLDER.findall(text))
                sprites = sorted(re.findall(r"<sprite=\d+>", text))
                colours = text.count("</color>")
                shapes[code] = (holders, sprites, colours)
                if tid in wanted and set(holders) != wanted[tid]:
                    self.fail(where, "must use the placeholders %s" % sorted(wanted[tid]))
                if tid in PLAIN_TEXTS and TAG.search(text):
                    self.fail(where, "is shown outside the game and must be plain text")
            if len({repr(s) for s in shapes.values()}) > 1:
                self.fail("texts " + tid, "placeholders or tags differ between languages")
        return all_ids

    def check_text_list(self, ids):
        path = os.path.join(self.master, "TEXT_IDS.md")
        try:
            with open(path, encoding="utf-8") as f:
                listed = set(re.findall(r"^\| `([A-Za-z0-9_]+)`", f.read(), re.M))
        except OSError:
            self.fail("TEXT_IDS.md", "is missing")
            return
        for tid in sorted(ids - listed):
            self.fail("TEXT_IDS.md", "does not list %s" % tid)
        for tid in sorted(listed - ids):
            self.fail("TEXT_IDS.md", "lists %s, which no text table holds" % tid)

    def run(self):
        plnts = self.check_plnt()
        zodiac_levels = self.check_zodiac(plnts)
        self.check_sp_lv(plnts, zodiac_levels)
        ids = self.check_texts(zodiac_levels)
        self.check_text_list(ids)
        return ids, zodiac_levels


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--master", default=os.path.join(root, "assets", "master"))
    args = parser.parse_args()
    checker = Checker(args.master)
    ids, zodiacs = checker.run()
    for problem in checker.problems:
        print(problem)
    if checker.problems:
        print("%d problem(s) in the master data" % len(checker.problems))
        return 1
    print("master data OK: %d constellations, %d texts in %d languages" % (
        len(zodiacs), len(ids), len(LANGS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
