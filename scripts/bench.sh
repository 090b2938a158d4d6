#!/bin/sh
# Runs every benchmark of a release build, one after another; a failing one does not stop
# the rest, but the run then fails at the end. bench_frame draws into a real window: with no
# display the whole run goes inside a virtual X server at the benchmark's 1280x720.
# Usage: scripts/bench.sh [BUILD_DIR] [benchmark options]   (default: build-release)
set -u
cd "$(dirname "$0")/.."
BUILD=${1:-build-release}
[ $# -gt 0 ] && shift
if [ -z "${DISPLAY:-}" ] && [ -z "${ORBRACE_BENCH_IN_XVFB:-}" ]; then
    if command -v xvfb-run >/dev/null; then
        ORBRACE_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$BUILD" "$@"
    fi
    echo "no display and no xvfb-run (apt-get install xvfb xauth): bench_frame will report no window" >&2
fi
failed=0
for b in "$BUILD"/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $b"
    case "$b" in
    # The windowed race is measured with the software driver on four threads.
    *bench_window_race) LP_NUM_THREADS=${LP_NUM_THREADS:-4} "$b" "$@" ;;
    *) "$b" "$@" ;;
    esac || { echo "$b failed" >&2; failed=1; }
done
exit $failed
