#!/usr/bin/env python3
"""The landscape around the race track: a valley with hills and mountains under and beside
the track (assets/meshes/Ground.json, a height field), its painted ground
(assets/textures/Ground.png) and props on it (trees and rocks), kept away from the track and
below it. None of it has a collider: the race is the same with or without it.
tools/make_track.py calls it with the laid-out track and its theme (tools/track_table.py: the
ground's colours, the props, the valley's depth); run that one."""

import json
import math
import os
import random

from make_images import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# The ground: extent (world units) around the track and grid spacing.
X_RANGE = (-320.0, 320.0)
Z_RANGE = (-220.0, 560.0)
CELL = 5.0
# Near the track the ground never comes closer than MIN_CLEARANCE below it (the valley's
# depth under the track is the theme's "valley").
MIN_CLEARANCE = 14.0
# Texture: texels across and the tile of fine grain laid over the painted map.
TEXTURE_WIDTH = 384
# Props: how far from the track's centre line (world units); how many is the theme's.
PROP_DISTANCE = (16.0, 90.0)
SEED = 7

# Ground colours by kind: grass (with its variation), dry patches, bare rock, the stream's
# banks and water, and the high tops.
PALETTES = {
    "meadow": dict(grass=(0.30, 0.50, 0.22), grass_vary=(0.12, 0.14, 0.05), dry=(0.62, 0.58, 0.34),
                   rock=(0.46, 0.44, 0.42), bank=(0.70, 0.64, 0.48), stream=(0.20, 0.38, 0.55),
                   tops=(0.92, 0.93, 0.96)),
    "canyon": dict(grass=(0.62, 0.36, 0.22), grass_vary=(0.12, 0.08, 0.05), dry=(0.78, 0.56, 0.36),
                   rock=(0.52, 0.30, 0.20), bank=(0.80, 0.66, 0.46), stream=(0.24, 0.46, 0.50),
                   tops=(0.86, 0.62, 0.42)),
    "snow": dict(grass=(0.86, 0.89, 0.94), grass_vary=(0.08, 0.07, 0.05), dry=(0.74, 0.80, 0.88),
                 rock=(0.44, 0.46, 0.52), bank=(0.80, 0.86, 0.92), stream=(0.56, 0.72, 0.86),
                 tops=(0.98, 0.98, 1.00)),
    "night": dict(grass=(0.10, 0.20, 0.14), grass_vary=(0.05, 0.07, 0.04), dry=(0.22, 0.24, 0.20),
                  rock=(0.20, 0.20, 0.24), bank=(0.26, 0.26, 0.30), stream=(0.10, 0.16, 0.34),
                  tops=(0.50, 0.54, 0.66)),
    "desert": dict(grass=(0.84, 0.70, 0.46), grass_vary=(0.10, 0.08, 0.06), dry=(0.90, 0.78, 0.54),
                   rock=(0.62, 0.46, 0.32), bank=(0.76, 0.62, 0.40), stream=(0.70, 0.56, 0.36),
                   tops=(0.80, 0.60, 0.40)),
    "clouds": dict(grass=(0.88, 0.92, 0.98), grass_vary=(0.10, 0.07, 0.02), dry=(0.74, 0.82, 0.94),
                   rock=(0.80, 0.86, 0.96), bank=(0.86, 0.90, 0.98), stream=(0.80, 0.88, 0.98),
                   tops=(1.00, 1.00, 1.00)),
}


def hash01(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF)


def value_noise(x, y, seed):
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = hash01(ix, iy, seed), hash01(ix + 1, iy, seed)
    c, d = hash01(ix, iy + 1, seed), hash01(ix + 1, iy + 1, seed)
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy


def fractal(x, y, seed, octaves=4):
    total, amplitude, scale, norm = 0.0, 1.0, 1.0, 0.0
    for o in range(octaves):
        total += amplitude * value_noise(x * scale, y * scale, seed + o * 17)
        norm += amplitude
        amplitude *= 0.5
        scale *= 2.0
    return total / norm


class TrackLine:
    """The track's centre line by z: x and the floor's height, from the segment centres."""

    def __init__(self, centres, theme):
        self.points = sorted((c[2], c[0], c[1]) for c in centres)
        self.valley = theme["valley"]
        self.palette = PALETTES[theme["ground"]]

    def at(self, z):
        pts = self.points
        if z <= pts[0][0]:
            return pts[0][1], pts[0][2]
        if z >= pts[-1][0]:
            return pts[-1][1], pts[-1][2]
        for (z0, x0, y0), (z1, x1, y1) in zip(pts, pts[1:]):
            if z0 <= z <= z1:
                t = (z - z0) / (z1 - z0) if z1 > z0 else 0.0
                return x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        return pts[-1][1], pts[-1][2]


def height(track, x, z):
    tx, ty = track.at(z)
    # Past the track's ends the valley carries on at the height of its nearest end.
    d = abs(x - tx)
    floor = ty - track.valley
    rise = 0.0025 * d * d if d < 60 else 9.0 + 0.3 * (d - 60)
    mountains = max(0.0, d - 110) * 0.45 * (0.6 + 0.8 * fractal(x / 90, z / 90, 3, 3))
    bumps = (fractal(x / 40, z / 40, 11) - 0.5) * 14 + (fractal(x / 9, z / 9, 23, 2) - 0.5) * 3
    h = floor + rise + mountains + bumps
    if d < 25:
        h = min(h, ty - MIN_CLEARANCE - 0.4 * d)
    return h


def grid(track):
    columns = int((X_RANGE[1] - X_RANGE[0]) / CELL) + 1
    rows = int((Z_RANGE[1] - Z_RANGE[0]) / CELL) + 1
    heights = []
    for r in range(rows):
        z = Z_RANGE[0] + r * CELL
        for c in range(columns):
            heights.append(height(track, X_RANGE[0] + c * CELL, z))
    return columns, rows, heights


def ground_colour(track, x, z, h, slope):
    tx, ty = track.at(z)
    d = abs(x - tx)
    meadow = fractal(x / 25, z / 25, 41)
    grain = fractal(x / 3, z / 3, 53, 2)
    p = track.palette
    grass = tuple(a + b * meadow for a, b in zip(p["grass"], p["grass_vary"]))
    dry = p["dry"]
    rock = p["rock"]
    c = grass
    t = max(0.0, min(1.0, (fractal(x / 60, z / 60, 61) - 0.55) * 4))
    c = tuple(a + (b - a) * t for a, b in zip(c, dry))
    t = max(0.0, min(1.0, (slope - 0.45) * 2.5))
    c = tuple(a + (b - a) * t for a, b in zip(c, rock))
    # A stream down the valley under the track, with sandy banks.
    if d < 9:
        bank = max(0.0, min(1.0, (9 - d) / 3))
        c = tuple(a + (b - a) * bank for a, b in zip(c, p["bank"]))
        if d < 5:
            c = p["stream"]
    # Snow on the high tops.
    t = max(0.0, min(1.0, (h - (ty + 25)) / 15))
    c = tuple(a + (b - a) * t for a, b in zip(c, p["tops"]))
    shade = 0.85 + 0.3 * grain
    return tuple(max(0.0, min(1.0, k * shade)) for k in c)


def texture(track, path):
    width = TEXTURE_WIDTH
    depth_units = Z_RANGE[1] - Z_RANGE[0]
    width_units = X_RANGE[1] - X_RANGE[0]
    height_px = int(width * depth_units / width_units)

    # Texture rows run from +z (top of the picture) down to -z: the mesh's v grows with z and
    # the shader flips v.
    def pixel(px, py):
        z = Z_RANGE[1] - (py + 0.5) / height_px * depth_units
        x = X_RANGE[0] + (px + 0.5) / width * width_units
        h = height(track, x, z)
        gx = (height(track, x + 2, z) - height(track, x - 2, z)) / 4
        gz = (height(track, x, z + 2) - height(track, x, z - 2)) / 4
        return ground_colour(track, x, z, h, math.hypot(gx, gz)) + (1.0,)

    write_png(path, width, height_px, pixel)


def r(v, digits=3):
    return round(v, digits)


def props(track, theme):
    rng = random.Random(SEED)
    objects = []

    def place(kind, index):
        for _ in range(50):
            z = rng.uniform(-40, 360)
            side = rng.choice((-1, 1))
            d = rng.uniform(*PROP_DISTANCE)
            tx, ty = track.at(z)
            x = tx + side * d
            h = height(track, x, z)
            # Off the racing line and well under the track (a tree is up to 14 units tall),
            # so that nothing stands between the camera and the orbs.
            top = h + (14.0 if kind == "Tree" else 4.0)
            if top < ty - 6 - 0.1 * d:
                return make(kind, index, x, h, z)
        return None

    def make(kind, index, x, h, z):
        turn = rng.uniform(0, 360)
        if kind == "Tree":
            size = rng.uniform(0.8, 1.5)
            trunk = {"name": "Trunk", "position": [0, r(2.0 * size), 0],
                     "scale": [r(0.8 * size), r(2.0 * size), r(0.8 * size)],
                     "components": [{"type": "MeshRenderer", "mesh": "Cylinder",
                                     "materials": ["TreeBark"]}]}
            crown = {"name": "Crown", "position": [0, r(6.0 * size), 0],
                     "scale": [r(5.0 * size), r(6.0 * size), r(5.0 * size)],
                     "components": [{"type": "MeshRenderer", "mesh": "Sphere",
                                     "materials": [leaves()]}]}
            return {"name": f"Tree {index:03d}", "position": [r(x), r(h - 0.3), r(z)],
                    "rotation": [0, r(turn), 0], "children": [trunk, crown]}
        size = rng.uniform(1.5, 4.5)
        return {"name": f"Rock {index:03d}", "position": [r(x), r(h + 0.2 * size), r(z)],
                "rotation": [r(rng.uniform(-15, 15)), r(turn), r(rng.uniform(-15, 15))],
                "scale": [r(size * rng.uniform(1.0, 1.6)), r(size * rng.uniform(0.5, 0.9)),
                          r(size * rng.uniform(0.9, 1.4))],
                "components": [{"type": "MeshRenderer", "mesh": "Sphere",
                                "materials": ["Stone"]}]}

    def leaves():
        choice = rng.choice(("TreeLeaves", "TreeLeavesDark"))
        return "TreeLeavesDark" if theme.get("dark_trees") else choice

    for i in range(theme["trees"]):
        obj = place("Tree", i + 1)
        if obj:
            objects.append(obj)
    for i in range(theme["rocks"]):
        obj = place("Rock", i + 1)
        if obj:
            objects.append(obj)
    return objects


def build(segment_centres, theme, out=ROOT, paint=True):
    """Writes the ground mesh and (when `paint`) its texture under `out`; returns the scene
    objects of the landscape."""
    track = TrackLine(segment_centres, theme)
    suffix = theme["suffix"]
    columns, rows, heights = grid(track)
    os.makedirs(os.path.join(out, "assets", "meshes"), exist_ok=True)
    os.makedirs(os.path.join(out, "assets", "textures"), exist_ok=True)
    mesh = {"$comment": "Generated by tools/make_scenery.py (through tools/make_track.py).",
            "heightField": {"width": X_RANGE[1] - X_RANGE[0], "depth": Z_RANGE[1] - Z_RANGE[0],
                            "columns": columns, "rows": rows, "uvTiles": [1, 1],
                            "heights": [round(h, 2) for h in heights]}}
    with open(os.path.join(out, "assets", "meshes", f"Ground{suffix}.json"), "w") as f:
        json.dump(mesh, f, separators=(",", ":"))
        f.write("\n")
    if paint:
        texture(track, os.path.join(out, "assets", "textures", f"Ground{suffix}.png"))
    centre = [(X_RANGE[0] + X_RANGE[1]) / 2, 0.0, (Z_RANGE[0] + Z_RANGE[1]) / 2]
    ground = {"name": "Ground", "position": centre,
              "components": [{"type": "MeshRenderer", "meshFile": f"meshes/Ground{suffix}.json",
                              "materials": ["LandscapeGround" + suffix], "castShadows": False}]}
    return [ground, {"name": "Props", "children": props(track, theme)}]
