#!/usr/bin/env python3
"""Lumenhall pacing: how long a player needs to reach each planet level.

Reads the planet and constellation master data from assets/master and plays the
economy with the scene tuning values below, as a player who taps nothing but the
planet's level-up button (and the constellation menu's project button) the moment
they can afford it. Hearts are never tapped, so the times are an upper bound.

The rules modelled are the game's own:
  * money per visitor payment  = visitorPayConficient^(L-1) * L + visitorPayBase
  * level-up cost from level L = costFirst * costRateUp^(L-1)
  * visitor capacity           = 3 / 6 / 9 / 12 / 15 from levels 1 / 5 / 10 / 20 / 30
  * shards per meteor          = (effectFirst + effectRatePlus*(L-1)
                                  + (L div spEachLv)*spRatePlus) * meteorUpPercentage / 100
  * constellation price        = 50, 5000, 20000, then 100000 shards each
  * a full museum at load; later visitors enter one per spawn check (every 5 s);
    a visitor first pays one period after entering, then every visitorPaySec;
  * a meteor every meteorAppearSec, paying 8.333333 s after it appears, plus the
    tutorial's meteor once the planet reaches level 5;
  * no purchase while the tutorial's projection shows (levels 5 and 15) or while a
    newly projected constellation appears.

Usage: python3 tools/pacing.py [--levels N] [--master DIR]
       python3 tools/pacing.py --run SUMMARY.json [--check]

With --run it reads the summary a headless run wrote (lumenhall --headless
--summary-json FILE) and sets the run beside the table: the rates and the visitor
capacity at the run's planet level, when the table reaches that level, and, for a
run that started a new museum and bought nothing, the money and shards the model
earns in the same play time. --check exits with 1 when a rate or the capacity
differs from the model, or such a run's earnings fall outside the model's by more
than one round of payments (the last round may fall either side of the end).
"""

import argparse
import heapq
import json
import os
import struct

# Scene tuning values (DataMgr, VisitorMgr, SkyMgr, MuseumMgr settings).
SCENE = {
    "visitorPayBase": 99,  # money: constant part of one visitor payment
    "visitorPayConficient": 1.15,  # money: growth of one visitor payment per level
    "visitorPaySec": 5.0,  # seconds between two payments of one visitor
    "visitorHeartUpPercentage": 200,  # a heart tap pays this percent of the held money
    "visitorHeartRate": 8.0,  # percent chance of a heart per payment
    "visitorHeartDisapperSec": 6.0,  # seconds a heart waits for its tap
    "visitorHeartMaxCount": 2,  # hearts shown at once, all visitors together
    "visitorMoneyPopupMaxCount": 5,  # money popups within 2 s before payouts are held
    "meteorAppearSec": 20.0,  # seconds between meteors
    "meteorUpPercentage": 100,  # percent of the planet's shard effect a meteor pays
    "msgInterval": 4.0,  # seconds between tutorial messages
    "museumLv": 1,
    "museumMoneyBoostLv": 1,
    "museumShardBoostLv": 1,
}

SPAWN_FIRST = 3.5  # mean of the first spawn check, drawn in [2, 5] s
SPAWN_PERIOD = 5.0
METEOR_PAY_DELAY = 8.333333
CAPACITY = ((5, 3), (10, 6), (20, 9), (30, 12), (40, 15))
ZODIAC_PRICES = (50, 5000, 20000, 100000)
INT_MAX = 2147483647
APPEAR_BLOCK = 14.0 + 2.2  # appearance, then the fade back to the museum


def f32(x):
    """The value a 32-bit float field holds."""
    return struct.unpack("f", struct.pack("f", x))[0]


def capacity(level):
    for bound, count in CAPACITY:
        if level < bound:
            return count
    return 15


class Economy:
    """The game's formulas, with the number types the game uses."""

    def __init__(self, plnt, scene):
        self.plnt = plnt
        self.scene = scene

    def cost(self, level):
        rate = f32(self.plnt["costRateUp"])
        return int(rate ** (level - 1) * self.plnt["costFirst"])

    def money(self, level):
        s = self.scene
        value = s["visitorPayConficient"] ** (level - 1) * level + s["visitorPayBase"]
        return min(int(value), INT_MAX)

    def shard_effect(self, level):
        p = self.plnt
        steps = level // p["spEachLv"] if p["spEachLv"] != 0 else 0
        return p["effectFirst"] + p["effectRatePlus"] * (level - 1) + steps * p["spRatePlus"]

    def meteor(self, level):
        return self.shard_effect(level) * self.scene["meteorUpPercentage"] // 100

    def money_per_sec(self, level):
        m = capacity(level) * self.money(level)
        return int(m * f32(1.0 / self.scene["visitorPaySec"]))

    def shards_per_sec(self, level):
        return int(self.meteor(level) * f32(1.0 / self.scene["meteorAppearSec"]))

    def offline_hour(self, level):
        periods = int(f32(3600.0 / self.scene["visitorPaySec"]))
        meteors = int(f32(3600.0) / f32(self.scene["meteorAppearSec"]))
        return (self.money(level) * capacity(level) * periods, self.meteor(level) * meteors)


def tutorial_block(level):
    """Seconds after reaching `level` during which the tutorial hides the menus."""
    if level == 5:
        return 2 + 0.5 + 10 + 4
    if level == 15:
        return 2 + 0.5 + 12 + 3
    return 0.0


def tutorial_meteor_delay(msg):
    # Step 2: wait 2, 0.5, 10, 4, then two messages, then the meteor.
    return 2 + 0.5 + 10 + 4 + msg + msg


def simulate(eco, zodiacs, max_level, until=None, shopping=True):
    """Plays the economy; with `shopping` off nothing is bought (a run no one taps) and the
    play stops at `until` seconds. Returns the levels' and constellations' times and the
    wallet at the end."""
    s = eco.scene
    pay = s["visitorPaySec"]
    msg = s["msgInterval"]
    t, level, money, shards = 0.0, 1, 0, 0
    reached = {1: 0.0}
    unlocked, projected = {}, {}
    blocked_until = 0.0
    events = []  # (time, order, kind)
    order = 0

    def push(when, kind):
        nonlocal order
        heapq.heappush(events, (when, order, kind))
        order += 1

    visitors = capacity(1)
    for _ in range(visitors):
        push(pay, "pay")
    push(SPAWN_FIRST, "spawn")
    push(s["meteorAppearSec"], "meteor")

    unlock_level = {z["id"]: int(z["lockCondParam"][0]) for z in zodiacs}

    def buy():
        nonlocal level, money, shards, blocked_until
        if not shopping:
            return
        while t >= blocked_until and level < max_level and money >= eco.cost(level):
            money -= eco.cost(level)
            level += 1
            reached[level] = t
            for z in zodiacs:
                if unlock_level[z["id"]] == level and z["id"] not in unlocked:
                    unlocked[z["id"]] = t
            blocked_until = max(blocked_until, t + tutorial_block(level))
            if level == 5:
                push(t + tutorial_meteor_delay(msg), "meteor_once")
        for z in zodiacs:
            zid = z["id"]
            if zid in projected:
                continue
            if zid not in unlocked:
                break  # the menu is walked in table order, as a player would
            price = ZODIAC_PRICES[min(len(projected), 3)]
            if t < blocked_until or shards < price:
                break
            shards -= price
            projected[zid] = t
            blocked_until = max(blocked_until, t + APPEAR_BLOCK)

    while events and level < max_level:
        if until is not None and events[0][0] >= until:
            break
        t, _, kind = heapq.heappop(events)
        if kind == "pay":
            money += eco.money(level)
            push(t + pay, "pay")
        elif kind == "spawn":
            if visitors < capacity(level):
                visitors += 1
                push(t + pay, "pay")
            push(t + SPAWN_PERIOD, "spawn")
        elif kind in ("meteor", "meteor_once"):
            push(t + METEOR_PAY_DELAY, "shard")
            if kind == "meteor":
                push(t + s["meteorAppearSec"], "meteor")
        elif kind == "shard":
            shards += eco.meteor(level)
        buy()
    return reached, unlocked, projected, money, shards


def compare_run(eco, zodiacs, plnt, path, check):
    with open(path, encoding="utf-8") as f:
        run = json.load(f)
    museum = run.get("museum")
    play = run["playSeconds"]
    print("Run: %.1f s of play in %.2f s, %s" % (
        play, run["wallSeconds"], "a new museum" if run["freshStart"] else "continued"))
    if museum is None:
        print("The museum never opened (the game did not start): nothing to compare.")
        return 1 if check else 0
    level = museum["planetLevel"]
    reached, _, _, _, _ = simulate(eco, zodiacs, plnt["maxLv"])
    rows = [
        ("money/s", int(museum["moneyPerSecond"]), eco.money_per_sec(level), True),
        ("shards/s", int(museum["shardsPerSecond"]), eco.shards_per_sec(level), True),
        ("visitor capacity", museum["visitors"]["capacity"], capacity(level), True),
    ]
    print()
    print("| at planet Lv %d | this run | pacing model |" % level)
    print("|---|---:|---:|")
    departed = []
    for name, got, want, strict in rows:
        print("| %s | %d | %d |" % (name, got, want))
        if strict and got != want:
            departed.append("%s %d, the model %d" % (name, got, want))
    when = clock(reached[level]) if level in reached else "-"
    print("| planet Lv %d | at the end, %s of play | reached at %s |" % (level, clock(play), when))
    if run["freshStart"] and level == 1 and not museum["constellations"]["list"]:
        _, _, _, money, shards = simulate(eco, zodiacs, plnt["maxLv"], until=play, shopping=False)
        earned = int(museum["money"]) + int(museum["moneyHeldBack"])
        print("| money earned, no purchase | %d | %d |" % (earned, money))
        print("| shards earned, no purchase | %s | %d |" % (museum["shards"], shards))
        round_money = capacity(level) * eco.money(level)
        if abs(earned - money) > round_money:
            departed.append("money earned %d, the model %d" % (earned, money))
        if abs(int(museum["shards"]) - shards) > eco.meteor(level):
            departed.append("shards earned %s, the model %d" % (museum["shards"], shards))
    print()
    if departed:
        print("The run departs from the pacing model: " + "; ".join(departed) + ".")
        return 1 if check else 0
    print("The run keeps to the pacing model.")
    return 0


def clock(seconds):
    seconds = int(round(seconds))
    h, rest = divmod(seconds, 3600)
    m, sec = divmod(rest, 60)
    return "%d:%02d:%02d" % (h, m, sec)


def load(master, name):
    with open(os.path.join(master, name), encoding="utf-8") as f:
        return json.load(f)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--master", default=os.path.join(root, "assets", "master"))
    parser.add_argument("--levels", type=int, default=0, help="last level to show (default maxLv)")
    parser.add_argument("--run", metavar="SUMMARY", help="compare a headless run's summary")
    parser.add_argument("--check", action="store_true",
                        help="with --run: exit 1 when the run departs from the model")
    args = parser.parse_args()

    plnt = next(p for p in load(args.master, "plnt.json")["items"] if p["id"] == "normal")
    zodiacs = load(args.master, "zodiac.json")["items"]
    eco = Economy(plnt, SCENE)
    last = args.levels or plnt["maxLv"]
    if args.run:
        return compare_run(eco, zodiacs, plnt, args.run, args.check)
    reached, unlocked, projected, _, _ = simulate(eco, zodiacs, last)

    print("| Lv | reached at | this level | level-up cost | money/visitor | visitors | money/s | shards/meteor | shards/s |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for lv in range(1, last + 1):
        if lv not in reached:
            break
        step = reached[lv] - reached[lv - 1] if lv > 1 else 0.0
        print("| %d | %s | %s | %d | %d | %d | %d | %d | %d |" % (
            lv, clock(reached[lv]), clock(step), eco.cost(lv), eco.money(lv), capacity(lv),
            eco.money_per_sec(lv), eco.meteor(lv), eco.shards_per_sec(lv)))
    print()
    print("| # | constellation | unlock Lv | unlocked at | price | projected at |")
    print("|---:|---|---:|---:|---:|---:|")
    for i, z in enumerate(zodiacs):
        zid = z["id"]
        price = ZODIAC_PRICES[min(i, 3)]
        print("| %d | %s | %s | %s | %d | %s |" % (
            i, zid, z["lockCondParam"][0], clock(unlocked[zid]) if zid in unlocked else "-",
            price, clock(projected[zid]) if zid in projected else "-"))
    print()
    top = eco.money(last)
    print("At Lv %d one visitor pays %d; a full museum's round is %d; a heart tap on three held"
          " payments is %d (32-bit limit %d)." % (
              last, top, top * 15, 3 * top * SCENE["visitorHeartUpPercentage"], INT_MAX))
    print()
    print("| Lv | one hour away: money | one hour away: shards |")
    print("|---:|---:|---:|")
    for lv in (1, 5, 10, 20, 30, 45, 60, last):
        money, shards = eco.offline_hour(lv)
        print("| %d | %d | %d |" % (lv, money, shards))
    # The game adds visitor money in 32-bit integers before it reaches the wallet.
    return 0 if 3 * top * SCENE["visitorHeartUpPercentage"] <= INT_MAX else 1


if __name__ == "__main__":
    raise SystemExit(main())
