#!/usr/bin/env bash
# Races recorded by the build under test (g++, libstdc++) must play the same in the game built
# with clang and libc++ (preset libcxx, `make libcxx`): every replay must end "Replay matches".
# Usage: same_races_with_libcxx.sh SOURCE_DIR WORK_DIR GAME LIBCXX_BUILD_DIR
set -euo pipefail
source_dir=$1
work_dir=$2
game=$3
libcxx_dir=$4
source "$(dirname "$0")/require_libcxx.sh"
require_libcxx "$work_dir"

# Brought up to date first, so that the races are played by this commit's code; after
# `make test`, which builds it before the tests, there is nothing left to do.
if [ ! -f "$libcxx_dir/CMakeCache.txt" ]; then
  (cd "$source_dir" && cmake --preset libcxx -B "$libcxx_dir" >"$work_dir/configure.log" 2>&1) || {
    echo "cannot configure the libc++ build in $libcxx_dir (last lines):"
    tail -n 20 "$work_dir/configure.log"
    exit 1
  }
fi
if ! cmake --build "$libcxx_dir" --target orbrace -j 2 >"$work_dir/build.log" 2>&1; then
  echo "the libc++ build of the game fails (make libcxx; last lines):"
  grep -m 10 "error" "$work_dir/build.log" || tail -n 20 "$work_dir/build.log"
  exit 1
fi
libcxx_game="$libcxx_dir/orbrace"

# Quick races of computer racers on every track, and marathon races, where a bot plays the
# human's cards through the input path, on the tracks of their levels.
replays="$work_dir/replays"
rm -rf "$replays"
export XDG_STATE_HOME="$work_dir" XDG_DATA_HOME="$work_dir"
for track in $("$game" --list-tracks); do
  "$game" simulate --races 2 --seed 7 --jobs 2 --track "$track" --replays "$replays/quick-$track" >/dev/null
done
for level in 2 4 6; do
  "$game" simulate --races 2 --seed 7 --jobs 2 --marathon-level "$level" \
    --replays "$replays/marathon-$level" >/dev/null
done

played=0
failed=0
for file in "$replays"/*/*.replay; do
  played=$((played + 1))
  if out=$("$libcxx_game" --replay "$file" --headless 2>&1) && grep -q "Replay matches" <<<"$out"; then
    continue
  fi
  failed=$((failed + 1))
  # Whether this build plays it the same tells a libc++ difference from a replay fault.
  if "$game" --replay "$file" --headless >/dev/null 2>&1; then
    here="this build plays it the same"
  else
    here="this build does not play it the same either"
  fi
  echo "with libc++: $(tail -n 1 <<<"$out") ($here)"
done
[ "$failed" -eq 0 ] || echo "$failed of $played replays play differently with libc++ (kept in $replays)"

# The races simulate makes of one seed, from their seeds through the racers to the results.
"$game" simulate --races 20 --seed 1 --jobs 2 | grep '^race ' >"$work_dir/lines_build.txt"
"$libcxx_game" simulate --races 20 --seed 1 --jobs 2 | grep '^race ' >"$work_dir/lines_libcxx.txt"
if ! diff -q "$work_dir/lines_build.txt" "$work_dir/lines_libcxx.txt" >/dev/null; then
  echo "simulate --races 20 --seed 1 races differently with libc++ (build < > libc++):"
  diff "$work_dir/lines_build.txt" "$work_dir/lines_libcxx.txt" | head -n 8
  failed=$((failed + 1))
fi
[ "$failed" -eq 0 ] || exit 1
echo "$played replays of this build and 20 simulated races play the same with libc++"
