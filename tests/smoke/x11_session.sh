# Sourced by the scripts that drive the real program on an X server: finding its windows, their
# places, pressing keys, and quitting through the question. The caller defines fail MESSAGE.

window() {  # the id of the visible top-level window whose name is $1, waiting up to ten seconds
  for _ in $(seq 1 50); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# The client area of window $1: left, top, width and height on the screen.
client() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }

# Presses the default button of the message box titled $1; $2 says which message was expected.
answer() {
  box=$(window "$1") || fail "no message: $2"
  xdotool windowfocus --sync "$box" 2>/dev/null; sleep 0.3
  key Return
}

# Waits up to $2 tenths of a second (default 50) for process $1 to end by itself, and wants it to
# end with status 0: a crash, or a sanitizer report at exit, ends it otherwise.
wait_for_end() {
  for _ in $(seq 1 "${2:-50}"); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "the program kept running"
  wait "$1"; status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  return 0
}

# Asks window $1 to close as a close box does, answers Yes to the quit question, and waits up to
# $3 tenths of a second (default 50) for process $2 to end by itself with status 0. A caller that
# defines question_shown is handed the question's window before the answer.
quit_through_question() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$1" ||
    fail "cannot ask the window to close"
  question=$(window "ソラミネの終了確認") || fail "no quit question"
  if declare -F question_shown >/dev/null; then question_shown "$question"; fi
  xdotool windowactivate --sync "$question" 2>/dev/null ||
    xdotool windowfocus --sync "$question" 2>/dev/null
  sleep 0.3
  xdotool key --clearmodifiers Return
  wait_for_end "$2" "${3:-50}"
}
