#!/usr/bin/env bash
# The real program under a virtual X server with its settings file: the first run has none and
# writes the 752-byte default when quit through its question; a second run with a changed file
# puts both windows where the file says.
set -u
exe=$1 samples=$2
closer=$(cd "$(dirname "$0")" && pwd)/close_window.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The file is written beside the program, so the program runs from a folder of its own.
cp "$exe" "$work/SRM-84"
cd "$samples" || exit 1
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config"
"$(dirname "$closer")/../support/xvfb_run.sh" -s "-screen 0 1280x1024x24" bash -c '
  set -u
  program=$0 closer=$1 work=$2
  # The first visible window whose title matches, waiting up to five seconds for it.
  window() {
    for _ in $(seq 50); do
      w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
      [ -n "$w" ] && { echo "$w"; return; }
      sleep 0.1
    done
  }
  # Closes the control panel, answers Yes to the quit question, and wants the program to end by
  # itself with status 0 (a sanitizer report at exit ends it otherwise).
  quit() {
    python3 "$closer" "$(window "集中操作盤")"
    question=$(window "ソラミネの終了確認")
    [ -n "$question" ] || { echo "no quit question"; return 1; }
    xdotool windowfocus --sync "$question" key Return
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { echo "the program did not end after Yes"; return 1; }
    wait "$pid"; status=$?
    [ "$status" -eq 0 ] || { echo "the program ended with status $status"; return 1; }
  }

  "$program" & pid=$!
  sleep 3
  quit || exit 1
  size=$(stat -c %s "$work/SRM-84.in4" 2>/dev/null || echo none)
  [ "$size" = 752 ] || { echo "first run wrote a settings file of size $size, not 752"; exit 1; }

  # CtlLeft and CtlTop at 162 and 166, PanelLeft and PanelTop at 170 and 174, in twips.
  python3 - "$work/SRM-84.in4" <<PY
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
struct.pack_into("<iiii", data, 162, 600 * 15, 400 * 15, 90 * 15, 70 * 15)
open(path, "wb").write(data)
PY
  "$program" & pid=$!
  sleep 3
  ctl=$(xdotool getwindowgeometry "$(window "集中操作盤")" | sed -n "s/ *Position: \([0-9]*,[0-9]*\).*/\1/p")
  panel=$(xdotool getwindowgeometry "$(window "型番:SRM-84")" | sed -n "s/ *Position: \([0-9]*,[0-9]*\).*/\1/p")
  quit || exit 1
  [ "$ctl" = "600,400" ] || { echo "the control panel came up at $ctl, not 600,400"; exit 1; }
  [ "$panel" = "90,70" ] || { echo "the panel window came up at $panel, not 90,70"; exit 1; }
  echo "no file: the default file written at quit; a changed file placed both windows"
' "$work/SRM-84" "$closer" "$work"
