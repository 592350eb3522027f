#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator on the bundled samples.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh" -DSRM_BUILD_TESTS=OFF -DSRM_BUILD_BENCHMARKS=OFF
# The sample settings go beside the program on the first run only: settings of the user's own,
# there or in the configuration folder (which the program reads first), are never replaced.
settings="$top/build/SRM-84.in4"
own_settings="${XDG_CONFIG_HOME:-$HOME/.config}/SRM-84/SRM-84.in4"
if [ ! -e "$settings" ] && [ ! -L "$settings" ] && [ ! -e "$own_settings" ]; then
  cp "$top/samples/SRM-84.in4" "$settings"
  echo "Installed the sample settings as build/SRM-84.in4; from now on they are yours and run.sh leaves them alone."
fi
cd "$top/samples"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a "$top/build/SRM-84"
fi
exec "$top/build/SRM-84"
