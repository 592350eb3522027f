#!/usr/bin/env bash
# Puts the sample settings beside the program, only while the user has no settings file of their
# own: none beside the program (a link there counts, even a broken one) and none in the
# configuration folder, which the program reads first. Says so in one line when it does.
# Usage: scripts/install-sample-settings.sh BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
settings="$1/SRM-84.in4"
own_settings="${XDG_CONFIG_HOME:-$HOME/.config}/SRM-84/SRM-84.in4"
if [ -e "$settings" ] || [ -L "$settings" ] || [ -e "$own_settings" ]; then
  exit 0
fi
cp --no-clobber "$top/samples/SRM-84.in4" "$settings"
echo "Sample settings installed as ${settings#"$top"/}; they are yours from now on, and run.sh leaves them alone."
