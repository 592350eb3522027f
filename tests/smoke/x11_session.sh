# Sourced by the scripts that drive the real program on an X server: finding its windows, pressing
# keys, and quitting through the question. The caller defines fail MESSAGE.

window() {  # the id of the visible top-level window whose name is $1, waiting up to ten seconds
  for _ in $(seq 1 50); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }

# Asks control panel $1 to close as a close box does, answers Yes with Enter, and waits for
# process $2 to end by itself.
quit_through_question() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$1" ||
    fail "cannot ask the control panel to close"
  question=$(window "ソラミネの終了確認") || fail "no quit question"
  xdotool windowfocus --sync "$question" 2>/dev/null; sleep 0.3
  key Return
  for _ in $(seq 1 25); do
    kill -0 "$2" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$2" 2>/dev/null && fail "the program kept running after Yes"
  return 0
}
