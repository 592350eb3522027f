#!/usr/bin/env bash
# Runs every benchmark of a build and prints the medians of five runs, offscreen and, for the
# scroll and start-up, under Xvfb as well:   bench/run_table.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
median() { grep -E '_median|iterations:1/' | grep -v '_stddev\|_cv\|_mean'; }
runs=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
export QT_QPA_PLATFORM=offscreen
"$build/bench/controls/digit/digit_bench" "${runs[@]}" 2>/dev/null | median
"$build/bench/fare/fare_bench" "${runs[@]}" 2>/dev/null | median
"$build/bench/panel/panel_bench" "${runs[@]}" 2>/dev/null | median
"$build/bench/remote/remote_bench" "${runs[@]}" 2>/dev/null | median
"$build/bench/controls/stopname/stopname_bench" --benchmark_filter="-Scroll|Reference" "${runs[@]}" 2>/dev/null | median
echo "# offscreen"
"$build/bench/controls/stopname/stopname_bench" --benchmark_filter="Scroll|Reference" 2>/dev/null | median
"$build/bench/panel/startup_bench" 2>/dev/null | grep BM_
echo "# under Xvfb"
"$here/run_under_xvfb.sh" "$build/bench/controls/stopname/stopname_bench" --benchmark_filter="Scroll|Reference" 2>/dev/null | median
"$here/run_under_xvfb.sh" "$build/bench/panel/startup_bench" 2>/dev/null | grep BM_
