#!/usr/bin/env bash
# Replay files read by the reader built against libc++ must give what the build under test
# (libstdc++) reads from them, and be written again to the same bytes.
# Usage: same_replays_with_libcxx.sh SOURCE_DIR WORK_DIR DUMP_PROGRAM GAME
set -euo pipefail
source_dir=$1
work_dir=$2
dump=$3
game=$4
source "$(dirname "$0")/require_libcxx.sh"
require_libcxx "$work_dir"
# fmt as headers alone: the installed library is built against libstdc++.
clang++ -std=c++20 -stdlib=libc++ -O1 -DFMT_HEADER_ONLY -I "$source_dir/src" \
  "$source_dir/tests/portability/ReplayFiles.cpp" "$source_dir"/src/replay/Replay{Format,Reader,Writer}.cpp \
  -o "$work_dir/replay_files_libcxx"
# Replays of races of this build, and damaged ones.
rm -rf "$work_dir/replays"
XDG_STATE_HOME="$work_dir" "$game" simulate --races 2 --seed 9 --jobs 1 --replays "$work_dir/replays" >/dev/null
XDG_STATE_HOME="$work_dir" "$game" simulate --races 1 --seed 9 --jobs 1 --marathon-level 3 \
  --replays "$work_dir/replays/marathon" >/dev/null
head -c 100 "$work_dir/replays/race-000001.replay" >"$work_dir/replays/truncated.replay"
: >"$work_dir/replays/empty.replay"
files=("$work_dir"/replays/*.replay "$work_dir"/replays/marathon/*.replay "$source_dir"/tests/fuzz/corpus/ReplayFuzz/*)
"$dump" "${files[@]}" >"$work_dir/replays_build.txt"
"$work_dir/replay_files_libcxx" "${files[@]}" >"$work_dir/replays_libcxx.txt"
if ! diff -q "$work_dir/replays_build.txt" "$work_dir/replays_libcxx.txt" >/dev/null; then
  echo "the replays read differently with libc++ (first differences, build < > libc++):"
  diff "$work_dir/replays_build.txt" "$work_dir/replays_libcxx.txt" | head -n 8
  exit 1
fi
echo "$(grep -c '^==' "$work_dir/replays_build.txt") replay files read alike with libc++"
