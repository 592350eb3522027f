#!/usr/bin/env bash
# The real program whose settings file is a FIFO: start-up says so in a message instead of waiting
# on it for good, quitting saves the settings in the configuration folder instead, and the program
# ends by itself with status 0, the FIFO left a FIFO. Then settings whose panel picture is a FIFO:
# the picture's error at start, and again a quit with status 0.
set -u
here=$(cd "$(dirname "$0")" && pwd)
faretool=$3
source "$here/program_folder.sh"
program_folder "$1" "$2"
mkfifo "$work/SRM-84.in4" "$work/panel.bmp"
"$faretool" settings --default "$work/picture.in4" --set PanelAssign.Automatic=0 \
  --set PanelAssign.Individual=-1 --set PanelSource.OFF.BuiltIn=0 \
  --set PanelSource.OFF.UserPicture=-1 --set "PanelFile.OFF=$work/panel.bmp" || exit 1
export here
"$here/../support/xvfb_run.sh" -s "-screen 0 1280x1024x24" bash -c '
  set -u
  fail() { echo "special settings smoke: $*"; kill "$pid" 2>/dev/null; exit 1; }
  source "$here/x11_session.sh"

  "$work/SRM-84" & pid=$!
  answer "ソラミネ" "the settings file that is a FIFO"
  ctl=$(window "集中操作盤") || fail "the control panel did not appear"
  python3 "$here/close_window.py" "$ctl" || fail "cannot ask the control panel to close"
  answer "ソラミネの終了確認" "the quit question"
  answer "ソラミネ" "where the settings are saved now"
  wait_for_end "$pid"
  [ -p "$work/SRM-84.in4" ] || fail "the FIFO was replaced"
  size=$(stat -c %s "$work/config/SRM-84/SRM-84.in4" 2>/dev/null || echo none)
  [ "$size" = 752 ] || fail "the settings saved in the configuration folder are $size bytes, not 752"
  echo "a FIFO as the settings file: said at start, saved elsewhere at quit, status 0"

  cp "$work/picture.in4" "$work/config/SRM-84/SRM-84.in4"
  "$work/SRM-84" & pid=$!
  answer "エラー" "the panel picture that is a FIFO"
  # Start-up applies the picture twice, and says so each time; never more.
  for _ in 1 2 3 4; do
    sleep 1
    box=$(xdotool search --onlyvisible --name "^エラー\$" 2>/dev/null | head -n 1)
    [ -z "$box" ] && break
    xdotool windowfocus --sync "$box" 2>/dev/null; sleep 0.3
    key Return
  done
  [ -z "$box" ] || fail "the picture error keeps coming back"
  ctl=$(window "集中操作盤") || fail "the control panel did not appear"
  quit_through_question "$ctl" "$pid"
  [ -p "$work/panel.bmp" ] || fail "the picture FIFO was replaced"
  echo "a FIFO as the panel picture: its error at start, status 0"
  exit 0'
