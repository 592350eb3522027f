#!/bin/sh
# Makes options-page-0.png to options-page-5.png: each page of the options dialog in front, with
# "個別に設定する" and the ticket preview turned on so that every control shows. Run from the top
# of the source tree after a build.
set -e
FARETOOL=${FARETOOL:-build/tools/faretool/faretool}
"$FARETOOL" settings --pages docs/images
