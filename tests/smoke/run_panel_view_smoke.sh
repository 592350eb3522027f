#!/usr/bin/env bash
# The panel window on a real desktop (openbox on a virtual X server): the saved full screen fills
# the screen, Esc gives back the window at its saved zoom, Ctrl+H hides the control panel, and the
# route is then typed and stepped from the panel window alone.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/program_folder.sh"
program_folder "$1" "$2"
printf 'PanelZoom=1.5\nFullScreen=1\n' > "$work/SRM-84.conf"
export here
"$here/../support/xvfb_run.sh" -s "-screen 0 1600x900x24" bash -c '
  set -u
  exe=$work/SRM-84
  fail() { echo "panel view smoke: $*"; kill "$pid" 2>/dev/null; exit 1; }
  source "$here/x11_session.sh"
  size() { read -r _ _ w h <<<"$(client "$1")"; echo "$w $h"; }
  if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & sleep 0.5; fi

  "$exe" & pid=$!
  ctl=$(window "集中操作盤") || fail "the control panel did not appear"
  panel=$(window "ソラミネ - 型番:SRM-84") || fail "the panel window did not appear"
  sleep 1
  [ "$(size "$panel")" = "1600 900" ] || fail "full screen is $(size "$panel")"
  xdotool windowactivate --sync "$panel" 2>/dev/null; sleep 0.3
  key Escape
  [ "$(size "$panel")" = "1407 426" ] || fail "the window at 1.5 is $(size "$panel")"
  # The keypad frame in front while the control panel is still there.
  xdotool mousemove --window "$ctl" 110 28 click --repeat 2 --delay 80 1; sleep 0.5
  xdotool windowactivate --sync "$panel" 2>/dev/null; sleep 0.3
  key ctrl+h
  xdotool search --onlyvisible --name "^集中操作盤\$" >/dev/null && fail "the control panel stays"
  xwd -silent -id "$panel" > "$work/before.xwd"
  key F1; key 1; key 2; key F2; key 1; key Return
  sleep 4   # the lamp test
  key Right; key Right
  sleep 1
  xwd -silent -id "$panel" > "$work/after.xwd"
  cmp -s "$work/before.xwd" "$work/after.xwd" && fail "the keys did not reach the control panel"
  grep -q "PanelZoom=1.5" "$work/SRM-84.conf" && grep -q "FullScreen=0" "$work/SRM-84.conf" ||
    fail "the choice was not saved: $(cat "$work/SRM-84.conf")"
  echo "full screen, zoom, hidden control panel and its keys from the panel window"
  # Still running, and ended only by the signal: a crash or a report on the way would say otherwise.
  kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"
  kill "$pid"; wait "$pid"; status=$?
  [ "$status" -eq 143 ] || fail "the program ended with status $status, not by the signal"
  exit 0'
