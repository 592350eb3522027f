#!/usr/bin/env bash
# Starts the real program under a virtual X server in the samples folder, checks where both
# windows are, sets route 12 section 1 on the keypad by keyboard, steps forward twice with the
# arrow key, checks the panel changed, and quits through the question.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/program_folder.sh"
program_folder "$1" "$2"
export here
"$here/../support/xvfb_run.sh" -s "-screen 0 1280x1024x24" bash -c '
  set -u
  fail() { echo "smoke: $*"; kill "$pid" 2>/dev/null; exit 1; }
  source "$here/x11_session.sh"

  "$work/SRM-84" & pid=$!
  ctl=$(window "集中操作盤") || fail "the control panel did not appear"
  panel=$(window "ソラミネ - 型番:SRM-84") || fail "the panel window did not appear"
  sleep 0.5
  read -r px py pw ph <<<"$(client "$panel")"
  [ "$px $py $pw $ph" = "0 0 938 284" ] || fail "panel window at $px $py size $pw x $ph"
  read -r cx cy cw ch <<<"$(client "$ctl")"
  [ $((cx + cw)) -eq 1280 ] && [ $((cy + ch)) -eq 1024 ] || fail "control panel at $cx $cy size $cw x $ch"
  echo "windows placed: panel $px,$py ${pw}x$ph, control panel $cx,$cy ${cw}x$ch"

  xwd -silent -id "$panel" > "$work/before.xwd"
  # The keypad frame comes to the front with a double-click on the list frame'"'"'s background.
  xdotool mousemove --window "$ctl" 110 28 click --repeat 2 --delay 80 1; sleep 0.5
  xdotool windowfocus --sync "$ctl" 2>/dev/null; sleep 0.3
  key F1; key 1; key 2; key F2; key 1; key Return
  sleep 4   # the lamp test
  key Right; key Right
  sleep 1
  xwd -silent -id "$panel" > "$work/after.xwd"
  cmp -s "$work/before.xwd" "$work/after.xwd" && fail "the panel did not change"
  echo "route set and stepped: the panel changed"

  # Quitting: the close request asks, Enter answers Yes, and the program ends by itself.
  quit_through_question "$ctl" "$pid"
  echo "quit through the question"
  exit 0'
