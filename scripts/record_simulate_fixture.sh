#!/bin/sh
# Records the race lines that SimulateCommand.RaceLinesMatchTheRecordedFixture expects, from
# the game built in BUILD_DIR (default: build). Run it only when race results are meant to
# change, and say so in the commit.
# Usage: scripts/record_simulate_fixture.sh [BUILD_DIR]
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=tests/data/simulate/fixture_lines.txt
{
    echo "# Race lines of orbrace simulate, for any --jobs. Regenerate: scripts/record_simulate_fixture.sh"
    for command in "--races 4 --seed 1" "--races 2 --seed 3 --marathon-level 1"; do
        echo "> $command"
        # shellcheck disable=SC2086
        "$BUILD/orbrace" simulate $command --jobs 1 | grep '^race '
    done
} >"$OUT"
echo "wrote $OUT"
