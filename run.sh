#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator on the bundled samples.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh" -DSRM_BUILD_TESTS=OFF -DSRM_BUILD_BENCHMARKS=OFF
# The sample settings beside the program, unless the user has settings of their own.
"$top/scripts/install-sample-settings.sh" "$top/build"
cd "$top/samples"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: SRM-84 runs under a virtual X server (xvfb-run) you cannot see; Ctrl+C stops it." >&2
  exec xvfb-run -a "$top/build/SRM-84"
fi
exec "$top/build/SRM-84"
