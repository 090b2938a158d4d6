#!/bin/sh
# The track generator twice from the same table: the two runs give the same bytes, and those
# are the committed scene, material and ground files (the ground pictures are left out: they
# take most of the time and come from the same heights).
# Usage: generator_is_deterministic.sh SOURCE_DIR WORK_DIR
set -eu
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
python3 "$source_dir/tools/make_track.py" --out "$work/first" --no-textures >/dev/null
python3 "$source_dir/tools/make_track.py" --out "$work/second" --no-textures >/dev/null
diff -r "$work/first" "$work/second"
status=0
for file in $(cd "$work/first" && find . -type f | sort); do
    if ! cmp -s "$work/first/$file" "$source_dir/$file"; then
        echo "$file: the generator gives other bytes than the committed file" >&2
        status=1
    fi
done
exit $status
