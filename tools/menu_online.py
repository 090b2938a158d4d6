"""The main menu's Online race panels (Host, Join, Back; the join form; the lobby), built with
the interface helpers of make_menu_art.py, which places them in assets/scenes/MainMenu.json."""

# The join form's rows: setting of the row, label.
JOIN_ROWS = [
    ("Address", "Host address"),
    ("Port", "Port"),
    ("Name", "Your name"),
    ("Password", "Password"),
    ("Recent", "Recent hosts"),
]
JOIN_ROW_STEP = 84
LOBBY_PANEL_SIZE = (380, 420)
LOBBY_PANEL_STEP = 420
ELEMENTS = ["Fire", "Water", "Earth", "Air"]


def button(ui, name, text, pos, size, color="#2A3050", font=50):
    return ui.obj(name, ui.rect(pos=pos, size=size), ui.image(color, 18), {"type": "Button"},
                  children=[ui.obj("Label", ui.full(), ui.label(text, font))])


def online_panel(ui):
    base = "Canvas/Online Panel/Plate"
    return ui.panel("Online Panel", "Online", [
        ui.obj("Plate", ui.rect(size=(1000, 760)), ui.image(ui.PANEL, 40),
               {"type": "OnlineScreen", "hostButton": f"{base}/Host",
                "joinButton": f"{base}/Join", "backButton": f"{base}/Back",
                "statusText": f"{base}/Status"},
               children=[
                   ui.obj("Heading", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -24),
                                             size=(900, 110)),
                          ui.label("Online race", 90, ui.TITLE_FONT)),
                   button(ui, "Host", "Host", (0, 150), (640, 96)),
                   ui.obj("Host Hint", ui.rect(pos=(0, 82), size=(900, 40)),
                          ui.label(f"<color={ui.SOFT}>A lobby on this machine; you race "
                                   "too</color>", 34)),
                   button(ui, "Join", "Join", (0, 0), (640, 96)),
                   ui.obj("Join Hint", ui.rect(pos=(0, -68), size=(900, 40)),
                          ui.label(f"<color={ui.SOFT}>Type the address of a friend's "
                                   "lobby</color>", 34)),
                   button(ui, "Back", "Back", (0, -150), (640, 96), "#8A3030"),
                   ui.obj("Status", ui.rect(pos=(0, -255), size=(940, 110)),
                          ui.label("", 36)),
                   ui.obj("Keys", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 20),
                                          size=(900, 50)),
                          ui.label(f"<color={ui.SOFT}>Up / Down: choose     Enter: go     "
                                   "Esc: back</color>", 34)),
               ]),
    ])


def join_row(ui, setting, text, index):
    path = f"Canvas/Join Panel/Plate/Rows/{text}"
    arrows = setting == "Recent"
    row = {"type": "SettingRow", "setting": setting, "valueText": f"{path}/Value"}
    children = [
        ui.obj("Label", ui.rect((0, 0), (0.4, 1), (0, 0.5), (24, 0), (0, 0)),
               ui.label(text, 42, align="Left")),
        ui.obj("Value", ui.rect((1, 0.5), pivot=(1, 0.5), pos=(-110 if arrows else -24, 0),
                                size=(470 if arrows else 560, 64)),
               ui.label("", 42, align="Left")),
    ]
    if arrows:
        row.update({"previousButton": f"{path}/Previous", "nextButton": f"{path}/Next"})
        children += [ui.arrow_button("Previous", "<", -620), ui.arrow_button("Next", ">", -60)]
    return ui.obj(text, ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -index * JOIN_ROW_STEP),
                                size=(960, 72)),
                  ui.image("#1E2338", 14), {"type": "Button"}, row, children=children)


def join_panel(ui):
    base = "Canvas/Join Panel/Plate"
    return ui.panel("Join Panel", "Join", [
        ui.obj("Plate", ui.rect(size=(1640, 1000)), ui.image(ui.PANEL, 40),
               {"type": "JoinScreen", "joinButton": f"{base}/Join", "backButton": f"{base}/Back",
                "recentList": f"{base}/Recent List", "statusText": f"{base}/Status"},
               children=[
                   ui.obj("Heading", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20),
                                             size=(1400, 110)),
                          ui.label("Join a lobby", 90, ui.TITLE_FONT)),
                   ui.obj("Rows", ui.rect((0, 1), pivot=(0, 1), pos=(40, -150),
                                          size=(960, len(JOIN_ROWS) * JOIN_ROW_STEP)),
                          children=[join_row(ui, *row, i) for i, row in enumerate(JOIN_ROWS)]),
                   ui.obj("Recent Heading", ui.rect((1, 1), pivot=(1, 1), pos=(-40, -150),
                                                    size=(560, 56)),
                          ui.label(f"<color={ui.GOLD}>Recent hosts</color>", 40)),
                   ui.obj("Recent List", ui.rect((1, 1), pivot=(1, 1), pos=(-40, -214),
                                                 size=(560, 420)),
                          ui.label("", 34, align="Top")),
                   ui.obj("Status", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 250),
                                            size=(1540, 110)),
                          ui.label("", 40)),
                   ui.obj("Picker Hint", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 190),
                                                 size=(1540, 50)),
                          ui.label(f"<color={ui.SOFT}>Type with the keys, or with a gamepad: "
                                   "Left / Right picks a character, A adds it</color>", 34)),
                   button(ui, "Join", "Join", (-180, -380), (320, 84), "#2F6A3A"),
                   button(ui, "Back", "Back", (180, -380), (320, 84), "#8A3030"),
                   ui.obj("Keys", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 16),
                                          size=(1400, 50)),
                          ui.label(f"<color={ui.SOFT}>Up / Down: choose     Enter: next     "
                                   "Esc: back</color>", 34)),
               ]),
    ])


def lobby_panel_slot(ui, index):
    path = f"Canvas/Lobby Panel/Panels/Panel {index + 1}"
    w, h = LOBBY_PANEL_SIZE
    x = (index - 1.5) * LOBBY_PANEL_STEP
    return ui.obj(f"Panel {index + 1}", ui.rect(pos=(x, 0), size=(w, h)),
                  ui.image(ui.ELEMENT_COLOR[ELEMENTS[index]], 30), {"type": "Button"},
                  {"type": "LobbyPanel", "number": index + 1, "nameText": f"{path}/Name",
                   "stateText": f"{path}/State", "background": path, "button": path},
                  children=[
                      ui.obj("Plate", ui.rect((0, 0), (1, 1), size=(-16, -16)),
                             ui.image(ui.PLATE, 24, raycast=False)),
                      ui.obj("Number", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20),
                                               size=(w - 40, 70)),
                             ui.label(str(index + 1), 60, ui.TITLE_FONT)),
                      ui.obj("Name", ui.rect(pos=(0, 20), size=(w - 40, 150)),
                             ui.label("", 52)),
                      ui.obj("State", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24),
                                              size=(w - 40, 100)),
                             ui.label("", 38)),
                  ])


def lobby_panel(ui):
    base = "Canvas/Lobby Panel"
    return ui.panel("Lobby Panel", "Lobby", [
        ui.obj("Shade", ui.rect(size=(1800, 1000)), ui.image(ui.PANEL, 40), children=[
            ui.obj("Heading", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(1400, 110)),
                   ui.label("Lobby", 90, ui.TITLE_FONT)),
            ui.obj("Info", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -130), size=(1700, 60)),
                   ui.label("", 38)),
        ]),
        ui.obj("Panels", ui.rect(pos=(0, 40), size=(1700, 440)), {"type": "LobbyScreen",
               "readyButton": f"{base}/Ready", "readyText": f"{base}/Ready/Label",
               "leaveButton": f"{base}/Leave", "startButton": f"{base}/Start",
               "infoText": f"{base}/Shade/Info",
               "statusText": f"{base}/Status"},
               children=[lobby_panel_slot(ui, i) for i in range(4)]),
        ui.obj("Status", ui.rect(pos=(0, -240), size=(1600, 60)), ui.label("", 40)),
        button(ui, "Ready", "Ready", (-400, -340), (360, 90), "#2F6A3A"),
        # Shown to the leader of a lobby whose host runs races.
        {**button(ui, "Start", "Start", (0, -340), (360, 90), "#B08A1E"), "active": False},
        button(ui, "Leave", "Leave", (400, -340), (360, 90), "#8A3030"),
        ui.obj("Keys", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(1600, 50)),
               ui.label(f"<color={ui.SOFT}>Up / Down: choose     Left / Right: computer "
                        "players (the leader)     Esc: leave</color>", 34)),
    ])


def panels(ui):
    return [online_panel(ui), join_panel(ui), lobby_panel(ui)]
