#!/usr/bin/env bash
# Replays a drive on a running simulator: sets the route, then at each listed time steps the
# display to the listed stop, as a location system would. The simplest GPS replay:
#
#   docs/gps-replay.sh 12 1 docs/gps-replay-route12.txt
#
# Each line of the list is "SECONDS ROW [stop name]": seconds since the start of the replay (with
# decimals if wanted) and the fare table row to show then; "#" starts a comment. The simulator
# runs with 'SRM-84 --remote'; FARETOOL names the faretool to use (default: faretool on PATH).
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 ROUTE SECTION STOPS.txt" >&2
  exit 2
fi
route=$1 section=$2 stops=$3
faretool=${FARETOOL:-faretool}

current_row() {
  "$faretool" remote state | sed -n 's/^row: \([0-9]*\) of .*/\1/p'
}

"$faretool" remote route "$route" "$section"
start=$EPOCHREALTIME
while read -r at row _; do
  case $at in '' | '#'*) continue ;; esac
  # Wait until the stop's time, counted from the start so that waits do not add up.
  wait=$(awk -v at="$at" -v start="$start" -v now="$EPOCHREALTIME" \
    'BEGIN { w = at - (now - start); print (w > 0 ? w : 0) }')
  sleep "$wait"
  shown=$(current_row)
  # Step as the driver would, one stop at a time, until the listed stop is shown.
  while [ "$shown" -lt "$row" ]; do
    "$faretool" remote next
    next=$(current_row)
    [ "$next" -eq "$shown" ] && { echo "$0: row $row is past the last stop" >&2; exit 1; }
    shown=$next
  done
  while [ "$shown" -gt "$row" ]; do
    "$faretool" remote back
    next=$(current_row)
    [ "$next" -eq "$shown" ] && { echo "$0: row $row is before the first stop" >&2; exit 1; }
    shown=$next
  done
  echo "$at s: row $row"
done <"$stops"
