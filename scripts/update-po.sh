#!/usr/bin/env bash
# Refreshes the text catalogues after texts changed in the scenes or the code:
#   scripts/update-po.sh [BUILD_DIR]   (default build/, configured with the debug preset)
# Writes po/orbrace.pot with the extractor of tools/texts (the catalogue test uses the same),
# then merges it into every po/LANG.po: new texts come in untranslated, texts gone are dropped.
# Translate what is new, then `make test` (its catalogue test fails while any text is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset debug >/dev/null
fi
cmake --build "$build" --target orbrace_make_text_template -j "${JOBS:-4}" >/dev/null
"$build/tools/orbrace_make_text_template" . po/orbrace.pot
for po in po/*.po; do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" po/orbrace.pot
  msgattrib --no-obsolete --output-file="$po" "$po"
done
