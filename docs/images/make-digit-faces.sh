#!/usr/bin/env bash
# Makes digit-faces.png and digit-faces-1x.png: the three digit faces at the four cell sizes with a
# few values, lit over unlit, rendered by `faretool digit --sheet`.
# Usage: docs/images/make-digit-faces.sh [path/to/faretool]   (default: build/tools/faretool/faretool)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
faretool=${1:-$top/build/tools/faretool/faretool}
out=$top/docs/images

# One row per face and size: a fare, a zero-filled number, a negative number zero-filled, a
# shifted value, the lamp test and a blank cell.
sheet() {
  local ratio=$1
  for size in 0 1 2 3; do
    for style in 0 1 2; do
      local cell="--size $size --style $style --ratio $ratio"
      echo "--value 120 $cell | --value 5 --fill 3 $cell | --value -1 --fill 3 $cell" \
           "| --value 1230 --shift 1 $cell | --value 8888 $cell | --text --value= $cell"
    done
  done
}

sheet 2 | "$faretool" digit --sheet - --gap 8 --png "$out/digit-faces.png"
sheet 1 | "$faretool" digit --sheet - --gap 4 --zoom 3 --png "$out/digit-faces-1x.png"
echo "wrote $out/digit-faces.png and $out/digit-faces-1x.png"
