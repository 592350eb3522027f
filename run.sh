#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator on the bundled samples.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh" -DSRM_BUILD_TESTS=OFF -DSRM_BUILD_BENCHMARKS=OFF
# A first run gets the sample settings: the default ones with the ticket preview switched on and
# drawn by the sample plugin, so a ticket shows at every stop once ">>" opens the preview. Settings
# already saved (in the user's folder or beside the program) are left as they are.
config_dir=${XDG_CONFIG_HOME:-$HOME/.config}/SRM-84
if [ ! -f "$config_dir/SRM-84.in4" ] && [ ! -f "$top/build/SRM-84.in4" ]; then
  "$top/build/tools/faretool/faretool" settings --default "$top/build/SRM-84.in4" \
    --ticket-plugin "$top/samples/tickets/seiriken.4SP"
fi
cd "$top/samples"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a "$top/build/SRM-84"
fi
exec "$top/build/SRM-84"
