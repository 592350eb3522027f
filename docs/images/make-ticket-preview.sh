#!/bin/sh
# Makes ticket-preview.png: the sample boarding-ticket plugin drawn for stop 6 of route 12 with
# the second company selected, as the control panel's preview shows it on a screen of twice the
# usual pixel density. Run from the top of the source tree after a build.
set -e
FARETOOL=${FARETOOL:-build/tools/faretool/faretool}
"$FARETOOL" ticket samples/tickets/seiriken.4SP --stop 営業所前 --number 5 --route 12 --row 6 \
  --company 1 --date 04-01-2008 --time 14:05:09 --scale 2 --png docs/images/ticket-preview.png
