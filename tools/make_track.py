#!/usr/bin/env python3
"""Builds the race scene assets/scenes/Game.json and the orb templates from the track table
below. Run from the repository root after changing the table: python3 tools/make_track.py

The track runs downhill along +z. Each row of TRACK is one segment: a floor box with its trigger
volume above it, walls (or low lips in the narrow places), the three segment effects and, on
some, earthquake platforms. Safe teleporters lie under and beside every segment, the goal
stands on the run-out after the last racing segment."""

import json
import math
import os
import sys

import make_scenery

# --- Tuning -----------------------------------------------------------------------------------
# Length (world units), pitch (degrees downhill), yaw change over the segment (degrees, + turns
# towards +x), width, wall height (0.25 is a lip an explosion or a cyclone can push an orb over)
# and extras: "platforms" for earthquake platforms, "drop" for a step down at the segment's
# start (world units).
TRACK = [
    # The start: orbs hang above it until the race begins.
    dict(length=12, pitch=5.0, yaw=0, width=9, wall=1.0),
    dict(length=13, pitch=10.0, yaw=5, width=9, wall=1.0),
    dict(length=13, pitch=11.0, yaw=5, width=8, wall=1.0, platforms=3),
    dict(length=13, pitch=11.0, yaw=-4, width=8, wall=1.0),
    dict(length=12, pitch=10.0, yaw=-6, width=8, wall=1.0),
    # First narrow place: low lips, straight.
    dict(length=12, pitch=9.0, yaw=0, width=5, wall=0.25),
    dict(length=12, pitch=9.0, yaw=0, width=5, wall=0.25),
    # A ramp: steep, then a step down onto the next part.
    dict(length=10, pitch=18.0, yaw=0, width=8, wall=1.2),
    dict(length=12, pitch=8.0, yaw=4, width=9, wall=1.0, drop=0.6),
    dict(length=13, pitch=11.0, yaw=6, width=8, wall=1.0, platforms=3),
    dict(length=13, pitch=11.0, yaw=6, width=8, wall=1.0),
    dict(length=13, pitch=10.0, yaw=-8, width=8, wall=1.0),
    # Second narrow place.
    dict(length=11, pitch=9.0, yaw=0, width=4.5, wall=0.25),
    dict(length=11, pitch=9.0, yaw=0, width=4.5, wall=0.25, platforms=2),
    dict(length=11, pitch=9.0, yaw=0, width=6, wall=0.25),
    dict(length=12, pitch=11.0, yaw=4, width=8, wall=1.0),
    dict(length=12, pitch=11.0, yaw=6, width=8, wall=1.0),
    # Second ramp.
    dict(length=10, pitch=18.0, yaw=0, width=8, wall=1.2),
    dict(length=12, pitch=8.0, yaw=5, width=9, wall=1.0, drop=0.6, platforms=3),
    dict(length=13, pitch=10.0, yaw=-5, width=8, wall=1.0),
    dict(length=13, pitch=11.0, yaw=-6, width=8, wall=1.0),
    dict(length=13, pitch=11.0, yaw=-4, width=8, wall=1.0, platforms=2),
    # Last narrow place before the finish.
    dict(length=11, pitch=9.0, yaw=0, width=5, wall=0.25),
    dict(length=11, pitch=9.0, yaw=0, width=5, wall=0.25),
    dict(length=12, pitch=11.0, yaw=3, width=8, wall=1.0, platforms=2),
    dict(length=12, pitch=10.0, yaw=3, width=8, wall=1.0),
    dict(length=12, pitch=8.0, yaw=0, width=9, wall=1.0),
]
# After the last racing segment: the goal stands at the start of this run-out, whose walls and
# end wall catch the orbs.
RUN_OUT = [dict(length=14, pitch=1.0, yaw=0, width=10, wall=1.5),
           dict(length=14, pitch=-2.0, yaw=0, width=10, wall=1.5)]

START_HEIGHT = 90.0
FLOOR_THICKNESS = 0.5
# Each floor and wall reaches this far into its neighbours, so that no seam opens at a kink.
OVERLAP = 0.5
# Trigger volumes of consecutive segments overlap by twice this, so that an orb rolling along
# the track is always inside one.
TRIGGER_EXTRA = 0.6
TRIGGER_HEIGHT = 3.5
TELEPORTER_DEPTH = 4.0
# The cyclone's height in its segment. Keep it: the cyclone's place is turned into segment
# coordinates and back when it moves to the Air orb, and another height rounds that place
# differently, which is enough to change every race after a cyclone.
CYCLONE_HEIGHT = 1.0

# Orbs: element, display name (the name the player selection gives it), skin material.
ORBS = [("Fire", "Fire", "OrbSkinFire"), ("Water", "Water", "OrbSkinWater"),
        ("Earth", "Earth", "OrbSkinEarth"), ("Air", "Air", "OrbSkinAir")]
ORB_RADIUS = 0.5
ORB_MASS = 1.0
ORB_DRAG = 0.15

# Other engineers' templates the scene places, when they exist.
CANVAS_TEMPLATE = "RaceCanvas"
CAMERA_TEMPLATE = "RaceCamera"
CARD_TEMPLATES = ["CardExplode", "CardSquirt", "CardCyclone", "CardEarthquake"]
EXPLOSION_TEMPLATE = "EffectExplosion"
TELEPORT_TEMPLATE = "EffectTeleport"
EFFECT_TEMPLATES = {"Squirt": "EffectSquirt", "Cyclone": "EffectCyclone",
                    "Earthquake": "EffectEarthquake"}
CARD_TYPE_NUMBERS = {"Squirt": 6, "Cyclone": 7, "Earthquake": 8}
MARATHON_SKIES = ["SkyDusk", "SkyDay", "SkyNight", "SkySunset"]

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def template_exists(name):
    return os.path.exists(os.path.join(ROOT, "assets", "templates", name + ".json"))


def r(v, digits=3):
    return round(v, digits)


def vec(*values):
    return [r(v) for v in values]


def box(name, position, scale, material, collider=True, rotation=None, cast=True):
    obj = {"name": name, "position": vec(*position), "scale": vec(*scale),
           "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [material],
                           "castShadows": cast}]}
    if rotation is not None:
        obj["rotation"] = vec(*rotation)
    if collider:
        obj["components"].append({"type": "BoxCollider", "size": [1, 1, 1]})
    return obj


def trigger(name, position, rotation, size, component):
    return {"name": name, "position": vec(*position), "rotation": vec(*rotation),
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": vec(*size)},
                           {"type": component}]}


def effect_object(kind, position, rotation=None):
    """A segment effect: the effect template when there is one, else the bare component."""
    name = EFFECT_TEMPLATES[kind]
    if template_exists(name):
        obj = {"name": kind, "template": name, "active": False, "position": vec(*position)}
    else:
        obj = {"name": kind, "active": False, "position": vec(*position),
               "components": [{"type": kind, "cardType": CARD_TYPE_NUMBERS[kind]}]}
    if rotation is not None:
        obj["rotation"] = vec(*rotation)
    return obj


def layout(rows, start, heading):
    """Walks the table: each segment's start point, heading and direction."""
    placed = []
    p = list(start)
    for row in rows:
        pitch = math.radians(row["pitch"])
        yaw = heading + row["yaw"] / 2
        p[1] -= row.get("drop", 0.0)
        d = (math.sin(math.radians(yaw)) * math.cos(pitch), -math.sin(pitch),
             math.cos(math.radians(yaw)) * math.cos(pitch))
        centre = [p[i] + d[i] * row["length"] / 2 for i in range(3)]
        placed.append(dict(row=row, centre=centre, yaw=yaw, start=list(p)))
        p = [p[i] + d[i] * row["length"] for i in range(3)]
        heading += row["yaw"]
    return placed, p, heading


def segment_object(index, seg, path_prefix):
    row, centre = seg["row"], seg["centre"]
    length, width, wall = row["length"], row["width"], row["wall"]
    name = f"Segment {index:02d}"
    children = [box("Floor", (0, -FLOOR_THICKNESS / 2, 0),
                    (width, FLOOR_THICKNESS, length + 2 * OVERLAP), "TrackFloor")]
    wall_material = "TrackLip" if wall < 0.5 else "TrackWall"
    for side, sign in (("Left", -1), ("Right", 1)):
        children.append(box(f"Wall {side}", (sign * (width / 2 + 0.15), wall / 2 - 0.05, 0),
                            (0.3, wall + 0.1, length + 2 * OVERLAP), wall_material))
    # The squirt sprays from the back of the segment along it (its +y turned onto the track's
    # +z), the way it speeds the orbs up.
    children.append(effect_object("Squirt", (0, 0.35, -length / 2 + 0.5), rotation=(90, 0, 0)))
    # The cyclone keeps its height when it moves to the Air orb (its vortex stands higher, in
    # its template). The earthquake's dust starts just above the floor.
    children.append(effect_object("Cyclone", (0, CYCLONE_HEIGHT, 0)))
    children.append(effect_object("Earthquake", (0, 0.8, 0)))
    platforms = []
    count = row.get("platforms", 0)
    for i in range(count):
        # Across the track in a staggered row, sunk into the floor until the earthquake raises
        # them.
        x = (i - (count - 1) / 2) * width / max(count, 1)
        z = (i % 2 - 0.5) * length * 0.3
        pname = f"Platform {i + 1}"
        platform = box(pname, (x, -0.12, z), (width / count * 0.8, 0.3, 2.0), "TrackPlatform")
        platform["active"] = False
        children.append(platform)
        platforms.append(f"{path_prefix}/{name}/{pname}")
    return {"name": name, "position": vec(*centre), "rotation": vec(row["pitch"], seg["yaw"], 0),
            "components": [
                {"type": "Segment", "earthquakePlatformArray": platforms},
                {"type": "BoxCollider", "isTrigger": True,
                 "size": vec(width + 1.0, TRIGGER_HEIGHT, length + 2 * TRIGGER_EXTRA),
                 "center": vec(0, TRIGGER_HEIGHT / 2 - 0.3, 0)}],
            "children": children}


def teleporters(index, seg):
    row, centre = seg["row"], seg["centre"]
    length, width = row["length"], row["width"]
    objs = [trigger(f"Below {index:02d}", (centre[0], centre[1] - TELEPORTER_DEPTH, centre[2]),
                    (row["pitch"], seg["yaw"], 0), (width + 16, 1.0, length + 2), "SafeTeleporter")]
    yaw = math.radians(seg["yaw"])
    for side, sign in (("Left", -1), ("Right", 1)):
        off = sign * (width / 2 + 6)
        objs.append(trigger(f"{side} {index:02d}",
                            (centre[0] + off * math.cos(yaw), centre[1] - 1,
                             centre[2] - off * math.sin(yaw)),
                            (row["pitch"], seg["yaw"], 0), (1.0, 8.0, length + 2),
                            "SafeTeleporter"))
    return objs


def pillars(index, seg):
    row, centre = seg["row"], seg["centre"]
    height = 25.0
    return {"name": f"Pillar {index:02d}",
            "position": vec(centre[0], centre[1] - FLOOR_THICKNESS - height / 2, centre[2]),
            "scale": vec(1.2, height / 2, 1.2),
            "components": [{"type": "MeshRenderer", "mesh": "Cylinder",
                            "materials": ["TrackPillar"]}]}


def goal_object(seg):
    row, start, yaw = seg["row"], seg["start"], seg["yaw"]
    width = row["width"]
    # Three units into the run-out, square to the track.
    at = [start[0] + 3.0 * math.sin(math.radians(yaw)), start[1],
          start[2] + 3.0 * math.cos(math.radians(yaw))]
    half = width / 2 + 0.6
    children = [
        {"name": "Post Left", "position": vec(-half, 2.5, 0), "scale": vec(0.5, 2.5, 0.5),
         "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["TrackGoalPost"]},
                        {"type": "BoxCollider", "size": [1, 2, 1]}]},
        {"name": "Post Right", "position": vec(half, 2.5, 0), "scale": vec(0.5, 2.5, 0.5),
         "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["TrackGoalPost"]},
                        {"type": "BoxCollider", "size": [1, 2, 1]}]},
        box("Banner", (0, 5.2, 0), (2 * half + 0.5, 1.4, 0.2), "TrackGoal", collider=False),
        box("Finish Line", (0, 0.01, 0), (width, 0.02, 0.8), "TrackGoal", collider=False,
            cast=False),
    ]
    return {"name": "Goal", "position": vec(*at), "rotation": vec(0, yaw, 0),
            "components": [{"type": "Goal"},
                           {"type": "BoxCollider", "isTrigger": True, "size": vec(width, 4, 1.2),
                            "center": [0, 2, 0]}],
            "children": children}


def orb_template(element, name, material):
    return {"name": f"Orb {element}",
            "components": [
                {"type": "Orb", "element": element, "m_name": name},
                {"type": "MeshRenderer", "mesh": "Sphere", "materials": [material]},
                {"type": "SphereCollider", "radius": ORB_RADIUS,
                 "material": {"friction": 0.6, "bounciness": 0.2}},
                {"type": "Rigidbody", "mass": ORB_MASS, "drag": ORB_DRAG, "angularDrag": 0.05}]}


def build_scene():
    placed, end, heading = layout(TRACK, (0.0, START_HEIGHT, 0.0), 0.0)
    run_out, _, _ = layout(RUN_OUT, end, heading)
    track_path = "Stage/Track"
    segments = [segment_object(i + 1, s, track_path) for i, s in enumerate(placed + run_out)]
    # The run-out ends in a wall.
    last = run_out[-1]
    yaw = math.radians(last["yaw"])
    half_len = last["row"]["length"] / 2
    end_wall = box("End Wall", (last["centre"][0] + math.sin(yaw) * half_len, last["centre"][1] + 1,
                                last["centre"][2] + math.cos(yaw) * half_len),
                   (last["row"]["width"] + 1, 3, 0.6), "TrackWall", rotation=(0, last["yaw"], 0))
    tele = []
    for i, s in enumerate(placed + run_out):
        tele += teleporters(i + 1, s)
    lowest = min(s["centre"][1] for s in placed + run_out)
    # Anything that gets past every other teleporter lands here.
    tele.append(trigger("Catch All", (0, lowest - 30, 170), (0, 0, 0), (600, 2, 800),
                        "SafeTeleporter"))

    first = placed[0]
    spawn = []
    width = first["row"]["width"]
    for i in range(4):
        x = (i - 1.5) * width / 4.4
        spawn.append({"name": f"Spawn {i + 1}",
                      "position": vec(x, first["start"][1] + ORB_RADIUS + 0.05, 2.0)})

    stage = {"name": "Stage",
             "components": [{"type": "Stage",
                             "spawnPointTransformArray": [f"Stage/Spawn Points/Spawn {i + 1}"
                                                          for i in range(4)],
                             "marathonSkyboxMaterialPerLevel": MARATHON_SKIES}],
             "children": [
                 {"name": "Spawn Points", "children": spawn},
                 {"name": "Track", "children": segments + [end_wall]},
                 goal_object(run_out[0]),
                 {"name": "Teleporters", "children": tele},
                 {"name": "Pillars",
                  "children": [pillars(i + 1, s) for i, s in enumerate(placed) if i % 2 == 0]},
                 {"name": "Landscape",
                  "children": make_scenery.build([seg["centre"] for seg in placed + run_out])},
             ]}

    cards = [c for c in CARD_TEMPLATES if template_exists(c)]
    manager = {"type": "GameManager",
               "cardHandler": {"explosionTemplate": EXPLOSION_TEMPLATE
                               if template_exists(EXPLOSION_TEMPLATE) else None},
               "orbTemplateArray": [f"Orb{e}" for e, _, _ in ORBS],
               "cardTemplateArray": cards,
               "teleportEffectTemplate": TELEPORT_TEMPLATE
               if template_exists(TELEPORT_TEMPLATE) else None,
               "startSFX": "Game Manager/Start SFX",
               "endSFX": "Game Manager/End SFX"}
    objects = [
        {"name": "Render Settings",
         "components": [{"type": "RenderSettings", "skybox": "SkyDay",
                         "ambientColor": [0.36, 0.38, 0.46, 1]}]},
        {"name": "Sun", "position": [0, 80, 0], "rotation": [50, 30, 0],
         "components": [{"type": "Light", "color": "#FFF2DC", "intensity": 1.1,
                         "shadows": True, "shadowDistance": 60, "shadowStrength": 0.7}]},
        {"name": "Game Manager", "components": [manager],
         "children": [
             {"name": "Start SFX",
              "components": [{"type": "AudioSource", "clip": "audio/CountdownBeep.wav",
                              "playOnAwake": False}]},
             {"name": "End SFX",
              "components": [{"type": "AudioSource", "clip": "audio/Victory.wav",
                              "playOnAwake": False}]}]},
        {"name": "Music",
         "components": [{"type": "AudioSource", "clip": "audio/RaceMusic.wav", "loop": True,
                         "volume": 0.6, "playOnAwake": False},
                        {"type": "MusicController"}]},
        stage,
    ]
    if template_exists(CAMERA_TEMPLATE) and "--no-camera" not in sys.argv:
        objects.append({"name": "Main Camera", "template": CAMERA_TEMPLATE})
    else:
        objects.append({"name": "Main Camera", "position": [0, 70, -20], "rotation": [30, 0, 0],
                        "components": [{"type": "Camera", "fieldOfView": 55, "nearClip": 0.3,
                                        "farClip": 800}]})
    if template_exists(CANVAS_TEMPLATE) and "--no-canvas" not in sys.argv:
        objects.append({"name": "Race Canvas", "template": CANVAS_TEMPLATE})
    return {"$comment": "Generated by tools/make_track.py: change the track table there.",
            "objects": objects}


def write(path, document):
    with open(os.path.join(ROOT, path), "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")


def main():
    write("assets/scenes/Game.json", build_scene())
    for element, name, material in ORBS:
        write(f"assets/templates/Orb{element}.json", orb_template(element, name, material))
    placed, end, _ = layout(TRACK, (0.0, START_HEIGHT, 0.0), 0.0)
    length = sum(row["length"] for row in TRACK)
    print(f"{len(TRACK) + len(RUN_OUT)} segments, {length} units to the goal, "
          f"{START_HEIGHT - end[1]:.1f} units down, goal at z {end[2]:.1f}")


if __name__ == "__main__":
    main()
