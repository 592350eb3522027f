#!/bin/sh
# Makes stop-name-strip.png: a one-, four- and seven-character name and the special characters,
# first in gothic (font mode 0), then in mincho (font mode 1), each strip at its full height and
# every strip pixel drawn as a 3 × 3 block. Run from the top of the source tree after a build.
set -e
FARETOOL=${FARETOOL:-build/tools/faretool/faretool}
"$FARETOOL" strip 駅 系統設定 国際センター前 "（申山）ー→、。" \
  --font-mode 0,1 --scale 3 --png docs/images/stop-name-strip.png
