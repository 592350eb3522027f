#!/usr/bin/env bash
# The steps of run_remote_test.sh, run on the test's own session bus and X server with $program,
# $faretool, $work and $docs from it, in the samples folder.
set -u
pid= watcher= manager=
fail() {
  echo "remote: $*"
  [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$manager" ] && kill "$manager" 2>/dev/null
  exit 1
}
remote() { timeout 40 "$faretool" remote "$@"; }
# Runs "faretool remote ARGS"; the exit status and a part of its error line must be as given.
expect() {
  local status=$1 text=$2; shift 2
  local out
  out=$(remote "$@" 2>&1); local got=$?
  [ "$got" = "$status" ] || fail "remote $*: exit $got, not $status ($out)"
  case $out in *"$text"*) ;; *) fail "remote $*: \"$out\" does not say \"$text\"" ;; esac
}
# One field of state --json.
field() { remote state --json | python3 -c "import json,sys; print(json.load(sys.stdin)[\"$1\"])"; }
# The fares of a row as the panel shows them from section 1: the non-zero fares of the table.
fares_of() {
  "$faretool" dump 12.hy3 | awk -F "\t" -v row="$1" -v factor="${2:-1}" \
    "\$1 == row { s = \"\"; for (i = 4; i <= NF && \$i != 0; ++i) s = s (s ? \",\" : \"\") \$i * factor; print s }"
}
shown_fares() {
  remote state --json | python3 -c "import json,sys; print(\",\".join(f for f in json.load(sys.stdin)[\"fares\"] if f))"
}

# A real window manager where one is installed, as on a desktop.
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & manager=$!; fi

# Without --remote nobody answers.
"$program" & pid=$!
sleep 2
expect 3 "no simulator is running" state
kill "$pid"; wait "$pid" 2>/dev/null; pid=

# On by the option in the file beside the settings file.
printf "Remote=1\n" >"$work/SRM-84.conf"
"$program" & pid=$!
for _ in $(seq 100); do remote state >/dev/null 2>&1 && break; sleep 0.1; done
remote state >/dev/null 2>&1 || fail "the simulator did not come on the bus"
# A second simulator asked with --remote runs without it and says why.
"$program" --remote 2>"$work/second.txt" & second=$!
for _ in $(seq 50); do grep -q "外部操作は使えません" "$work/second.txt" && break; sleep 0.1; done
kill "$second"; wait "$second" 2>/dev/null
grep -q "別のシミュレーターが使っています" "$work/second.txt" ||
  fail "the second simulator said \"$(cat "$work/second.txt")\""

# Buttons that are disabled before a route, and arguments no button takes.
expect 1 "系統が設定されていません" next
expect 1 "系統が設定されていません" back
expect 1 "系統が設定されていません" clear on
expect 1 "放送用データが読み込まれていない" tape next
expect 1 "系統は 1～5 桁の数字" route 12x 1
expect 1 "区間は 1～3 桁の数字" route 12 1234
expect 1 "指定した系統のデータがありません" route 99 1
expect 2 "backlight takes 0, 1 or 2" backlight 3
expect 2 "unknown command" jump

remote watch --json >"$work/watch.txt" & watcher=$!
sleep 0.5
# A step sent during the lamp test waits for its end, as a click does, and then shows row 2.
remote route 12 1 & router=$!
for _ in $(seq 100); do [ "$(field stop)" = 系統設定 ] && break; sleep 0.05; done
[ "$(field stop)" = 系統設定 ] || fail "route 12 1 showed no lamp test"
remote next || fail "next during the lamp test was refused"
wait "$router" || fail "route 12 1 was refused"
[ "$(field row)" = 2 ] || fail "the step during the lamp test shows row $(field row), not 2"
for _ in 1 2; do remote next || fail "next was refused"; done
[ "$(field row)" = 4 ] || fail "three steps reached row $(field row), not 4"
[ "$(field stop)" = 中央病院 ] || fail "row 4 shows \"$(field stop)\""
[ "$(field ticketNumber)" = 4 ] || fail "row 4 has ticket number $(field ticketNumber)"
[ "$(shown_fares)" = "$(fares_of 4)" ] || fail "row 4 shows fares $(shown_fares), not $(fares_of 4)"

remote clear on || fail "clear on was refused"
[ "$(field displayCleared)" = True ] || fail "clear on did not clear the display"
[ -z "$(shown_fares)" ] || fail "a cleared display still shows $(shown_fares)"
expect 1 "表示消去中" next
expect 1 "表示消去中" late-night on
expect 1 "表示消去中" route 12 1
remote clear off || fail "clear off was refused"
[ "$(shown_fares)" = "$(fares_of 4)" ] || fail "clear off shows $(shown_fares), not row 4"

remote late-night on || fail "late-night on was refused"
remote backlight 2 || fail "backlight 2 was refused"
remote next || fail "next was refused"
[ "$(shown_fares)" = "$(fares_of 5 2)" ] || fail "late-night row 5 shows $(shown_fares), not $(fares_of 5 2)"
remote back || fail "back was refused"
[ "$(field backlight)" = 2 ] || fail "backlight 2 reads back as $(field backlight)"

# The replay example, on short times: back to row 2, then on to row 3.
printf "%s\n" "# a short drive" "0 2 本町" "0.2 3 市役所前" >"$work/stops.txt"
FARETOOL="$faretool" timeout 40 bash "$docs/gps-replay.sh" 12 1 "$work/stops.txt" >/dev/null ||
  fail "the replay example failed"
[ "$(field row)" = 3 ] || fail "the replay ended at row $(field row), not 3"

# The tape: the third announcement steps the fares as its button does; "■" stops the speech.
for _ in 1 2 3; do remote tape next || fail "tape next was refused"; done
[ "$(field row)" = 4 ] || fail "the third announcement stepped to row $(field row), not 4"
remote tape stop || fail "tape stop was refused"

# Quit without --force asks the question on the desktop; No leaves everything running.
remote quit || fail "quit was refused"
question=
for _ in $(seq 50); do
  question=$(xdotool search --onlyvisible --name "ソラミネの終了確認" 2>/dev/null | head -n 1)
  [ -n "$question" ] && break
  sleep 0.1
done
[ -n "$question" ] || fail "quit showed no question"
xdotool windowfocus --sync "$question" key Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name "ソラミネの終了確認" >/dev/null 2>&1 || break; sleep 0.1; done
[ "$(field row)" = 4 ] || fail "the simulator did not go on after No"

remote quit --force || fail "quit --force failed"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program still runs after quit --force"
wait "$pid"; status=$?; pid=
[ "$status" = 0 ] || fail "the program ended with status $status"
# The watcher ends with the simulator.
for _ in $(seq 50); do kill -0 "$watcher" 2>/dev/null || break; sleep 0.1; done
kill -0 "$watcher" 2>/dev/null && fail "watch did not end with the simulator"
wait "$watcher" || fail "watch ended with an error"; watcher=

[ -f "$work/SRM-84.in4" ] || fail "quit --force saved no settings file"
"$faretool" settings "$work/SRM-84.in4" | grep -q "^LateNightFare" || fail "no LateNightFare in the saved settings"
"$faretool" settings "$work/SRM-84.in4" | grep "^LateNightFare" | grep -q 1 ||
  fail "the saved settings lost the late-night fare: $("$faretool" settings "$work/SRM-84.in4" | grep LateNightFare)"

# The signal: a route with a step in its lamp test, two steps, the clear released, a late-night
# step, a step back, the replay from its own route setting (late-night), the step of the tape;
# each line with the fares shown at that stop.
python3 - "$work/watch.txt" "$(fares_of 1 2)" "$(fares_of 4)" "$(fares_of 5 2)" <<PY || fail "the stop-changed signals were wrong"
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
# The start stop of the first route is signalled only when the step that waited for the lamp test
# came after it; a click would come before it.
if lines and lines[0]["row"] == 1:
    lines = lines[1:]
rows = [line["row"] for line in lines]
want = [2, 3, 4, 4, 5, 4, 1, 2, 3, 4]
if rows != want:
  sys.exit(f"rows {rows}, not {want}")
def shown(line):
  return ",".join(f for f in line["fares"] if f)
for index, fares in ((2, sys.argv[3]), (3, sys.argv[3]), (4, sys.argv[4]), (6, sys.argv[2])):
  if shown(lines[index]) != fares:
      sys.exit(f"signal {index} (row {rows[index]}) has fares {shown(lines[index])}, not {fares}")
name = lines[2]["stop"]
if name != "中央病院":
  sys.exit(f"row 4 is named {name}")
PY
expect 3 "no simulator is running" next
[ -n "$manager" ] && { kill "$manager"; wait "$manager" 2>/dev/null; }
echo "remote: refusals, route, steps, clear, state, signal, late-night, replay, tape, the quit question and quit"
