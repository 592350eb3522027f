#!/usr/bin/env bash
# Starts the real program under a virtual X server in the samples folder and checks it keeps running.
set -u
exe=$1
cd "$2" || exit 1
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$0" & pid=$!
  sleep 4
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"; wait "$pid" 2>/dev/null
    echo "the program started and kept running"
    exit 0
  fi
  wait "$pid"; echo "the program ended early with exit code $?"
  exit 1' "$exe"
