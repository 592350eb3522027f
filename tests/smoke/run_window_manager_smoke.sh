#!/usr/bin/env bash
# The real program under a real window manager (openbox on a virtual X server): five start-quit
# cycles leave both saved positions as they were; a double-click on a fare cell opens its format
# dialog; a drag from the background moves the panel and one from a cell does not; "表示消去"
# during the lamp test leaves the strip empty; "はい" during the lamp test ends the process.
# With SRM_PICTURES set to a folder, it also saves the quit question and a colour chooser, in
# Qt's Japanese, as PNG pictures there.
set -u
here=$(cd "$(dirname "$0")" && pwd)
pictures=${SRM_PICTURES:-}
if [ -n "$pictures" ]; then pictures=$(cd "$pictures" && pwd) || exit 1; fi
source "$here/program_folder.sh"
program_folder "$1" "$2"
export HOME="$work" here pictures
timeout 150 "$here/../support/xvfb_run.sh" -s "-screen 0 1280x1024x24" bash -c '
  set -u
  program=$work/SRM-84 settings=$work/SRM-84.in4
  pid= wm=
  cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$wm" ] && { kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; }
  }
  trap cleanup EXIT
  fail() { echo "window manager smoke: $*"; cat "$work/program.log"; exit 1; }

  openbox --sm-disable >"$work/openbox.log" 2>&1 & wm=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || fail "openbox did not start"

  source "$here/x11_session.sh"
  # The frame of a client window: its outer left, top, right and bottom edges on the screen.
  frame() {
    read -r x y w h <<<"$(client "$1")"
    read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n "s/.*= *//p" | tr -d ,)"
    echo $((x - ${l:-0})) $((y - ${t:-0})) $((x + w + ${r:-0})) $((y + h + ${b:-0}))
  }
  start() {
    "$program" 2>"$work/program.log" & pid=$!
    ctl=$(window "集中操作盤") || fail "the control panel did not appear"
    panel=$(window "ソラミネ - 型番:SRM-84") || fail "the panel window did not appear"
    sleep 0.5
  }
  # Closes the window $1, answers Yes, and waits at most $2 tenths of a second for the end.
  question_shown() { [ -z "$pictures" ] || { sleep 0.5; picture "$1" quit-question.png; }; }
  quit() { quit_through_question "$1" "$pid" "$2"; pid=; }
  picture() {  # saves the window $1 as the PNG picture $2 in the pictures folder
    xwd -silent -id "$1" > "$work/picture.xwd" &&
      python3 "$here/xwd_to_png.py" "$work/picture.xwd" "$pictures/$2" || fail "no picture $2"
  }
  positions() { od -An -t d4 -j 162 -N 16 "$settings" | tr -s " " | sed "s/^ //"; }
  keys() { for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.15; done; }

  # The colour chooser of the options dialog'"'"'s digit page (its background colour swatch).
  if [ -n "$pictures" ]; then
    start
    xdotool mousemove --window "$ctl" 258 160 click 1
    options=$(window "オプション") || fail "no options dialog"
    sleep 0.5
    xdotool mousemove --window "$options" 62 152 click 1; sleep 0.3
    xdotool mousemove --window "$options" 280 64 click 1
    chooser=
    for _ in $(seq 50); do
      for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        case "$w" in "$ctl" | "$panel" | "$options") ;; *) chooser=$w ;; esac
      done
      [ -n "$chooser" ] && break
      sleep 0.1
    done
    [ -n "$chooser" ] || fail "no colour chooser"
    sleep 1
    picture "$chooser" colour-chooser.png
    kill "$pid"; wait "$pid" 2>/dev/null; pid=
    rm -f "$settings"
  fi

  # Five start-quit cycles; the first run has no settings and places the control panel at the
  # bottom-right with its whole frame on the screen.
  start
  read -r fl ft fr fb <<<"$(frame "$ctl")"
  [ "$fr" -le 1280 ] && [ "$fb" -le 1024 ] && [ "$fl" -ge 0 ] && [ "$ft" -ge 0 ] ||
    fail "control panel frame at $fl $ft $fr $fb, not on the screen"
  quit "$ctl" 30
  first=$(positions)
  for run in 2 3 4 5; do
    start
    quit "$ctl" 30
    [ "$(positions)" = "$first" ] || fail "run $run saved $(positions), not $first"
  done
  echo "five runs kept the saved positions: $first"

  # The control panel, the panel window and the options dialog ask for no minimise or maximise
  # button: their decorations are given and hold neither (nor "all").
  no_minimise() {
    read -r flags _ decorations _ <<<"$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n "s/.*= *//p" | tr -d ,)"
    [ $((${flags:-0} & 2)) -ne 0 ] && [ $((${decorations:-1} & 0x61)) -eq 0 ] ||
      fail "$2 asks for decorations $decorations (flags $flags)"
  }
  start
  xdotool mousemove --window "$ctl" 258 160 click 1
  options=$(window "オプション") || fail "no options dialog"
  no_minimise "$ctl" "the control panel"
  no_minimise "$panel" "the panel window"
  no_minimise "$options" "the options dialog"
  read -r _ _ ow oh <<<"$(client "$options")"
  xdotool mousemove --window "$options" $((ow - 59)) $((oh - 22)) click 1; sleep 0.5  # "OK"
  quit "$ctl" 30
  echo "no window asks for a minimise or maximise button"

  # A double-click on a fare cell opens the format dialog; the drag leaves it alone.
  start
  read -r px py _ <<<"$(client "$panel")"
  xdotool mousemove $((px + 155)) $((py + 57)) click --repeat 2 --delay 60 1
  dialog=$(window "数字の表示設定") || fail "a double-click on a cell opened no format dialog"
  xdotool windowactivate --sync "$dialog" 2>/dev/null; sleep 0.2
  xdotool key --clearmodifiers Escape; sleep 0.5
  # A drag from a cell does not move the window; one from the background does.
  drag() {
    xdotool mousemove "$1" "$2" mousedown 1; sleep 0.2
    xdotool mousemove $(($1 + 20)) $(($2 + 10)); sleep 0.1
    xdotool mousemove $(($1 + 60)) $(($2 + 40)); sleep 0.2
    xdotool mouseup 1; sleep 0.5
    read -r X Y _ <<<"$(client "$panel")"
  }
  drag $((px + 400)) $((py + 100))
  [ "$X $Y" = "$px $py" ] || fail "a drag from a cell moved the panel to $X $Y"
  drag $((px + 10)) $((py + 270))
  [ "$X $Y" = "$((px + 60)) $((py + 40))" ] || fail "a drag from the background moved it to $X $Y"
  echo "double-click opened the format dialog; only the background drags"

  # "表示消去" during the lamp test: route 105 from section 3 starts at a name that scrolls.
  # From the second run on the keypad frame is in front.
  xdotool windowactivate --sync "$ctl" 2>/dev/null
  keys F1 1 0 5 F2 3 Return
  sleep 1
  keys Delete
  sleep 3.5
  xwd -silent -id "$panel" > "$work/panel.xwd"
  python3 "$here/strip_is_empty.py" "$work/panel.xwd" || fail "the strip is not empty after Delete"
  quit "$panel" 30
  echo "Delete during the lamp test left the strip empty; the panel window'"'"'s close quit"

  # "はい" during the lamp test ends the process within a second.
  start
  xdotool windowactivate --sync "$ctl" 2>/dev/null
  keys F1 1 0 5 F2 3 Return
  sleep 0.5
  quit "$ctl" 10
  echo "Yes during the lamp test ended the process"
' || exit 1
