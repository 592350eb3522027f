#!/bin/sh
# Makes the pictures of the two windows: the panel at the third stop of route 12 (backlight ON1),
# the panel at the long-named last stop of route 105, and the control panel with its keypad in
# front after that route setting. Run from the top of the source tree after a build.
set -e
FARETOOL=${FARETOOL:-build/tools/faretool/faretool}
"$FARETOOL" render --data samples --route 12 --section 1 --forward 2 --backlight 1 \
  --png docs/images/panel-window.png
"$FARETOOL" render --data samples --route 105 --section 1 --forward 29 \
  --png docs/images/panel-window-long-name.png
"$FARETOOL" render --data samples --route 12 --section 1 --forward 2 --keypad \
  --control-panel-png docs/images/control-panel.png
