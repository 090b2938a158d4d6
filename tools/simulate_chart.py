#!/usr/bin/env python3
"""Draws the results of `orbrace simulate --json FILE` as an SVG chart: per racer kind, the
share of races each racer of that kind won, and the mean race time of those wins.

    tools/simulate_chart.py results.json docs/simulate.svg
"""
import json
import sys
from xml.sax.saxutils import escape

WIDTH = 720
ROW = 44
TOP = 70
LEFT = 150
BAR = 220  # width of the longest bar, pixels
GAP = 60   # between the two bar columns
FORMAT_VERSION = 1  # of the results file
COLOURS = {"CPU Easy": "#5aa469", "CPU Normal": "#e0a31b", "CPU Hard": "#d4483b", "Bot": "#3b7dd4"}


def colour(kind):
    return COLOURS.get(kind, "#7a6fb0")


def chart(results):
    kinds = results["kinds"]
    races = len(results["races"])
    height = TOP + ROW * len(kinds) + 50
    # A kind that won nothing has no winning time (null; 0 in files without a format).
    longest_time = max([k["meanWinningSeconds"] for k in kinds if k["wins"] > 0] + [1.0])
    best_rate = max([k["winRatePerRacer"] for k in kinds] + [0.01])
    rate_x = LEFT
    time_x = LEFT + BAR + GAP
    title = f"{races} simulated races"
    if results.get("marathonLevel"):
        title += f", marathon level {results['marathonLevel']}"
    elif results.get("panels"):
        title += ", panels " + ",".join(results["panels"])
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{height}" '
        f'font-family="DejaVu Sans, sans-serif" font-size="13">',
        f'<rect width="{WIDTH}" height="{height}" fill="#ffffff"/>',
        f'<text x="16" y="26" font-size="16" font-weight="bold">{escape(title)}</text>',
        f'<text x="{rate_x}" y="{TOP - 14}" fill="#444">wins per racer</text>',
        f'<text x="{time_x}" y="{TOP - 14}" fill="#444">mean winning race time</text>',
    ]
    for i, k in enumerate(kinds):
        y = TOP + i * ROW
        label = f'{k["kind"]} (x{k["racers"]})'
        out.append(f'<text x="16" y="{y + 19}">{escape(label)}</text>')
        rate_w = BAR * k["winRatePerRacer"] / best_rate
        out.append(f'<rect x="{rate_x}" y="{y + 4}" width="{rate_w:.1f}" height="22" '
                   f'fill="{colour(k["kind"])}"/>')
        out.append(f'<text x="{rate_x + rate_w + 6:.1f}" y="{y + 19}">'
                   f'{100 * k["winRatePerRacer"]:.1f}% ({k["wins"]})</text>')
        if k["wins"] > 0:
            time_w = BAR * k["meanWinningSeconds"] / longest_time
            out.append(f'<rect x="{time_x}" y="{y + 4}" width="{time_w:.1f}" height="22" '
                       f'fill="{colour(k["kind"])}" fill-opacity="0.55"/>')
            out.append(f'<text x="{time_x + time_w + 6:.1f}" y="{y + 19}">'
                       f'{k["meanWinningSeconds"]:.1f} s</text>')
        else:
            out.append(f'<text x="{time_x}" y="{y + 19}" fill="#888">no win</text>')
    factor = results.get("realTimeFactor", 0)
    out.append(f'<text x="16" y="{height - 18}" fill="#666">'
               f'{results["raceSeconds"]:.0f} s of race time in {results["wallSeconds"]:.1f} s '
               f'({factor:.0f}x real time), mean cards held per racer: '
               + escape(", ".join(f'{k["kind"]} {k["meanCards"]:.1f}' for k in kinds))
               + '</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: simulate_chart.py RESULTS.json OUT.svg")
    with open(sys.argv[1], encoding="utf-8") as f:
        results = json.load(f)
    # Files from before the format had a number read the same.
    if results.get("formatVersion", FORMAT_VERSION) > FORMAT_VERSION:
        sys.exit(f"{sys.argv[1]}: results of format {results['formatVersion']}, "
                 f"this script reads format {FORMAT_VERSION} and older")
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(chart(results))


if __name__ == "__main__":
    main()
