#!/usr/bin/env bash
# Makes gtfs-import.png: route R21 of the sample feed imported with `faretool import-gtfs`, then
# shown by `faretool render` eight stops on, at 灯台下.
# Usage: docs/images/make-gtfs-import.sh [path/to/faretool]   (default: build/tools/faretool/faretool)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
faretool=${1:-$top/build/tools/faretool/faretool}
out=$top/docs/images
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$faretool" import-gtfs "$top/samples/gtfs" --route R21 --out "$work" > /dev/null
"$faretool" render --data "$work" --route 21 --section 1 --forward 8 --png "$out/gtfs-import.png"
echo "wrote $out/gtfs-import.png"
