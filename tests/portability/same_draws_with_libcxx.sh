#!/usr/bin/env bash
# The game's random draws built against libc++ must equal those of the build under test
# (libstdc++), or one seed would be two different races.
# Usage: same_draws_with_libcxx.sh SOURCE_DIR WORK_DIR DRAWS_PROGRAM
set -euo pipefail
source_dir=$1
work_dir=$2
draws=$3
source "$(dirname "$0")/require_libcxx.sh"
require_libcxx "$work_dir"
clang++ -std=c++20 -stdlib=libc++ -O1 -I "$source_dir/src" \
  "$source_dir/tests/portability/RandomDraws.cpp" "$source_dir/src/platform/core/Random.cpp" \
  -o "$work_dir/random_draws_libcxx"
"$draws" >"$work_dir/draws_build.txt"
"$work_dir/random_draws_libcxx" >"$work_dir/draws_libcxx.txt"
if ! diff -q "$work_dir/draws_build.txt" "$work_dir/draws_libcxx.txt" >/dev/null; then
  echo "the draws differ between the build and libc++ (first differences, build < > libc++):"
  diff "$work_dir/draws_build.txt" "$work_dir/draws_libcxx.txt" | head -n 8
  exit 1
fi
echo "$(wc -l <"$work_dir/draws_build.txt") draws alike with libc++"
