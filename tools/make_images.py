#!/usr/bin/env python3
"""Draws the game's generated pictures: the application icon, the sandbox checker texture
and a soft star sprite. Run from the repository root: python3 tools/make_images.py"""

import math
import struct
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) floats in 0..1."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(max(0, min(255, int(round(c * 255)))) for c in pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def over(dst, src):
    a = src[3] + dst[3] * (1 - src[3])
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple((src[i] * src[3] + dst[i] * dst[3] * (1 - src[3])) / a for i in range(3)) + (a,)


ORBS = [((0.30, 0.34), (1.0, 0.35, 0.2)), ((0.70, 0.34), (0.3, 0.6, 1.0)),
        ((0.30, 0.70), (0.45, 0.8, 0.3)), ((0.70, 0.70), (0.92, 0.92, 0.97))]


def icon(x, y, size=256):
    u, v = (x + 0.5) / size, (y + 0.5) / size
    # Rounded dark tile.
    qx, qy = max(abs(u - 0.5) - 0.34, 0), max(abs(v - 0.5) - 0.34, 0)
    inside = 0.12 - math.hypot(qx, qy)
    c = (0.07, 0.09, 0.16, max(0.0, min(1.0, inside * size + 0.5)))
    for (cx, cy), rgb in ORBS:
        d = math.hypot(u - cx, v - cy) / 0.16
        if d < 1.05:
            light = max(0.0, 1 - math.hypot(u - cx + 0.05, v - cy + 0.05) / 0.16)
            shade = 0.45 + 0.55 * light + 0.5 * light ** 8
            a = max(0.0, min(1.0, (1 - d) * 0.16 * size + 0.5))
            c = over(c, tuple(min(1.0, k * shade) for k in rgb) + (a,))
    return c


def checker(x, y):
    cell = ((x // 32) + (y // 32)) % 2
    base = (0.85, 0.86, 0.88) if cell else (0.55, 0.58, 0.62)
    return base + (1.0,)


def star(x, y, size=128):
    u, v = (x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5
    r = math.hypot(u, v)
    glow = max(0.0, 1 - r * 2) ** 2
    rays = max(0.0, 1 - abs(u) * 40) * max(0.0, 1 - abs(v) * 2.2) + \
        max(0.0, 1 - abs(v) * 40) * max(0.0, 1 - abs(u) * 2.2)
    a = min(1.0, glow + rays * 0.8)
    return (1.0, 0.97, 0.85, a)


if __name__ == "__main__":
    write_png("assets/textures/OrbRaceIcon.png", 256, 256, icon)
    write_png("assets/textures/Checker.png", 256, 256, checker)
    write_png("assets/textures/Star.png", 128, 128, star)
    # A dark 16:9 placeholder that a video player fills with its frames.
    write_png("assets/textures/VideoScreen.png", 64, 36, lambda x, y: (0.02, 0.02, 0.05, 1.0))
