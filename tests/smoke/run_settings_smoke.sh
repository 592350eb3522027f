#!/usr/bin/env bash
# The real program under a virtual X server with its settings file: the first run has none and
# writes the 752-byte default when quit through its question; a second run with a changed file
# puts both windows where the file says.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/program_folder.sh"
program_folder "$1" "$2"
export here
"$here/../support/xvfb_run.sh" -s "-screen 0 1280x1024x24" bash -c '
  set -u
  fail() { echo "settings smoke: $*"; kill "$pid" 2>/dev/null; exit 1; }
  source "$here/x11_session.sh"
  start() {
    "$work/SRM-84" & pid=$!
    ctl=$(window "集中操作盤") || fail "the control panel did not appear"
    panel=$(window "ソラミネ - 型番:SRM-84") || fail "the panel window did not appear"
    sleep 1.5
  }

  start
  quit_through_question "$ctl" "$pid"
  size=$(stat -c %s "$work/SRM-84.in4" 2>/dev/null || echo none)
  [ "$size" = 752 ] || fail "first run wrote a settings file of size $size, not 752"

  # CtlLeft and CtlTop at 162 and 166, PanelLeft and PanelTop at 170 and 174, in twips.
  python3 - "$work/SRM-84.in4" <<PY
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
struct.pack_into("<iiii", data, 162, 600 * 15, 400 * 15, 90 * 15, 70 * 15)
open(path, "wb").write(data)
PY
  start
  read -r cx cy _ <<<"$(client "$ctl")"
  read -r px py _ <<<"$(client "$panel")"
  quit_through_question "$ctl" "$pid"
  [ "$cx,$cy" = "600,400" ] || fail "the control panel came up at $cx,$cy, not 600,400"
  [ "$px,$py" = "90,70" ] || fail "the panel window came up at $px,$py, not 90,70"
  echo "no file: the default file written at quit; a changed file placed both windows"
  exit 0'
