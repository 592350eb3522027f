#!/usr/bin/env bash
# Builds the Debian package of the simulator from a configured and built folder, and prints the
# package's file name.
# Usage: scripts/make-deb.sh [BUILD_DIR [OUT_DIR]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
out=${2:-$build/packages}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  exit 1
}
ls "$out"/srm-84_*.deb
