#!/usr/bin/env bash
# Installs the build into an empty prefix and runs what was installed from another working folder:
# both programs' --version, faretool render on the installed samples, the installed metainfo and
# menu entry through their validators, and SRM-84 under a virtual X server on a first start (no
# settings file, an empty working folder), where typing route 12 on the keypad changes the panel
# and its chime loads the installed sound layer, which start-up did not load.
# Usage: installed_program_test.sh BUILD_DIR VERSION
set -u
build=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "installed: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
mkdir "$work/elsewhere" "$work/home"
cd "$work/elsewhere" || exit 1
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config
samples=$prefix/share/srm-84/samples

for program in faretool SRM-84; do
  output=$(env -u DISPLAY "$prefix/bin/$program" --version) || fail "$program --version failed"
  [ "$output" = "$program $version" ] || fail "$program --version printed '$output'"
done
echo "both programs print version $version"

json=$("$prefix/bin/faretool" render --data "$samples" --route 12 --section 1 --forward 1 \
  --png panel.png --json) || fail "faretool render on the installed samples failed: $json"
[[ $json == *'"stop":"ソラ'* || $json == *'"row":2'* ]] || fail "unexpected render: $json"
[ -s panel.png ] || fail "faretool render wrote no picture"
echo "faretool render shows route 12 from the installed samples"

metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml) || fail "no metainfo installed"
appstreamcli validate --no-net "$metainfo" > "$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "the metainfo is not valid"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
desktop-file-validate "$prefix/share/applications/srm-84.desktop" || fail "the menu entry is not valid"
[ -f "$prefix/share/icons/hicolor/scalable/apps/srm-84.svg" ] || fail "no icon installed"
[ -f "$prefix/share/dbus-1/interfaces/org.srm84.Simulator1.xml" ] ||
  fail "no description of the outside-control interface installed"
echo "metainfo, menu entry and icon in their places"

unset QT_QPA_PLATFORM
export prefix here
"$here/../support/xvfb_run.sh" -s "-screen 0 1280x1024x24" bash -c '
  set -u
  fail() { echo "installed: $*"; kill "$pid" 2>/dev/null; exit 1; }
  source "$here/../smoke/x11_session.sh"

  "$prefix/bin/SRM-84" & pid=$!
  ctl=$(window "集中操作盤") || fail "the control panel did not appear"
  panel=$(window "ソラミネ - 型番:SRM-84") || fail "the panel window did not appear"
  sleep 0.5
  grep -q libgstreamer "/proc/$pid/maps" && fail "start-up loaded GStreamer"
  xwd -silent -id "$panel" > before.xwd
  # The sample settings start with the keypad frame in front.
  xdotool windowfocus --sync "$ctl" 2>/dev/null; sleep 0.3
  key F1; key 1; key 2; key F2; key 1; key Return
  sleep 4   # the lamp test
  xwd -silent -id "$panel" > after.xwd
  cmp -s before.xwd after.xwd && fail "route 12 did not change the panel"
  echo "route 12 typed on the keypad: the panel changed"
  grep -q " $prefix/lib/srm-84/libsrm_sound_gstreamer.so$" "/proc/$pid/maps" ||
    fail "the route chime did not load the installed sound layer"
  echo "the route chime loaded the installed sound layer"

  quit_through_question "$ctl" "$pid"
  exit 0' || exit 1

# The settings saved at quit still name the installed samples, so the next start finds them too.
saved=$prefix/bin/SRM-84.in4
[ -f "$saved" ] || fail "no settings file saved at quit"
"$prefix/bin/faretool" settings "$saved" | grep -qx "FareDataDir = \"$samples\"" ||
  fail "the saved settings do not name the installed samples"
echo "the saved settings keep the installed samples"
