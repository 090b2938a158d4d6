#!/usr/bin/env bash
# Runs every libFuzzer harness of build-fuzz for SECONDS each (default 60). Each one starts
# from the seeds in tests/fuzz/corpus/HARNESS and keeps what it finds in
# build-fuzz/corpus/HARNESS for the next run; an input that fails is saved in
# build-fuzz/findings/HARNESS and the run prints the harness's report and fails.
# FUZZ_HARNESSES="SceneFuzz ..." runs only those.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-fuzz
status=0
for harness in ${FUZZ_HARNESSES:-SceneFuzz RichTextFuzz InputConfigFuzz ScoreTableFuzz ReplayFuzz LobbyMessageFuzz}; do
  corpus="$build/corpus/$harness"
  findings="$build/findings/$harness"
  log="$build/fuzz-$harness.log"
  mkdir -p "$corpus" "$findings"
  dict=()
  [ "$harness" = SceneFuzz ] && dict=(-dict=tests/fuzz/scene.dict)
  echo "== $harness: $seconds s"
  # The game's own log lines of refused inputs go to the harness's log, not the terminal.
  if "$build/tests/fuzz/$harness" "$corpus" "tests/fuzz/corpus/$harness" "${dict[@]}" \
       -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/" >"$log" 2>&1; then
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$log" || true
    grep -cE "ERROR: (AddressSanitizer|UndefinedBehaviorSanitizer|LeakSanitizer)|runtime error:" "$log" \
      | sed "s/^/sanitizer reports: /" || true
  else
    status=1
    echo "$harness FAILED; input saved in $findings/. Report:"
    grep -vE "^(error|warning|info): " "$log" | tail -n 60
  fi
done
exit $status
