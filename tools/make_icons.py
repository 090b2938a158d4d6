#!/usr/bin/env python3
"""Draws the application icon at every size the desktop asks for, and as SVG, from the same
shapes as the game's own icon (tools/make_images.py): a rounded dark tile with the four
element orbs. Run from the repository root: python3 tools/make_icons.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_images import ORBS, icon, write_png  # noqa: E402

APP_ID = "io.github.orbrace.OrbRace"
SIZES = [16, 32, 48, 64, 128, 256, 512]
# The tile and the orbs in units of the icon's side, as make_images.icon draws them.
TILE_INSET, TILE_RADIUS = 0.04, 0.12
TILE_RGB = (0.07, 0.09, 0.16)
ORB_RADIUS, HIGHLIGHT_SHIFT = 0.16, 0.05


def hex_colour(rgb):
    return "#" + "".join(f"{max(0, min(255, round(c * 255))):02x}" for c in rgb)


def orb_stops(rgb, steps=12):
    # make_images.icon shades by the distance from a highlight up and left of the centre.
    stops = []
    for i in range(steps + 1):
        t = i / steps
        light = 1 - t
        shade = 0.45 + 0.55 * light + 0.5 * light ** 8
        colour = tuple(min(1.0, k * shade) for k in rgb)
        stops.append(f'<stop offset="{t:.3f}" stop-color="{hex_colour(colour)}"/>')
    return "".join(stops)


def svg(side=256):
    def at(v):
        return f"{v * side:.2f}"

    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}" '
             f'viewBox="0 0 {side} {side}">', "<defs>"]
    for n, ((cx, cy), rgb) in enumerate(ORBS):
        parts.append(f'<radialGradient id="orb{n}" gradientUnits="userSpaceOnUse" '
                     f'cx="{at(cx - HIGHLIGHT_SHIFT)}" cy="{at(cy - HIGHLIGHT_SHIFT)}" '
                     f'r="{at(ORB_RADIUS)}">{orb_stops(rgb)}</radialGradient>')
    parts.append("</defs>")
    size = 1 - 2 * TILE_INSET
    parts.append(f'<rect x="{at(TILE_INSET)}" y="{at(TILE_INSET)}" width="{at(size)}" '
                 f'height="{at(size)}" rx="{at(TILE_RADIUS)}" fill="{hex_colour(TILE_RGB)}"/>')
    for n, ((cx, cy), _) in enumerate(ORBS):
        parts.append(f'<circle cx="{at(cx)}" cy="{at(cy)}" r="{at(ORB_RADIUS)}" '
                     f'fill="url(#orb{n})"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


if __name__ == "__main__":
    for size in SIZES:
        folder = f"dist/icons/{size}x{size}"
        os.makedirs(folder, exist_ok=True)
        write_png(f"{folder}/{APP_ID}.png", size, size,
                  lambda x, y, size=size: icon(x, y, size))
    with open(f"dist/icons/{APP_ID}.svg", "w", encoding="utf-8") as f:
        f.write(svg())
