#!/usr/bin/env bash
# The real program under a virtual X server on a session bus of its own, driven by faretool
# remote (the steps are in remote_session.sh): off unless asked, on by the program's own file, a
# second one with --remote told the name is taken, refusals before a route, a route set, three
# steps, display clear, the state read back, the stop-changed signal with the right fares, the
# late-night fare, the replay example, the tape, the quit question answered No, and quit with
# --force saving the settings.
set -u
exe=$1 faretool=$2 samples=$3 docs=$4
# The settings file is written beside the program, so the program runs from a folder of its own.
source "$(cd "$(dirname "$0")" && pwd)/../smoke/program_folder.sh"
program_folder "$exe" "$samples"
export LC_ALL=C.UTF-8
export program="$work/SRM-84" faretool work docs
session=$(cd "$(dirname "$0")" && pwd)/remote_session.sh
timeout 80 dbus-run-session -- "$(dirname "$session")/../support/xvfb_run.sh" -s "-screen 0 1280x1024x24" bash "$session"
