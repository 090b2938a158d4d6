#!/usr/bin/env python3
"""Draws the four card faces: a rounded card in the colour of the card's element with a
large white icon of its effect (explosion, squirt, cyclone, earthquake), and the glow
strip that highlights the selected card.
Run from the repository root: python3 tools/make_card_art.py"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_images import write_png  # noqa: E402  (the project's one PNG writer)

WIDTH, HEIGHT = 320, 224
CORNER = 26
OUT = os.path.join("assets", "textures")

# Element colours, the same as the orb skins and element symbols.
FIRE = (1.0, 0.35, 0.2)
WATER = (0.3, 0.6, 1.0)
EARTH = (0.45, 0.8, 0.3)
AIR = (0.80, 0.82, 0.95)


def coverage(distance):
    """Signed distance in pixels (negative inside) to an anti-aliased coverage."""
    return max(0.0, min(1.0, 0.5 - distance))


def rounded_box(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def over(dst, colour, alpha):
    return mix(dst, colour, alpha)


# Icons: signed distances in pixels, centred on (0, 0), about 150 pixels across.

def star(x, y, points=12, inner=34.0, outer=74.0):
    angle = math.atan2(y, x)
    radius = math.hypot(x, y)
    sector = math.pi / points
    t = abs(((angle % (2 * sector)) - sector) / sector)  # 1 at a tip, 0 between
    edge = inner + (outer - inner) * t ** 2.2
    return (radius - edge) * 0.8


def explosion(x, y):
    """Burst with a hot core: (distance, inner shading 0..1)."""
    return star(x, y), max(0.0, 1.0 - math.hypot(x, y) / 42.0)


def drop(x, y, cx, cy, r):
    """A water drop with its point upwards."""
    dx, dy = x - cx, y - cy
    circle = math.hypot(dx, dy) - r
    # The cone towards the point, 1.9 radii above the centre.
    tip = cy - 1.9 * r
    if y < cy:
        half = r * (y - tip) / (cy - tip)
        cone = abs(dx) - max(half, 0.0)
        if y < tip:
            cone = math.hypot(dx, y - tip)
        return min(circle, cone * 0.9)
    return circle


def squirt(x, y):
    d = drop(x, y, -8.0, 18.0, 40.0)
    for cx, cy, r in ((50.0, -40.0, 11.0), (62.0, -6.0, 8.0), (36.0, -66.0, 7.0)):
        d = min(d, math.hypot(x - cx, y - cy) - r)
    return d, 0.0


def cyclone(x, y):
    """A spiral stroke tapering from the rim to the eye."""
    radius = math.hypot(x, y)
    angle = math.atan2(y, x)
    spacing = 22.0
    best = 1e9
    for turn in range(-1, 5):
        theta = angle + 2 * math.pi * turn
        if theta < 0:
            continue
        r = spacing * theta / (2 * math.pi)
        if r > 76.0:
            continue
        width = 3.0 + 6.0 * (r / 76.0)
        best = min(best, abs(radius - r) - width)
    return best, 0.0


def earthquake(x, y):
    """Ground split by a zigzag crack, with shake marks above it."""
    ground = rounded_box(x, y, 0.0, 34.0, 78.0, 30.0, 8.0)
    # The crack: a zigzag band that cuts the ground.
    zig = 14.0 * (1 - 2 * abs(((y - 4.0) / 20.0) % 1.0 - 0.5) * 2)
    crack = abs(x - zig) - 5.0
    d = max(ground, -crack)
    # Three shake arcs over each side.
    for side in (-1.0, 1.0):
        for i, r in enumerate((26.0, 40.0)):
            cx, cy = side * 40.0, -4.0
            ring = abs(math.hypot(x - cx, y - cy) - r) - 3.5
            # Only the upper part of each arc.
            if y > cy - r * 0.35:
                ring = 1e9
            d = min(d, ring)
    return d, 0.0


def card_face(element, icon):
    top = mix(element, (1, 1, 1), 0.15)
    bottom = mix(element, (0, 0, 0), 0.45)

    def pixel(px, py):
        x, y = px + 0.5, py + 0.5
        body = rounded_box(x, y, WIDTH / 2, HEIGHT / 2, WIDTH / 2 - 1, HEIGHT / 2 - 1, CORNER)
        alpha = coverage(body)
        if alpha <= 0:
            return (0, 0, 0, 0)
        colour = mix(top, bottom, py / HEIGHT)
        # A thin light frame inside the edge.
        frame = abs(rounded_box(x, y, WIDTH / 2, HEIGHT / 2, WIDTH / 2 - 10, HEIGHT / 2 - 10,
                                CORNER - 8)) - 2.0
        colour = over(colour, (1, 1, 1), 0.55 * coverage(frame))
        # A darker disc behind the icon, then the icon in white with a soft shadow.
        ix, iy = x - WIDTH / 2, y - HEIGHT / 2
        disc = math.hypot(ix, iy) - 96.0
        colour = over(colour, mix(element, (0, 0, 0), 0.6), 0.35 * coverage(disc))
        shadow, _ = icon(ix - 4.0, iy - 5.0)
        colour = over(colour, (0, 0, 0), 0.35 * coverage(shadow / 3.0))
        distance, shade = icon(ix, iy)
        ink = mix((1, 1, 1), (1.0, 0.95, 0.55), shade)
        colour = over(colour, ink, coverage(distance))
        # The icon's outline in the element colour keeps it crisp on light faces.
        outline = abs(distance) - 1.2
        colour = over(colour, mix(element, (0, 0, 0), 0.55), 0.8 * coverage(outline))
        return colour + (alpha,)

    return pixel


def highlight(px, py):
    """A bright glow ring that sits over the card's edge."""
    x, y = px + 0.5, py + 0.5
    w, h = WIDTH + 24, HEIGHT + 24
    d = rounded_box(x, y, w / 2, h / 2, w / 2 - 8, h / 2 - 8, CORNER + 4)
    ring = abs(d) - 3.0
    glow = math.exp(-max(abs(d) - 3.0, 0.0) / 4.0) * 0.8
    a = max(coverage(ring), glow)
    return (1.0, 0.93, 0.35, a)


def main():
    os.makedirs(OUT, exist_ok=True)
    faces = {
        "CardExplode.png": (FIRE, explosion),
        "CardSquirt.png": (WATER, squirt),
        "CardCyclone.png": (AIR, cyclone),
        "CardEarthquake.png": (EARTH, earthquake),
    }
    for name, (element, icon) in faces.items():
        write_png(os.path.join(OUT, name), WIDTH, HEIGHT, card_face(element, icon))
        print("wrote", name)
    write_png(os.path.join(OUT, "CardHighlight.png"), WIDTH + 24, HEIGHT + 24, highlight)
    print("wrote CardHighlight.png")


if __name__ == "__main__":
    main()
