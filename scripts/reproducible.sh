#!/bin/sh
# Builds the committed game twice, from two copies of the source in folders of different
# names and depths, without ccache, and checks that the game and its video module come out
# the same bytes. Usage: scripts/reproducible.sh [COMMIT]   (default: HEAD; JOBS=N)
set -eu
cd "$(dirname "$0")/.."
commit=$(git rev-parse "${1:-HEAD}")
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trees="$work/a $work/second/copy-b"
for tree in $trees; do
    mkdir -p "$tree"
    git archive "$commit" | tar -x -C "$tree"
    echo "building $commit in $tree"
    (cd "$tree" &&
        env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER CCACHE_DISABLE=1 \
            cmake --preset package >/dev/null &&
        env CCACHE_DISABLE=1 cmake --build --preset package -j "$jobs" \
            --target orbrace orbrace_video_av >/dev/null)
done
status=0
for file in orbrace orbrace_video_av.so; do
    a="$work/a/build-package/$file"
    b="$work/second/copy-b/build-package/$file"
    if cmp -s "$a" "$b"; then
        echo "$file: the same bytes ($(sha256sum "$a" | cut -c1-16)...)"
    else
        echo "$file: the two builds differ" >&2
        status=1
    fi
done
exit $status
