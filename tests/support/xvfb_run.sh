#!/usr/bin/env bash
# Runs a command on a virtual X server of its own: xvfb_run.sh [-s "SERVER ARGS"] COMMAND [ARGS].
# The server picks a free display itself and says which (-displayfd), so tests that start at the
# same moment never race for one number the way a search for a free lock file does.
set -u
server_args=()
if [ "${1:-}" = "-s" ]; then
  read -r -a server_args <<<"$2"
  shift 2
fi
displays=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp "${server_args[@]}" 3>"$displays" 2>/dev/null &
server=$!
for _ in $(seq 1 200); do
  [ -s "$displays" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n 1 "$displays")
rm -f "$displays"
if [ -z "$display" ]; then
  echo "xvfb_run: the virtual X server did not start" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
DISPLAY=":$display" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
