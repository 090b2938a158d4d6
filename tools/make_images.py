#!/usr/bin/env python3
"""Draws the game's generated pictures: the application icon, the sandbox checker texture,
a soft star sprite, the four element symbols, the orb skins and the track textures.
Run from the repository root: python3 tools/make_images.py"""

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



# --- Element symbols --------------------------------------------------------------------
# Each symbol is a set of shapes in unit coordinates (0..1, y down), drawn white on clear.
# Shapes are signed distances (negative inside); a symbol is the union of its "add" shapes
# minus its "cut" shapes, anti-aliased over one pixel.

def seg_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy + 1e-12)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def stroke(points, width):
    """A polyline of the given full width."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    box = (min(xs) - width, min(ys) - width, max(xs) + width, max(ys) + width)

    def sd(x, y):
        d = min(seg_distance(x, y, *points[i], *points[i + 1]) for i in range(len(points) - 1))
        return d - width / 2
    return box, sd


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    box = (min(xs), min(ys), max(xs), max(ys))
    n = len(points)

    def sd(x, y):
        d = min(seg_distance(x, y, *points[i], *points[(i + 1) % n]) for i in range(n))
        inside = False
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -d if inside else d
    return box, sd


def teardrop(cx, top, bottom, radius, sway=0.0, lean=0.0, steps=48):
    """A flame or drop outline: round at the bottom, drawn up to a tip at `top`; `sway` bends
    the upper part sideways like a flickering flame, `lean` moves the tip sideways."""
    centre_y = bottom - radius
    left, right = [], []
    for i in range(steps + 1):
        t = i / steps
        y = top + (bottom - top) * t
        if y >= centre_y:
            w = radius * math.sqrt(max(0.0, 1 - ((y - centre_y) / radius) ** 2))
        else:
            k = (y - top) / (centre_y - top)
            w = radius * k ** 1.4
        shift = sway * math.sin(t * math.pi * 1.3) * (1 - t) + lean * (1 - t)
        left.append((cx + shift - w, y))
        right.append((cx + shift + w, y))
    return polygon(right + left[::-1])


def wave(y, amplitude, x0, x1, width, phase=0.0, periods=2.0, steps=40):
    pts = [(x0 + (x1 - x0) * i / steps,
            y + amplitude * math.sin(phase + periods * 2 * math.pi * i / steps))
           for i in range(steps + 1)]
    return stroke(pts, width)


def spiral_wind(y, x0, x1, curl, width, steps=40):
    """A wind line: straight from x0, then curling up into a spiral of radius `curl` at x1."""
    pts = [(x0, y), (x1 - curl * 0.1, y)]
    for i in range(1, steps + 1):
        a = 1.5 * math.pi * i / steps
        r = curl * (1 - 0.55 * i / steps)
        pts.append((x1 + r * math.sin(a) - curl * 0.1, y - r + r * math.cos(a)))
    return stroke(pts, width)


SYMBOLS = {
    # A flame with two side tongues and a smaller flame cut out of its heart.
    "Fire": ([teardrop(0.52, 0.06, 0.92, 0.27, sway=0.12),
              teardrop(0.27, 0.36, 0.90, 0.15, lean=-0.10),
              teardrop(0.76, 0.42, 0.90, 0.14, lean=0.10)],
             [teardrop(0.51, 0.46, 0.86, 0.12, sway=-0.06)]),
    # Three waves, one above another.
    "Water": ([wave(0.30, 0.055, 0.12, 0.88, 0.085), wave(0.50, 0.055, 0.12, 0.88, 0.085),
               wave(0.70, 0.055, 0.12, 0.88, 0.085)], []),
    # Two mountains on a ground line, the big one with its snow line cut in.
    "Earth": ([polygon([(0.08, 0.82), (0.40, 0.22), (0.72, 0.82)]),
               polygon([(0.48, 0.82), (0.70, 0.44), (0.92, 0.82)]),
               stroke([(0.06, 0.88), (0.94, 0.88)], 0.06)],
              [stroke([(0.29, 0.43), (0.35, 0.48), (0.40, 0.42), (0.45, 0.48), (0.51, 0.43)],
                      0.045)]),
    # Three gusts of wind curling at their ends.
    "Air": ([spiral_wind(0.34, 0.08, 0.66, 0.14, 0.07), spiral_wind(0.58, 0.20, 0.80, 0.12, 0.07),
             stroke([(0.12, 0.80), (0.62, 0.80)], 0.07)], []),
}


def coverage(shapes, u, v, pixel_size):
    best = 0.0
    for (x0, y0, x1, y1), sd in shapes:
        m = pixel_size
        if x0 - m <= u <= x1 + m and y0 - m <= v <= y1 + m:
            best = max(best, max(0.0, min(1.0, 0.5 - sd(u, v) / pixel_size)))
            if best >= 1.0:
                break
    return best


def symbol_alpha(name, u, v, pixel_size):
    adds, cuts = SYMBOLS[name]
    a = coverage(adds, u, v, pixel_size)
    if a > 0 and cuts:
        a = min(a, 1 - coverage(cuts, u, v, pixel_size))
    return a


def symbol(name, size=256):
    def pixel(x, y):
        return (1.0, 1.0, 1.0, symbol_alpha(name, (x + 0.5) / size, (y + 0.5) / size, 1 / size))
    return pixel



# --- Orb skins ----------------------------------------------------------------------------
# Wrapped round the orb sphere (longitude along x, latitude along y): the element's symbol
# eight times, in two staggered rings, on the element's colour. The skins also differ in
# brightness (air lightest, earth darkest), so the orbs can be told apart without colour.
SKINS = {
    "Fire": ((0.86, 0.22, 0.06), (0.98, 0.48, 0.10), (1.0, 0.88, 0.35)),
    "Water": ((0.06, 0.22, 0.62), (0.12, 0.42, 0.85), (0.72, 0.92, 1.0)),
    "Earth": ((0.22, 0.15, 0.07), (0.38, 0.27, 0.12), (0.58, 0.82, 0.32)),
    "Air": ((0.80, 0.86, 0.94), (0.95, 0.97, 1.0), (0.36, 0.46, 0.64)),
}


def noise(x, y, seed):
    """Cheap value noise in 0..1 on integer lattice points, smoothly interpolated."""
    def h(ix, iy):
        n = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
        n = (n ^ (n >> 13)) * 1274126177 & 0xFFFFFFFF
        return (n & 0xFFFF) / 65535.0
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * fx
    b = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * fx
    return a + (b - a) * fy


def orb_skin(element, width=512, height=256):
    dark, light, mark = SKINS[element]
    # Symbol centres: (longitude, latitude) in radians; each symbol spans SPAN radians.
    span = 1.05
    centres = [(i * math.pi / 2, 0.42) for i in range(4)] + \
              [(i * math.pi / 2 + math.pi / 4, -0.42) for i in range(4)]

    def pixel(x, y):
        lon = (x + 0.5) / width * 2 * math.pi
        lat = math.pi / 2 - (y + 0.5) / height * math.pi
        n = noise(x / 24.0, y / 24.0, 7) * 0.6 + noise(x / 7.0, y / 7.0, 3) * 0.4
        k = 0.5 + 0.5 * math.sin(lat * 3.0) * 0.3 + (n - 0.5) * 0.6
        k = max(0.0, min(1.0, k))
        base = tuple(dark[i] + (light[i] - dark[i]) * k for i in range(3))
        a = 0.0
        for clon, clat in centres:
            dl = (lon - clon + math.pi) % (2 * math.pi) - math.pi
            u = dl * math.cos(lat) / span + 0.5
            v = (clat - lat) / span + 0.5
            if 0 <= u <= 1 and 0 <= v <= 1:
                a = max(a, symbol_alpha(element, u, v, 2.0 / height / span))
        return tuple(base[i] + (mark[i] - base[i]) * a for i in range(3)) + (1.0,)
    return pixel


# --- Track ----------------------------------------------------------------------------------

def track_floor(x, y, size=256):
    # Large pale stone slabs with dark joints and a little grain.
    u, v = x / size * 4, y / size * 4
    joint = min(abs(u - round(u)), abs(v - round(v)))
    j = max(0.0, min(1.0, (joint - 0.02) * 60))
    n = noise(x / 9.0, y / 9.0, 11) * 0.5 + noise(x / 3.0, y / 3.0, 5) * 0.5
    c = (0.80 + 0.12 * n) * (0.55 + 0.45 * j)
    return (c, c * 0.98, c * 0.94, 1.0)


def finish_checks(x, y, width=256, height=64):
    cell = (x * 8 // width + y * 2 // height) % 2
    c = 0.95 if cell else 0.06
    return (c, c, c, 1.0)


if __name__ == "__main__":
    write_png("assets/textures/OrbRaceIcon.png", 256, 256, icon)
    write_png("assets/textures/Checker.png", 256, 256, checker)
    write_png("assets/textures/Star.png", 128, 128, star)
    # A dark 16:9 placeholder that a video player fills with its frames.
    write_png("assets/textures/VideoScreen.png", 64, 36, lambda x, y: (0.02, 0.02, 0.05, 1.0))
    for element in SYMBOLS:
        write_png(f"assets/textures/Symbol{element}.png", 256, 256, symbol(element))
    for element in SKINS:
        write_png(f"assets/textures/OrbSkin{element}.png", 512, 256, orb_skin(element))
    write_png("assets/textures/TrackFloor.png", 256, 256, track_floor)
    write_png("assets/textures/TrackFinish.png", 256, 64, finish_checks)
