#!/bin/sh
# Makes the pictures of Qt's own dialogs in Japanese on a real desktop, the quit question and a
# colour chooser of the options dialog, as the window-manager smoke test takes them. Run from the
# top of the source tree after a build.
set -e
PROGRAM=${PROGRAM:-build/SRM-84}
SRM_PICTURES=docs/images tests/smoke/run_window_manager_smoke.sh "$PROGRAM" samples
