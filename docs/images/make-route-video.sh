#!/bin/sh
# Makes the README's recording of sample route 105 (its first two stops, a long name scrolling,
# the chimes and the announcements) and the panel drawn twice its size at the route's long-named
# last stop. Run from the top of the source tree after a build.
set -e
FARETOOL=${FARETOOL:-build/tools/faretool/faretool}
top=$(pwd)
# The sample settings name their sounds relative to the samples folder, as run.sh starts there.
(cd samples && "$top/$FARETOOL" record --data . --route 105 --section 1 --settings SRM-84.in4 \
  --stops 2 --hold 2 --fps 15 --out "$top/docs/images/route105.webm")
"$FARETOOL" render --data samples --route 105 --section 1 --forward 29 --backlight 1 --scale 2 \
  --png docs/images/panel-window-x2.png
