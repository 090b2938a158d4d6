#!/usr/bin/env python3
"""Builds the race scene of every track in tools/track_table.py (assets/scenes/SCENE.json, the
first track's is Game.json), their materials and the orb templates. Run from the repository
root after changing the table: python3 tools/make_track.py [--out DIR] [--no-textures] [NAME...]
(--no-textures leaves out the ground pictures, which take most of the time)
The same table gives the same files, byte for byte: a drawn track's segments come from its
seed alone.

A track runs downhill along +z. Each segment row is one segment: a floor box with its trigger
volume above it, walls (or low lips in the narrow places), the three segment effects and, on
some, earthquake platforms. Safe teleporters lie under and beside every segment, the goal
stands on the run-out after the last racing segment."""

import json
import math
import os
import sys

import random

import make_scenery
import track_table

# --- Tuning -----------------------------------------------------------------------------------
# The tracks and their parameters are in tools/track_table.py.
# After the last racing segment: the goal stands at the start of this run-out, whose walls and
# end wall catch the orbs.
RUN_OUT = [dict(length=14, pitch=1.0, yaw=0, width=10, wall=1.5),
           dict(length=14, pitch=-2.0, yaw=0, width=10, wall=1.5)]

START_HEIGHT = 90.0
FLOOR_THICKNESS = 0.5
# Each floor reaches this far into its neighbours, so that no seam opens at a kink.
OVERLAP = 0.5
# Walls reach only this far: where the track turns, a wall that reaches further into the next
# segment stands in its lane, and an orb rolling along the wall stops against its end.
WALL_OVERLAP = 0.05
# A funnel into a narrower segment starts this far back along the wider one's wall.
FUNNEL_REACH = 3.0
# Each segment starts lower than the one before ends: where the track turns or steepens, the
# next floor's reach back into this one stands above its surface at one side, an edge a slow
# orb cannot roll over. The step is that edge's height and this margin.
SEAM_MARGIN = 0.03
# Earthquake platforms lie as ramps, their front edge sunk this far, tilted this many degrees
# up towards their back: an upright box's front face, raised by the shaking, is a step a slow
# orb stops against, and the shaking never ends.
PLATFORM_SINK = 0.25
PLATFORM_TILT = 6.0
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
# Where the files are written (--out): the repository by default.
OUT = ROOT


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


def funnel(seg, previous, material):
    """Walls that lead from a wider segment into this narrower one: without them the ends of
    this segment's walls stand in the wider lane, and an orb rolling along a wall stops
    against them."""
    row = seg["row"]
    if row["wall"] < 0.5:
        return lip_funnel(row["width"], previous["row"]["width"], row["length"], row["wall"],
                          material)
    return [wall_funnel(side, sign, seg, previous, material)
            for side, sign in (("Left", -1), ("Right", 1))]


def lip_funnel(width, previous_width, length, wall, material):
    """A lip's funnel, laid square to this segment: the lip's end stands a little inside its
    line and, where the track turns, its back end a little inside the wider lane, edges an orb
    rides over at a lip's height (and the drawn tracks' races rest on where they stand)."""
    step = (previous_width - width) / 2
    angle = math.degrees(math.atan2(step, FUNNEL_REACH))
    z = -length / 2 - FUNNEL_REACH / 2 + OVERLAP
    x = width / 2 + step / 2 + 0.15
    return [box(f"Funnel {side}", (sign * x, wall / 2 - 0.05, z),
                (0.3, wall + 0.1, math.hypot(FUNNEL_REACH, step) + 0.3), material,
                rotation=(0, -sign * angle, 0))
            for side, sign in (("Left", -1), ("Right", 1))]


def wall_funnel(side, sign, seg, previous, material):
    """A wall's funnel runs from the wider segment's wall to where this segment's wall starts,
    meeting both in line: a wall's end is as high as the orb, and one standing a hand's
    breadth in the lane stops an orb rolling along the wall."""
    width, length, wall = seg["row"]["width"], seg["row"]["length"], seg["row"]["wall"]
    # Where the track turns, the wider wall runs askew in this segment's frame.
    turn = math.radians(seg["yaw"] - previous["yaw"])
    back_x, back_z = sign * (previous["row"]["width"] / 2 + 0.15), -FUNNEL_REACH
    back = (back_x * math.cos(turn) - back_z * math.sin(turn),
            back_x * math.sin(turn) + back_z * math.cos(turn) - length / 2)
    front = (sign * (width / 2 + 0.15), -length / 2 - WALL_OVERLAP)
    dx, dz = front[0] - back[0], front[1] - back[1]
    centre = ((front[0] + back[0]) / 2, (front[1] + back[1]) / 2)
    return box(f"Funnel {side}", (centre[0], wall / 2 - 0.05, centre[1]),
               (0.3, wall + 0.1, math.hypot(dx, dz) + 0.3), material,
               rotation=(0, math.degrees(math.atan2(dx, dz)), 0))


def segment_object(index, seg, path_prefix, mats, previous):
    row, centre = seg["row"], seg["centre"]
    length, width, wall = row["length"], row["width"], row["wall"]
    name = f"Segment {index:02d}"
    children = [box("Floor", (0, -FLOOR_THICKNESS / 2, 0),
                    (width, FLOOR_THICKNESS, length + 2 * OVERLAP), mats["floor"])]
    wall_material = mats["lip"] if wall < 0.5 else mats["wall"]
    for side, sign in (("Left", -1), ("Right", 1)):
        children.append(box(f"Wall {side}", (sign * (width / 2 + 0.15), wall / 2 - 0.05, 0),
                            (0.3, wall + 0.1, length + 2 * WALL_OVERLAP), wall_material))
    if previous is not None and previous["row"]["width"] > width + 0.05:
        children += funnel(seg, previous, wall_material)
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
        lift = math.sin(math.radians(PLATFORM_TILT))
        platform = box(pname, (x, 0.15 - PLATFORM_SINK - 0.3 + lift, z),
                       (width / count * 0.8, 0.3, 2.0), "TrackPlatform",
                       rotation=(-PLATFORM_TILT, 0, 0))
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


def pillars(index, seg, mats):
    row, centre = seg["row"], seg["centre"]
    height = 25.0
    return {"name": f"Pillar {index:02d}",
            "position": vec(centre[0], centre[1] - FLOOR_THICKNESS - height / 2, centre[2]),
            "scale": vec(1.2, height / 2, 1.2),
            "components": [{"type": "MeshRenderer", "mesh": "Cylinder",
                            "materials": [mats["pillar"]]}]}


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
                # At Low, with no shadow map, a soft disc under the orb stands in for its shadow.
                {"type": "MeshRenderer", "mesh": "Sphere", "materials": [material],
                 "blobShadow": True},
                {"type": "SphereCollider", "radius": ORB_RADIUS,
                 "material": {"friction": 0.6, "bounciness": 0.2}},
                {"type": "Rigidbody", "mass": ORB_MASS, "drag": ORB_DRAG, "angularDrag": 0.05}]}


def drawn_rows(seed, params):
    """A track's segments drawn from its seed: the features in shuffled order, ordinary
    stretches between them, every turn pulled back towards +z so that the track stays over
    its landscape."""
    rng = random.Random(seed)
    heading = 0.0
    # One width for every walled segment: a walled segment narrower than the one before it
    # stands its wall ends in the lane, where orbs stop.
    width = params["width"]
    rows = [dict(length=12, pitch=7.0, yaw=0, width=width, wall=params["wall"])]

    def ordinary(length=None, yaw=None):
        nonlocal heading
        if yaw is None:
            # Towards the middle, never past the largest turn.
            wish = rng.uniform(-params["yaw"], params["yaw"]) - 0.35 * heading
            yaw = max(-params["yaw"], min(params["yaw"], wish))
        row = dict(length=length or rng.choice((11, 12, 13)),
                   pitch=round(rng.uniform(*params["pitch"]), 1), yaw=round(yaw),
                   width=width, wall=params["wall"])
        if rng.random() < params["platforms"]:
            row["platforms"] = rng.choice((2, 3))
        heading += row["yaw"]
        return row

    def feature(kind):
        nonlocal heading
        if kind == "narrow":
            count = rng.choice((2, 3))
            return [dict(length=11, pitch=9.0, yaw=0, width=params["narrow_width"], wall=0.25,
                         **({"platforms": 2} if i == 1 and rng.random() < 0.5 else {}))
                    for i in range(count)]
        if kind == "ramp":
            landing = ordinary(length=12)
            landing.update(pitch=8.0, drop=0.6)
            return [dict(length=10, pitch=18.0, yaw=0, width=width, wall=params["wall"]), landing]
        if kind == "drop":
            landing = ordinary(length=13)
            landing.update(pitch=8.0, drop=1.0)
            return [landing]
        if kind == "bend":
            sign = -1 if heading > 0 else 1
            return [ordinary(yaw=sign * params["yaw"]) for _ in range(3)]
        if kind == "straight":
            return [ordinary(length=13, yaw=0) for _ in range(3)]
        raise ValueError(f"unknown feature {kind}")

    features = list(params["features"])
    rng.shuffle(features)
    for section in range(params["sections"]):
        rows += [ordinary() for _ in range(rng.choice((2, 3, 4)))]
        if section < len(features):
            rows += feature(features[section])
    # Straight onto the run-out, so that the goal stands square to the track.
    rows.append(dict(length=12, pitch=8.0, yaw=round(-heading), width=width, wall=params["wall"]))
    return rows


def seam_drop(previous, row):
    """How far `row`'s floor must start below `previous`'s end so that its reach back into it
    stays under its surface: the turn tilts it by the lanes' half width at the side, a steeper
    pitch raises its back edge."""
    turn = math.radians(previous["yaw"] / 2 + row["yaw"] / 2)
    pitch, before = math.radians(row["pitch"]), math.radians(previous["pitch"])
    tilt = math.tan(pitch) * row["width"] / 2 * abs(math.sin(turn))
    steeper = OVERLAP * max(0.0, math.sin(pitch) - math.sin(before))
    return round(tilt + steeper + SEAM_MARGIN, 3)


def with_seam_drops(rows, previous=None):
    """The rows with every join (with `previous`, the row before the first, too) stepping
    down at least its seam drop."""
    stepped = []
    for row in rows:
        if previous is not None:
            row = dict(row, drop=max(row.get("drop", 0.0), seam_drop(previous, row)))
        stepped.append(row)
        previous = row
    return stepped


def track_rows(track):
    return track["rows"] if "rows" in track else drawn_rows(track["seed"], track["layout"])


def material_names(theme):
    suffix = theme["suffix"]
    return dict(floor="TrackFloor" + suffix, wall="TrackWall" + suffix, lip="TrackLip" + suffix,
                pillar="TrackPillar" + suffix, ground="LandscapeGround" + suffix)


def track_materials(theme):
    """The track's own materials: the first track keeps the hand-made ones."""
    if not theme["suffix"]:
        return {}
    names = material_names(theme)
    return {
        names["floor"]: {"shader": "Standard", "colors": {"_Color": theme["floor"]},
                         "floats": {"_Glossiness": 0.15},
                         "textures": {"_MainTex": "textures/TrackFloor.png"}},
        names["wall"]: {"shader": "Standard", "colors": {"_Color": theme["wall_color"]},
                        "floats": {"_Glossiness": 0.45}},
        names["lip"]: {"shader": "Standard", "colors": {"_Color": theme["lip"]},
                       "floats": {"_Glossiness": 0.4}},
        names["pillar"]: {"shader": "Standard", "colors": {"_Color": theme["pillar"]},
                          "floats": {"_Glossiness": 0.2}},
        names["ground"]: {"shader": "Standard", "colors": {"_Color": "#FFFFFF"},
                          "floats": {"_Glossiness": 0.03},
                          "textures": {"_MainTex": f"textures/Ground{theme['suffix']}.png"}},
        **({theme["sky"]: {"shader": "Sky", "colors": theme["sky_colors"],
                           "floats": {"_Exponent": 0.55, "_SunSize": 0.025}}}
           if "sky_colors" in theme else {}),
    }


def islands(placed):
    """Floating rocks under the track, every other segment: what holds a sky island up."""
    objs = []
    for i, seg in enumerate(placed):
        if i % 2:
            continue
        c = seg["centre"]
        w = seg["row"]["width"]
        objs.append({"name": f"Island {i + 1:02d}",
                     "position": vec(c[0], c[1] - FLOOR_THICKNESS - 3.5, c[2]),
                     "scale": vec(w + 4, 7.0, seg["row"]["length"] + 2),
                     "components": [{"type": "MeshRenderer", "mesh": "Sphere",
                                     "materials": ["Stone"]}]})
    return objs


def build_scene(track):
    theme = track["theme"]
    mats = material_names(theme)
    rows = with_seam_drops(track_rows(track))
    run_out_rows = with_seam_drops(RUN_OUT, previous=rows[-1])
    placed, end, heading = layout(rows, (0.0, START_HEIGHT, 0.0), 0.0)
    run_out, _, _ = layout(run_out_rows, end, heading)
    track_path = "Stage/Track"
    laid = placed + run_out
    segments = [segment_object(i + 1, s, track_path, mats, laid[i - 1] if i > 0 else None)
                for i, s in enumerate(laid)]
    # The run-out ends in a wall.
    last = run_out[-1]
    yaw = math.radians(last["yaw"])
    half_len = last["row"]["length"] / 2
    end_wall = box("End Wall", (last["centre"][0] + math.sin(yaw) * half_len, last["centre"][1] + 1,
                                last["centre"][2] + math.cos(yaw) * half_len),
                   (last["row"]["width"] + 1, 3, 0.6), mats["wall"],
                   rotation=(0, last["yaw"], 0))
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

    # A track of its own sky keeps it on every marathon level.
    skies = theme.get("marathon_skies", [theme["sky"]])
    holders = ({"name": "Islands", "children": islands(placed)} if theme.get("islands") else
               {"name": "Pillars",
                "children": [pillars(i + 1, s, mats) for i, s in enumerate(placed) if i % 2 == 0]})
    stage = {"name": "Stage",
             "components": [{"type": "Stage",
                             "spawnPointTransformArray": [f"Stage/Spawn Points/Spawn {i + 1}"
                                                          for i in range(4)],
                             "marathonSkyboxMaterialPerLevel": skies}],
             "children": [
                 {"name": "Spawn Points", "children": spawn},
                 {"name": "Track", "children": segments + [end_wall]},
                 goal_object(run_out[0]),
                 {"name": "Teleporters", "children": tele},
                 holders,
                 {"name": "Landscape",
                  "children": make_scenery.build([seg["centre"] for seg in placed + run_out],
                                                 theme, OUT, "--no-textures" not in sys.argv)},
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
    sun = theme["sun"]
    objects = [
        {"name": "Render Settings",
         "components": [{"type": "RenderSettings", "skybox": theme["sky"],
                         "ambientColor": theme["ambient"]}]},
        {"name": "Sun", "position": [0, 80, 0], "rotation": sun["rotation"],
         "components": [{"type": "Light", "color": sun["color"], "intensity": sun["intensity"],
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
    full = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")


def write_material(name, document):
    full = os.path.join(OUT, "assets", "materials", name + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(json.dumps(document) + "\n")


def main():
    global OUT
    args = [a for a in sys.argv[1:] if not a.startswith("--no-")]
    if args[:1] == ["--out"]:
        OUT = os.path.abspath(args[1])
        args = args[2:]
    known = {t["name"] for t in track_table.TRACKS}
    for name in args:
        if name not in known:
            sys.exit(f"make_track.py: no track {name!r} in tools/track_table.py")
    for track in track_table.TRACKS:
        if args and track["name"] not in args:
            continue
        write(f"assets/scenes/{track['scene']}.json", build_scene(track))
        for name, document in track_materials(track["theme"]).items():
            write_material(name, document)
        rows = track_rows(track)
        placed, end, _ = layout(rows, (0.0, START_HEIGHT, 0.0), 0.0)
        length = sum(row["length"] for row in rows)
        print(f"{track['name']}: {len(rows) + len(RUN_OUT)} segments, {length} units to the "
              f"goal, {START_HEIGHT - end[1]:.1f} units down, goal at x {end[0]:.1f} "
              f"z {end[2]:.1f}")
    for element, name, material in ORBS:
        write(f"assets/templates/Orb{element}.json", orb_template(element, name, material))


if __name__ == "__main__":
    main()
