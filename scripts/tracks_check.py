#!/usr/bin/env python3
"""Plays every track with `orbrace simulate` (one hard computer player against three easy
ones) and refuses a track whose winning times fall outside 40-90 s, where a race does not
finish, where an orb falls through the track or stands still for more than 10 s, or where the
hard player does not win clearly (at least 1.5 times the wins of the best easy one). Prints a
table per track; exits 1 when a track is refused.

    scripts/tracks_check.py ORBRACE [--races N] [--jobs J] [--seed S] [TRACK...]
"""

import argparse
import json
import statistics
import subprocess
import sys

FASTEST, SLOWEST = 40.0, 90.0
LONGEST_STILL = 10.0
HARD_OVER_EASY = 1.5
PANELS = "hard,easy,easy,easy"


def simulate(orbrace, track, races, jobs, seed):
    run = subprocess.run([orbrace, "simulate", "--track", track, "--races", str(races),
                          "--jobs", str(jobs), "--seed", str(seed), "--cpu", PANELS,
                          "--json", "-"], capture_output=True, text=True)
    if run.returncode != 0:
        return None, run.stderr.strip().splitlines()[-1:] or [f"exit {run.returncode}"]
    return json.loads(run.stdout), []


def judge(report):
    """The table's rows and the reasons to refuse the track."""
    races = report["races"]
    times = [r["raceSeconds"] for r in races if r["winner"]]
    unfinished = [r["race"] for r in races if not r["winner"]]
    fell = sum(r["track"]["fellThrough"] for r in races)
    still = [r["race"] for r in races if r["track"]["longestStuckSeconds"] > LONGEST_STILL]
    still_places = [(r["track"].get("stuckSegment", ""), r["track"].get("stuckAt"))
                    for r in races if r["track"]["longestStuckSeconds"] > LONGEST_STILL]
    wins = {}
    for r in races:
        for racer in r["racers"]:
            wins.setdefault((racer["number"], racer["kind"]), 0)
            if racer["number"] == r["winner"]:
                wins[(racer["number"], racer["kind"])] += 1
    hard = sum(n for (_, kind), n in wins.items() if kind == "CPU Hard")
    best_easy = max((n for (_, kind), n in wins.items() if kind == "CPU Easy"), default=0)
    effects = {}
    for r in races:
        for kind, figures in r["track"]["effects"].items():
            total = effects.setdefault(kind, [0, 0])
            total[0] += figures["played"]
            total[1] += figures["changedSpeed"]
    teleports = statistics.mean(r["track"]["teleports"] for r in races) if races else 0.0

    rows = [("races", f"{len(races)}")]
    if times:
        rows.append(("winning time (min / median / max)",
                     f"{min(times):.1f} / {statistics.median(times):.1f} / {max(times):.1f} s"))
    rows.append(("teleports per race", f"{teleports:.2f}"))
    for kind in sorted(effects):
        played, changed = effects[kind]
        rows.append((f"{kind} changed an orb's speed", f"{changed} of {played} plays"))
    past = sum(r["track"]["pastEveryTeleporter"] for r in races)
    rows.append(("orbs past every teleporter (caught below)", f"{past}"))
    rows.append(("orbs through a floor", f"{fell}"))
    rows.append(("races with an orb still > 10 s", f"{len(still)}"))
    for segment, at in still_places[:5]:
        where = f"({at[0]:.1f}, {at[1]:.1f}, {at[2]:.1f})" if at else "?"
        rows.append(("  still at", f"{segment or 'off the track'} {where}"))
    rows.append(("hard vs best easy wins", f"{hard} : {best_easy}"))

    refusals = []
    if unfinished:
        refusals.append(f"races without a winner: {unfinished[:10]}")
    if times and (min(times) < FASTEST or max(times) > SLOWEST):
        refusals.append(f"winning times {min(times):.1f}-{max(times):.1f} s, outside "
                        f"{FASTEST:.0f}-{SLOWEST:.0f} s")
    if fell:
        refusals.append(f"{fell} orbs fell through a floor")
    if still:
        refusals.append(f"an orb stood still for more than {LONGEST_STILL:.0f} s in races "
                        f"{still[:10]}")
    if hard < HARD_OVER_EASY * best_easy or hard == 0:
        refusals.append(f"the hard player won {hard} races, the best easy one {best_easy}: "
                        f"less than {HARD_OVER_EASY}x")
    return rows, refusals


def list_tracks(orbrace):
    run = subprocess.run([orbrace, "--list-tracks"], capture_output=True, text=True, check=True)
    return run.stdout.split()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("orbrace")
    parser.add_argument("--races", type=int, default=200)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("tracks", nargs="*")
    args = parser.parse_intermixed_args()
    tracks = args.tracks or list_tracks(args.orbrace)
    refused = []
    for track in tracks:
        report, errors = simulate(args.orbrace, track, args.races, args.jobs, args.seed)
        if report is None:
            print(f"{track}: simulate failed: {' '.join(errors)}\n")
            refused.append(track)
            continue
        rows, refusals = judge(report)
        width = max(len(label) for label, _ in rows)
        print(f"{track}")
        for label, value in rows:
            print(f"  {label:<{width}}  {value}")
        print(f"  {'REFUSED: ' + '; '.join(refusals) if refusals else 'passes'}\n")
        if refusals:
            refused.append(track)
    if refused:
        print(f"refused: {', '.join(refused)}")
        return 1
    print(f"all {len(tracks)} tracks pass")
    return 0


if __name__ == "__main__":
    sys.exit(main())
