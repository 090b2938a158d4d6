#!/bin/sh
# Draws the README's pictures: the game runs in a virtual X server and saves one frame of the
# main menu, of the player selection of a quick race, of a race under way and of a race on
# each track into docs/.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build; needs xvfb-run)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
GAME="$BUILD/orbrace"
if [ ! -x "$GAME" ]; then
    echo "no game at $GAME: build it first (make, or cmake --build $BUILD)" >&2
    exit 1
fi
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 1; }
mkdir -p docs
# The pictures never touch the player's own store.
PREFS=$(mktemp -d)
trap 'rm -rf "$PREFS"' EXIT

shot() {
    name=$1
    frame=$2
    shift 2
    xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --window 1280x720 --seed 11 \
        --prefs "$PREFS/prefs.sqlite3" --log-level warning \
        --screenshot "docs/$name.png" --screenshot-frame "$frame" "$@"
    echo "docs/$name.png"
}

# 2.5 s into the menu: the title over the endless track, the fade-in over.
shot menu 150 --scene MainMenu
# A quick race once the opening spin has handed over to the player selection.
shot player-selection 390 --scene Game --mode quick
# A later marathon race, about five seconds after its start.
shot race 540 --scene Game --mode marathon:2:Water
# Each track, about five seconds into a marathon race at the level that races on it.
level=1
for track in $("$GAME" --list-tracks); do
    shot "track-$track" 540 --mode "marathon:$level:Water"
    level=$((level + 1))
done
