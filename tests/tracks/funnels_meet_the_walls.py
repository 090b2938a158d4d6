#!/usr/bin/env python3
"""Every join where the track narrows between walls has a funnel on each side that meets both
walls in line: its back end stays out of the wider lane and the narrower wall's end stays
behind its face. A wall's end that stands even a tenth of a unit in the lane stops an orb
rolling along the wall. (Funnels before low lips are left out: an orb rides over a lip.)
Usage: funnels_meet_the_walls.py SCENE.json..."""

import json
import math
import sys

WALL_THICKNESS = 0.3
ORB_CENTRE = 0.5
TOLERANCE = 0.01


def rotation(degrees):
    pitch, yaw = math.radians(degrees[0]), math.radians(degrees[1])
    cp, sp, cy, sy = math.cos(pitch), math.sin(pitch), math.cos(yaw), math.sin(yaw)
    # Yaw after pitch, as the scenes turn their objects.
    return [[cy, sy * sp, sy * cp], [0, cp, -sp], [-sy, cy * sp, cy * cp]]


def to_world(segment, point):
    m = rotation(segment["rotation"])
    return [segment["position"][i] + sum(m[i][j] * point[j] for j in range(3)) for i in range(3)]


def to_local(segment, point):
    m = rotation(segment["rotation"])
    d = [point[i] - segment["position"][i] for i in range(3)]
    return [sum(m[j][i] * d[j] for j in range(3)) for i in range(3)]


def child(segment, name):
    return next((c for c in segment["children"] if c["name"] == name), None)


def inner_face(funnel, sign):
    """The funnel's face towards the lane: a point on it and its direction, in the segment."""
    angle = math.radians(funnel.get("rotation", [0, 0, 0])[1])
    axis = (math.sin(angle), math.cos(angle))
    inward = (-sign * math.cos(angle), sign * math.sin(angle))
    half = WALL_THICKNESS / 2
    at = (funnel["position"][0] + inward[0] * half, funnel["position"][2] + inward[1] * half)
    return at, axis, funnel["scale"][2] / 2


def faults(previous, segment):
    found = []
    for side, sign in (("Left", -1), ("Right", 1)):
        wall = child(segment, f"Wall {side}")
        funnel = child(segment, f"Funnel {side}")
        if funnel is None:
            found.append(f"no funnel on the {side.lower()}")
            continue
        at, axis, half = inner_face(funnel, sign)
        # Where this segment's wall starts, the funnel's face must be no further out than the
        # wall's.
        wall_start = wall["position"][2] - wall["scale"][2] / 2
        face_x = at[0] + axis[0] * (wall_start - at[1]) / axis[1]
        wall_x = wall["position"][0] - sign * WALL_THICKNESS / 2
        if sign * (face_x - wall_x) > TOLERANCE:
            found.append(f"the {side.lower()} wall's end stands {abs(face_x - wall_x):.2f} "
                         f"in the lane")
        # Its back end, in the wider segment, must stay behind that wall's face.
        back = to_local(previous, to_world(segment, [at[0] - axis[0] * half, ORB_CENTRE,
                                                     at[1] - axis[1] * half]))
        lane = previous["children"][0]["scale"][0] / 2
        if abs(back[0]) < lane - TOLERANCE:
            found.append(f"the {side.lower()} funnel's back end stands {lane - abs(back[0]):.2f} "
                         f"in the wider lane")
    return found


def walled(segment):
    return child(segment, "Wall Left")["scale"][1] > 0.5 + 0.1


def segments(scene):
    stage = next(o for o in scene["objects"] if o["name"] == "Stage")
    track = next(c for c in stage["children"] if c["name"] == "Track")
    return [c for c in track["children"] if c["name"].startswith("Segment")]


def main():
    failed = False
    for path in sys.argv[1:]:
        with open(path) as f:
            laid = segments(json.load(f))
        for previous, segment in zip(laid, laid[1:]):
            narrower = (segment["children"][0]["scale"][0]
                        < previous["children"][0]["scale"][0] - 0.05)
            if not narrower or not walled(segment):
                continue
            for fault in faults(previous, segment):
                print(f"{path}: {segment['name']}: {fault}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
