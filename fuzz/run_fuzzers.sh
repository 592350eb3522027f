#!/usr/bin/env bash
# Runs fuzz targets for a bounded time each and reports their executions; fails on any finding.
#   fuzz/run_fuzzers.sh [--seconds N] [--build-dir DIR] [TARGET...]
# Targets are the fuzz_<name> executables of the build (all of them by default). New inputs go to
# DIR/fuzz/corpus/<name>, findings to DIR/fuzz/findings/; copy a finding into
# fuzz/crashes/<name>/ once its fault is fixed, so the replay test keeps it fixed. Inputs worth
# keeping as a starting point go to fuzz/inputs/<name>/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=60
build="$top/build-fuzz"
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --build-dir) build=$2; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do
    name=$(basename "$exe")
    [ "$name" = fuzz_seeds ] && continue
    [ -f "$exe" ] && [ -x "$exe" ] && targets+=("${name#fuzz_}")
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "run_fuzzers: no fuzz targets in $build/fuzz (configure with the fuzz preset first)" >&2
  exit 2
fi

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$top/cmake/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="abort_on_error=0:detect_stack_use_after_return=1"

failed=0
for name in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$name"
  corpus="$build/fuzz/corpus/$name"
  findings="$build/fuzz/findings"
  log="$build/fuzz/fuzz_$name.log"
  mkdir -p "$corpus" "$findings"
  corpora=("$corpus" "$build/fuzz-seeds/$name")
  [ -d "$top/fuzz/inputs/$name" ] && corpora+=("$top/fuzz/inputs/$name")
  [ -d "$top/fuzz/crashes/$name" ] && corpora+=("$top/fuzz/crashes/$name")
  status=0
  # Inputs up to 256 KB: a table of 301 rows, the heaviest plugins and a feed's files all fit.
  "$exe" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=262144 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" "${corpora[@]}" >"$log" 2>&1 ||
    status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    line="fuzz_$name: ${runs:-?} executions in ${took:-$seconds} s, no finding"
  else
    failed=1
    line="fuzz_$name: FAILED (status $status) after ${runs:-?} executions; findings in $findings"
  fi
  echo "$line" | tee "$build/fuzz/summary-$name.txt"
  if [ "$status" -ne 0 ]; then
    grep -E '^(==[0-9]+==|SUMMARY|fuzz check failed|.*runtime error)' "$log" | head -n 20 || true
  fi
done
exit "$failed"
