#!/usr/bin/env bash
# Runs one benchmark program on a real X server (a virtual one, Xvfb) instead of the offscreen
# platform, e.g. the scroll's processor share or the start-up figures as a desktop sees them:
#   bench/run_under_xvfb.sh build/bench/controls/stopname/stopname_bench --benchmark_filter=Scroll
#   bench/run_under_xvfb.sh build/bench/panel/startup_bench
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BENCHMARK_PROGRAM [benchmark options...]" >&2
  exit 2
fi
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
