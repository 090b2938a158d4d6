"""The parameter table of the race tracks, in marathon order: tools/make_track.py builds each
track's race scene from its row here. A track either lists its segments ("rows", the first
track, laid out by hand) or has them drawn from its seed by the generator, under its
parameters ("layout"). "theme" is its scenery and light."""

# Segment rows: length (world units), pitch (degrees downhill), yaw change over the segment
# (degrees, + turns towards +x), width, wall height (0.25 is a lip an explosion or a cyclone
# can push an orb over) and extras: "platforms" for earthquake platforms, "drop" for a step
# down at the segment's start (world units).
MEADOW_ROWS = [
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

# Layout parameters of a drawn track:
#   sections      stretches between the features (each 2..4 ordinary segments)
#   features      the places that make the track, in an order the seed shuffles: "narrow"
#                 (low lips: explosions and cyclones push orbs off), "ramp" (steep, then a
#                 step down), "bend" (three segments turning the same way), "drop" (a step
#                 down onto a wide landing), "straight" (a long straight run: the squirt's place)
#   pitch         range of an ordinary segment's pitch (degrees)
#   yaw           largest turn of an ordinary segment (degrees)
#   width         width of every walled segment
#   narrow_width  width between the lips of a narrow place
#   wall          wall height of an ordinary segment
#   platforms     chance of an ordinary segment carrying earthquake platforms
TRACKS = [
    dict(name="meadow", title="Meadow", scene="Game", seed=0, rows=MEADOW_ROWS,
         theme=dict(suffix="", sky="SkyDay", ambient=[0.36, 0.38, 0.46, 1],
                    sun=dict(color="#FFF2DC", intensity=1.1, rotation=[50, 30, 0]),
                    marathon_skies=["SkyDusk", "SkyDay", "SkyNight", "SkySunset"],
                    ground="meadow", trees=110, rocks=60, valley=34.0)),
    dict(name="canyon", title="Canyon", scene="TrackCanyon", seed=211,
         layout=dict(sections=5, features=["bend", "bend", "narrow", "ramp", "drop"],
                     pitch=(10.0, 12.0), yaw=6.0, width=7.5, narrow_width=4.8, wall=1.5,
                     platforms=0.2),
         theme=dict(suffix="Canyon", sky="SkyCanyon", ambient=[0.46, 0.36, 0.30, 1],
                    sun=dict(color="#FFC890", intensity=1.2, rotation=[32, 70, 0]),
                    sky_colors=dict(_TopColor="#3D6BAA", _HorizonColor="#F2C08A",
                                    _BottomColor="#7A4A30"),
                    floor="#E8C9A6", wall_color="#A0502E", lip="#F0B040", pillar="#8A5A40",
                    ground="canyon", trees=20, rocks=140, valley=40.0)),
    dict(name="snow", title="Snow", scene="TrackSnow", seed=307,
         layout=dict(sections=5, features=["straight", "straight", "narrow", "ramp", "bend"],
                     pitch=(9.5, 11.5), yaw=6.0, width=9.5, narrow_width=5.0, wall=1.0,
                     platforms=0.45),
         theme=dict(suffix="Snow", sky="SkySnow", ambient=[0.50, 0.54, 0.62, 1],
                    sun=dict(color="#F4F8FF", intensity=1.0, rotation=[40, -20, 0]),
                    sky_colors=dict(_TopColor="#6F90C0", _HorizonColor="#E8EEF6",
                                    _BottomColor="#B8C0CC"),
                    floor="#DDE8F4", wall_color="#4A78A8", lip="#E05050", pillar="#7C8694",
                    ground="snow", trees=130, rocks=30, valley=30.0, dark_trees=True)),
    dict(name="night", title="Night", scene="TrackNight", seed=401,
         layout=dict(sections=5, features=["narrow", "narrow", "narrow", "ramp", "bend"],
                     pitch=(10.0, 12.0), yaw=6.0, width=8.5, narrow_width=4.6, wall=1.0,
                     platforms=0.3),
         theme=dict(suffix="Night", sky="SkyNight", ambient=[0.20, 0.22, 0.36, 1],
                    sun=dict(color="#B4C0FF", intensity=0.55, rotation=[55, 150, 0]),
                    floor="#8A90A8", wall_color="#28406A", lip="#FFE070", pillar="#3A3E50",
                    ground="night", trees=90, rocks=50, valley=34.0)),
    dict(name="desert", title="Desert", scene="TrackDesert", seed=509,
         layout=dict(sections=5, features=["ramp", "ramp", "drop", "narrow", "straight"],
                     pitch=(8.5, 10.5), yaw=5.0, width=10.0, narrow_width=5.2, wall=1.0,
                     platforms=0.25),
         theme=dict(suffix="Desert", sky="SkyDesert", ambient=[0.50, 0.44, 0.34, 1],
                    sun=dict(color="#FFE6B0", intensity=1.3, rotation=[62, 10, 0]),
                    sky_colors=dict(_TopColor="#4C86C8", _HorizonColor="#F6E2B8",
                                    _BottomColor="#C8A070"),
                    floor="#F2DEB4", wall_color="#C07838", lip="#3A8A9E", pillar="#B89A70",
                    ground="desert", trees=0, rocks=90, valley=28.0)),
    dict(name="sky-islands", title="Sky Islands", scene="TrackSkyIslands", seed=601,
         layout=dict(sections=5, features=["drop", "drop", "drop", "narrow", "bend"],
                     pitch=(9.0, 11.0), yaw=6.0, width=10.0, narrow_width=4.5,
                     wall=1.0, platforms=0.3),
         theme=dict(suffix="SkyIslands", sky="SkyIslands", ambient=[0.42, 0.46, 0.56, 1],
                    sun=dict(color="#FFF6E8", intensity=1.15, rotation=[45, -40, 0]),
                    sky_colors=dict(_TopColor="#2C5EB8", _HorizonColor="#DCEBFA",
                                    _BottomColor="#F4F8FF"),
                    floor="#D8F0C8", wall_color="#6A58A8", lip="#F0A0D0", pillar="#9A9288",
                    ground="clouds", trees=0, rocks=0, valley=110.0, islands=True)),
]
