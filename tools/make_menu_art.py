#!/usr/bin/env python3
"""Builds the front end: the intro scene assets/scenes/Intro.json, the main menu
assets/scenes/MainMenu.json, the templates they place (assets/templates/Menu*.json,
ScoreRow.json) and the intro's video screen texture. Run from the repository root after changing
the tables below: python3 tools/make_menu_art.py

The menu is drawn over an endless level track on which the four orbs roll in menu mode, seen by
the menu camera. The interface is drawn over the 3D picture, so the orb models of the options
and of the score rows are 3D objects placed in front of the camera where their interface
rectangle is (ScreenAnchoredModel); no panel image may lie under them."""

import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_images import write_png  # noqa: E402  (the project's one PNG writer)
import menu_online  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# --- Look -------------------------------------------------------------------------------------
ELEMENT_COLOR = {"Fire": "#FF6A3D", "Water": "#5AA8FF", "Earth": "#7FD957", "Air": "#E8E8F5"}
ORB_MATERIAL = {e: "OrbSkin" + e for e in ELEMENT_COLOR}
GOLD = "#FFD23F"
SOFT = "#C9CEE0"
PANEL = "#10131FF0"
PLATE = "#161A2AEB"
TITLE_FONT = "TitleText"
TEXT_FONT = "RaceCanvasText"
# Seconds of real time of a fade between panels (each way).
PANEL_FADE = 0.35

# The four options of the menu panel: element of the orb, option field, label, hint.
OPTIONS = [
    ("Fire", "marathonOption", "Marathon", "Race on and on: each win raises the level"),
    ("Water", "quickRaceOption", "Quick race", "Choose who drives each orb, then race"),
    ("Earth", "infoOption", "How to play", "The rules and the controls"),
    ("Air", "localHighScoresOption", "High scores", "Your ten best marathons"),
]
OPTION_SIZE = (920, 146)
OPTION_TOP = 235
# Left of the middle: the camera keeps the orbs of the track on the right.
OPTION_X = -300
OPTION_STEP = 160
# The wide option under the four: field, label, y.
ONLINE_OPTION = ("onlineOption", "Online race", -360)
# The desktop's two small options on one row under the four: field, label.
SMALL_OPTIONS = [("settingsOption", "Settings"), ("quitOption", "Quit")]
SMALL_OPTION_SIZE = (440, 60)
SMALL_OPTION_Y = -428
SMALL_OPTION_FONT = 44

# The settings panel's rows: setting, label.
SETTINGS = [
    ("MusicVolume", "Music volume"),
    ("EffectsVolume", "Effects volume"),
    ("Mute", "Mute"),
    ("Fullscreen", "Fullscreen"),
    ("WindowSize", "Window size"),
    ("VSync", "Vsync"),
    ("Quality", "Graphics quality"),
    ("FrameRate", "Frame rate display"),
    ("KeyUp", "Keyboard racer: up"),
    ("KeyDown", "Keyboard racer: down"),
    ("KeyPlay", "Keyboard racer: play card"),
    ("Language", "Language"),
]
SETTING_ROW_STEP = 64

INFO_TEXT = (
    "Four orbs roll down a track to the goal. Nobody steers: you play cards.\n"
    "Every card you hold slows your orb, so play them fast!\n"
    "Each card sets off its element at the orb of that element, whoever plays it:\n"
    "<color=#FF6A3D>Fire</color> explodes and pushes orbs away, "
    "<color=#5AA8FF>Water</color> speeds up a segment,\n"
    "<color=#E8E8F5>Air</color> blows a cyclone, <color=#7FD957>Earth</color> shakes the platforms.\n"
    "In a marathon, pick your orb and win race after race; a lost race ends the run.")
CONTROLS_TEXT = (
    "<color=#FFD23F>Mouse or touch</color>   click a card to play it; click an orb to pick it\n"
    "<color=#FFD23F>Keyboard</color>   Up/Down choose a card, Enter plays it, P or Esc pauses; "
    "arrows, Enter and Esc everywhere else\n"
    "<color=#FFD23F>Gamepad</color>   the stick or d-pad chooses, A plays, Start pauses, "
    "B goes back")

# --- Track behind the menu --------------------------------------------------------------------
SEGMENT_COUNT = 8
SEGMENT_LENGTH = 12.0
TRACK_WIDTH = 9.0
WALL_HEIGHT = 1.4
# Floors reach this far into their neighbours, so no seam opens between two boxes.
OVERLAP = 0.5
GROUND_DEPTH = 12.0
ORB_START_Z = 10.0


# --- Interface helpers ------------------------------------------------------------------------
def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min),
            "anchorMax": list(anchor_max if anchor_max else anchor_min), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full():
    return rect((0, 0), (1, 1))


def image(color, corner=0, raycast=None, sprite=None):
    c = {"type": "Image", "color": color}
    if corner:
        c["cornerRadius"] = corner
    if raycast is not None:
        c["raycastTarget"] = raycast
    if sprite:
        c["sprite"] = sprite
    return c


def label(text, size, font=TEXT_FONT, align="Center"):
    return {"type": "RichTextLabel", "text": text, "fontSize": size, "alignment": align,
            "fontMaterial": font}


def obj(name, *components, children=None, active=None, **extra):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    o.update(extra)
    return o


def orb_model(element, distance, fill):
    """A spinning or resting orb drawn where its parent rectangle is."""
    return obj("Model",
               {"type": "MeshRenderer", "mesh": "Sphere", "materials": [ORB_MATERIAL[element]],
                "castShadows": False, "receiveShadows": False},
               {"type": "ScreenAnchoredModel", "distance": distance, "fill": fill})


def prompt(text, y):
    return obj("Prompt", rect((0.5, 0), pivot=(0.5, 0), pos=(0, y), size=(1300, 96)),
               image("#0A0C18B3", 40),
               children=[obj("Label", full(), label(text, 52))])


# --- Panels -----------------------------------------------------------------------------------
def panel(name, kind, children):
    # Hidden until the menu shows it.
    return obj(name, full(), {"type": "MenuPanel", "panelType": kind}, children=children,
               active=False)


def element_names():
    return "      ".join(f"<color={ELEMENT_COLOR[e]}>{e}</color>" for e in ELEMENT_COLOR)


def title_panel():
    return panel("Title Panel", "Title", [
        obj("Band", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 520)), image("#07091460")),
        obj("Title", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -70), size=(1700, 270)),
            label("Orb Race", 230, TITLE_FONT)),
        obj("Elements", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -350), size=(1500, 100)),
            label(element_names(), 70)),
        prompt("Tap, click or press Enter to start", 150),
    ])


def option(element, field, text, hint, index):
    w, h = OPTION_SIZE
    y = OPTION_TOP - index * OPTION_STEP
    path = f"Canvas/Menu Panel/{text}"
    slot = h
    return {
        "name": text,
        "components": [
            rect(pos=(OPTION_X, y), size=(w, h)),
            {"type": "Button", "targetGraphic": f"{path}/Plate",
             "highlightedColor": "#FFFFFF", "normalColor": "#D9DCE6"},
            {"type": "MenuOption", "button": path, "modelTransform": f"{path}/Orb Slot/Model",
             "rotateSpeed": 40, "hoverRotateSpeed": 240, "focusMarker": f"{path}/Focus"},
        ],
        "children": [
            # The whole option takes the pointer, the orb's place included.
            obj("Hit Area", full(), image("#00000000")),
            obj("Focus", rect((0, 0), (1, 1), pos=(slot / 2, 0), size=(-slot + 20, 20)),
                image(GOLD, 34, raycast=False), active=False),
            obj("Plate", rect((0, 0), (1, 1), pos=(slot / 2, 0), size=(-slot, 0)),
                image("#FFFFFF", 28, raycast=False),
                children=[
                    obj("Fill", rect((0, 0), (1, 1), size=(-8, -8)),
                        image(PLATE, 24, raycast=False)),
                    obj("Stripe", rect((0, 0), (0, 1), (0, 0.5), (4, 0), (16, -8)),
                        image(ELEMENT_COLOR[element], 8, raycast=False)),
                    obj("Label", rect((0, 1), (1, 1), (0, 1), (48, -14), (-60, 76)),
                        label(text, 70, align="Left")),
                    obj("Hint", rect((0, 0), (1, 0), (0, 0), (48, 14), (-60, 50)),
                        label(f"<color={SOFT}>{hint}</color>", 36, align="Left")),
                ]),
            obj("Orb Slot", rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(slot, slot)),
                children=[orb_model(element, 3.0, 0.9)]),
        ],
    }


def plain_option(text, pos, size):
    """A menu option with no orb: a plate with its label."""
    path = f"Canvas/Menu Panel/{text}"
    return {
        "name": text,
        "components": [
            rect(pos=pos, size=size),
            {"type": "Button", "targetGraphic": f"{path}/Plate",
             "highlightedColor": "#FFFFFF", "normalColor": "#D9DCE6"},
            {"type": "MenuOption", "button": path, "focusMarker": f"{path}/Focus"},
        ],
        "children": [
            obj("Hit Area", full(), image("#00000000")),
            obj("Focus", rect((0, 0), (1, 1), size=(20, 20)), image(GOLD, 30, raycast=False),
                active=False),
            obj("Plate", full(), image("#FFFFFF", 24, raycast=False), children=[
                obj("Fill", rect((0, 0), (1, 1), size=(-8, -8)), image(PLATE, 20, raycast=False)),
                obj("Label", full(), label(text, SMALL_OPTION_FONT)),
            ]),
        ],
    }


def small_option(field, text, index):
    w, h = SMALL_OPTION_SIZE
    x = OPTION_X + OPTION_SIZE[1] / 2 - OPTION_SIZE[0] / 2 + w / 2 + OPTION_SIZE[1] + index * (w + 40)
    return plain_option(text, (x - OPTION_SIZE[1] / 2, SMALL_OPTION_Y), (w, h))


def wide_option(field, text, y):
    """As wide as the four options' plates, under them."""
    left = OPTION_X - OPTION_SIZE[0] / 2 + OPTION_SIZE[1]
    w = OPTION_SIZE[0] - OPTION_SIZE[1]
    return plain_option(text, (left + w / 2, y), (w, SMALL_OPTION_SIZE[1]))


def menu_panel():
    children = [
        obj("Heading", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -36), size=(1400, 150)),
            label("Orb Race", 128, TITLE_FONT)),
    ]
    children += [option(*o, i) for i, o in enumerate(OPTIONS)]
    children.append(wide_option(*ONLINE_OPTION))
    children += [small_option(*o, i) for i, o in enumerate(SMALL_OPTIONS)]
    # Why an online lobby ended, at the right above the version line.
    children.append(obj("Notice", rect((1, 0), pivot=(1, 0), pos=(-30, 84), size=(1000, 56)),
                        label("", 40, align="Right")))
    children.append(obj("Keys", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 12), size=(1600, 60)),
                        label(f"<color={SOFT}>Up / Down: choose     Enter: go     "
                              "Esc: back</color>", 40)))
    return panel("Menu Panel", "Menu", children)


def info_panel():
    return panel("Info Panel", "Info", [
        obj("Plate", rect(size=(1640, 940)), image(PANEL, 40), children=[
            obj("Heading", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(1400, 120)),
                label("How to play", 100, TITLE_FONT)),
            obj("Rules", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -165), size=(1520, 380)),
                label(INFO_TEXT, 44, align="TopLeft")),
            obj("Controls Heading", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -480), size=(1520, 70)),
                label("Controls", 60, TITLE_FONT, align="Left")),
            obj("Controls", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -560), size=(1520, 190)),
                label(CONTROLS_TEXT, 42, align="TopLeft")),
            obj("Back", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(1400, 60)),
                label(f"<color={SOFT}>Tap or press Enter to return to the menu</color>", 40)),
        ]),
    ])


def arrow_button(name, text, x):
    return obj(name, rect((1, 0.5), pivot=(0.5, 0.5), pos=(x, 0), size=(64, 56)),
               image("#2A3050", 14), {"type": "Button"},
               children=[obj("Label", full(), label(text, 44))])


def setting_row(setting, text, index):
    path = f"Canvas/Settings Panel/Plate/Rows/{text}"
    return obj(text, rect((0.5, 1), pivot=(0.5, 1), pos=(0, -index * SETTING_ROW_STEP),
                          size=(1200, 60)),
               image("#00000000", raycast=False),
               {"type": "SettingRow", "setting": setting, "valueText": f"{path}/Value",
                "previousButton": f"{path}/Previous", "nextButton": f"{path}/Next"},
               children=[
                   obj("Label", rect((0, 0), (0.55, 1), (0, 0.5), (24, 0), (0, 0)),
                       label(text, 44, align="Left")),
                   arrow_button("Previous", "<", -420),
                   obj("Value", rect((1, 0.5), pivot=(0.5, 0.5), pos=(-250, 0), size=(260, 60)),
                       label("", 44)),
                   arrow_button("Next", ">", -80),
               ])


def settings_panel():
    base = "Canvas/Settings Panel/Plate"
    return panel("Settings Panel", "Settings", [
        obj("Plate", rect(size=(1400, 1040)), image(PANEL, 40),
            {"type": "SettingsScreen", "backButton": f"{base}/Back"}, children=[
            obj("Heading", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(1200, 110)),
                label("Settings", 90, TITLE_FONT)),
            obj("Rows", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -140),
                             size=(1200, len(SETTINGS) * SETTING_ROW_STEP)),
                children=[setting_row(*row, i) for i, row in enumerate(SETTINGS)]),
            obj("Back", rect((0.5, 0), pivot=(0.5, 0), pos=(-250, 30), size=(300, 76)),
                image("#8A3030", 18), {"type": "Button"},
                children=[obj("Label", full(), label("Back", 50))]),
            obj("Keys", rect((0.5, 0), pivot=(0.5, 0), pos=(200, 38), size=(760, 60)),
                label(f"<color={SOFT}>Up / Down: choose     Left / Right: change</color>", 36)),
        ]),
    ])


def loading_panel():
    return panel("Loading Panel", "Loading", [
        obj("Shade", full(), image("#05060CD9")),
        obj("Label", rect(pos=(0, 40), size=(1400, 160)), label("Loading...", 130, TITLE_FONT)),
        obj("Hint", rect(pos=(0, -90), size=(1400, 80)),
            label("Remember: every card you hold slows you down!", 50)),
    ])


def high_scores_panel():
    base = "Canvas/High Scores Panel"
    # No plate under the whole table: the rows' orbs are drawn beneath the interface, so each
    # part has its own plate and the orbs stand beside them.
    return panel("High Scores Panel", "LocalHighScores", [
        obj("Heading", rect((0.5, 1), pivot=(0.5, 1), pos=(-40, -24), size=(880, 120)),
            image(PANEL, 36), children=[obj("Label", full(), label("High scores", 96, TITLE_FONT))]),
        obj("Rows", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -162), size=(960, 640)),
            {"type": "RowStack", "spacing": 64},
            {"type": "ScoreListMarathonDrawer", "textScoreTemplate": "ScoreRow",
             "textScoreParent": f"{base}/Rows",
             "newRecordFormatMessage": "<color=#FFD23F>{0} !</color>",
             "clearLastScoreAfterShowing": False,
             "currentScoreLabelTransform": f"{base}/Current Caption",
             "currentScoreValueTransform": f"{base}/Current Value",
             "currentScoreDefaultMessage": "",
             "orbMaterialPerElement": dict(ORB_MATERIAL)}),
        obj("Current Caption", rect((0.5, 0), pivot=(1, 0), pos=(-40, 122), size=(400, 84)),
            image(PANEL, 28), children=[obj("Label", full(),
                                            label(f"<color={GOLD}>Your run:</color>", 56))]),
        obj("Current Value", rect((0.5, 0), pivot=(0, 0), pos=(-28, 122), size=(300, 84)),
            image(PANEL, 28), label("", 56),
            children=[obj("Orb Slot", rect((1, 0.5), pivot=(0, 0.5), pos=(14, 0),
                                          size=(84, 84)),
                          children=[orb_model("Fire", 3.0, 0.85)])]),
        prompt("Tap or press Enter to return to the menu", 26),
    ])


def score_row_template():
    return {
        "$comment": "One row of the high-score table: its text and, at the right, an orb "
                    "model in the element of the run (hidden for an empty row). Written by "
                    "tools/make_menu_art.py.",
        "name": "Score Row",
        "components": [rect((0.5, 1), pivot=(0.5, 1), size=(860, 58))],
        "children": [
            obj("Back", rect((0, 0), (1, 1), (0, 0.5), (0, 0), (-90, 0)),
                image(PANEL, 14, raycast=False)),
            obj("Label", rect((0, 0), (1, 1), (0, 0.5), (28, 0), (-118, 0)),
                label("", 46, align="Left")),
            obj("Orb Slot", rect((1, 0.5), pivot=(1, 0.5), pos=(-12, 0), size=(58, 58)),
                children=[orb_model("Fire", 3.0, 0.85)]),
        ],
    }


def fader(fade_in_on_start, duration):
    return obj("Fader", full(), image("#000000"),
               {"type": "Fader", "fadeInOnStart": fade_in_on_start, "inDuration": duration,
                "outDuration": duration, "inEase": "Linear", "outEase": "Linear"})


# --- 3D ---------------------------------------------------------------------------------------
def box(name, pos, scale, material, collider=True, cast=True):
    comps = [{"type": "MeshRenderer", "mesh": "Box", "materials": [material],
              "castShadows": cast}]
    if collider:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
    return {"name": name, "position": list(pos), "scale": list(scale), "components": comps}


def teleporter(name, pos, size):
    return {"name": name, "position": list(pos),
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": list(size)},
                           {"type": "SafeTeleporter"}]}


def segment_template():
    L = SEGMENT_LENGTH + OVERLAP
    half = TRACK_WIDTH / 2
    return {
        "$comment": "One level piece of the menu's endless track: floor, walls, its trigger "
                    "volume, teleporters that bring a fallen orb back, and a strip of ground far "
                    "below, all moving together when the track moves the piece ahead. Written "
                    "by tools/make_menu_art.py.",
        "name": "Menu Segment",
        "components": [
            {"type": "Segment", "earthquakePlatformArray": []},
            {"type": "BoxCollider", "isTrigger": True, "size": [TRACK_WIDTH + 1, 3.5, L],
             "center": [0, 1.45, 0]},
        ],
        "children": [
            box("Floor", (0, -0.25, 0), (TRACK_WIDTH, 0.5, L), "TrackFloor"),
            box("Wall Left", (-half - 0.15, WALL_HEIGHT / 2 - 0.1, 0), (0.3, WALL_HEIGHT, L),
                "TrackWall"),
            box("Wall Right", (half + 0.15, WALL_HEIGHT / 2 - 0.1, 0), (0.3, WALL_HEIGHT, L),
                "TrackWall"),
            {"name": "Pillar", "position": [0, -GROUND_DEPTH / 2, 0],
             "scale": [1.2, GROUND_DEPTH / 2, 1.2],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder",
                             "materials": ["TrackPillar"], "castShadows": False}]},
            {"name": "Ground", "position": [0, -GROUND_DEPTH, 0], "scale": [18, 1, L / 10],
             "components": [{"type": "MeshRenderer", "mesh": "Plane",
                             "materials": ["TrackGround"], "castShadows": False}]},
            teleporter("Below", (0, -5, 0), (40, 1, L)),
            teleporter("Left", (-half - 3, 1, 0), (1, 10, L)),
            teleporter("Right", (half + 3, 1, 0), (1, 10, L)),
        ],
    }


def menu_track():
    segments = [{"name": f"Segment {i + 1:02d}", "template": "MenuSegment",
                 "position": [0, 0, i * SEGMENT_LENGTH]} for i in range(SEGMENT_COUNT)]
    return {"name": "Menu Track",
            "components": [{"type": "SegmentController", "minSegmentOrbDistance": 40},
                           {"type": "MenuTrackDrive", "acceleration": 4, "cruiseSpeed": 8}],
            "children": segments}


def menu_orbs():
    xs = [-3.0, -1.0, 1.0, 3.0]
    return {"name": "Orbs", "children": [
        {"name": f"Orb {e}", "template": f"Orb{e}",
         "position": [xs[i], 0.6, ORB_START_Z + (i % 2) * 2.0]}
        for i, e in enumerate(ELEMENT_COLOR)]}


def menu_camera():
    return {"name": "Menu Camera", "position": [6, 4, ORB_START_Z - 8], "rotation": [16, -28, 0],
            "components": [
                {"type": "Camera", "fieldOfView": 50, "nearClip": 0.3, "farClip": 400},
                {"type": "MenuCameraController", "minDistanceToOrbs": 8,
                 "maxDistanceToOrbs": 12, "bonusPos": [-3.2, 1.0, -1.6],
                 "eulerVariation": [6, 24, 0], "rotateRoundDuration": 12,
                 "zoomRoundDuration": 9}]}


def main_menu():
    panels = [title_panel(), menu_panel(), info_panel(), high_scores_panel(), settings_panel(),
              *menu_online.panels(sys.modules[__name__]), loading_panel()]
    canvas = {
        "name": "Canvas",
        "components": [
            {"type": "Canvas"},
            {"type": "MainMenuManager", "clickSFX": "Click SFX",
             **{field: f"Canvas/Menu Panel/{text}" for _, field, text, _ in OPTIONS},
             **{field: f"Canvas/Menu Panel/{text}" for field, text in SMALL_OPTIONS},
             ONLINE_OPTION[0]: f"Canvas/Menu Panel/{ONLINE_OPTION[1]}",
             "versionText": "Canvas/Version", "noticeText": "Canvas/Menu Panel/Notice"},
        ],
        "children": panels + [
            obj("Version", rect((1, 0), pivot=(1, 0), pos=(-30, 18), size=(600, 50)),
                label(f"<color={SOFT}>Version</color>", 34, align="Right")),
            fader(True, PANEL_FADE),
        ],
    }
    return {
        "$comment": "The main menu over an endless track with the four orbs in menu mode. "
                    "Written by tools/make_menu_art.py; edit the tool, not this file.",
        "objects": [
            {"name": "Render Settings", "components": [
                {"type": "RenderSettings", "skybox": "SkyDusk",
                 "ambientColor": [0.40, 0.38, 0.46, 1]}]},
            {"name": "Sun", "position": [0, 40, 0], "rotation": [42, -40, 0], "components": [
                {"type": "Light", "color": "#FFE6C8", "intensity": 1.1, "shadows": True,
                 "shadowDistance": 50, "shadowStrength": 0.65}]},
            {"name": "Music", "components": [
                {"type": "AudioSource", "clip": "audio/MenuMusic.wav", "loop": True,
                 "volume": 0.6, "playOnAwake": False},
                {"type": "MusicController"}]},
            {"name": "Click SFX", "components": [
                {"type": "AudioSource", "clip": "audio/ButtonClick.wav", "playOnAwake": False}]},
            menu_track(),
            menu_orbs(),
            # Before the canvas: the option models follow the camera after it has moved.
            menu_camera(),
            canvas,
        ],
    }


def intro():
    return {
        "$comment": "The first scene: the studio logo video (or the still logo), the preload of "
                    "the main menu held until the fade to black, and the music. Written by "
                    "tools/make_menu_art.py.",
        "objects": [
            {"name": "Camera", "components": [
                {"type": "Camera", "clear": "SolidColor", "backgroundColor": [0, 0, 0, 1]}]},
            {"name": "Intro", "components": [
                {"type": "IntroManager", "logoTransform": "Canvas/Still Logo",
                 "disableVideoOnDebug": False},
                {"type": "SceneLoader", "minimumTimeForWait": 1, "callOnStart": False,
                 "clearResources": False}]},
            {"name": "Music", "components": [
                {"type": "AudioSource", "clip": "audio/MenuMusic.wav", "loop": True,
                 "volume": 0.6, "playOnAwake": False},
                {"type": "MusicController"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                obj("Backdrop", full(), image("#000000")),
                obj("Video", full(), image("#FFFFFF", sprite="textures/IntroVideoScreen.png"),
                    {"type": "VideoPlayer", "isLooping": False, "playOnAwake": False,
                     "targetTexture": "textures/IntroVideoScreen.png"}),
                obj("Still Logo", full(), image("#FFFFFF", sprite="textures/StudioLogoStill.png")),
                fader(False, 0.5),
            ]},
        ],
    }


def write(relative, document):
    path = os.path.join(ROOT, relative)
    with open(path, "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")
    print("wrote", relative)


def main():
    write("assets/scenes/Intro.json", intro())
    write("assets/scenes/MainMenu.json", main_menu())
    write("assets/templates/MenuSegment.json", segment_template())
    write("assets/templates/ScoreRow.json", score_row_template())
    # The video player draws into this texture; black until the first frame arrives.
    write_png(os.path.join(ROOT, "assets/textures/IntroVideoScreen.png"), 16, 9,
              lambda x, y: (0, 0, 0, 1))
    print("wrote assets/textures/IntroVideoScreen.png")


if __name__ == "__main__":
    main()
