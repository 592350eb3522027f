#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the Debian packages that are missing, then configures and
# builds into build/. The run set is what building and running the program need (./run.sh); with
# --tests the test set is added, what the tests, CI and the sample makers need on top (./test.sh).
# Usage: scripts/setup.sh [--tests] [CMAKE_ARGUMENTS...]
set -euo pipefail

# Building and running: one package a line where it helps a merge.
run_packages=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev
  libfreetype-dev zlib1g-dev
  libzint-dev
  libzip-dev
  xfonts-shinonome fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk fontconfig
  # run.sh without a display starts the program under a virtual X server
  xvfb xauth
  # sound, the MIDI soundfont and speech
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad timgm6mb-soundfont
  gstreamer1.0-alsa gstreamer1.0-pulseaudio
  libespeak-ng-dev espeak-ng-data libmecab-dev mecab-ipadic-utf8
  # Qt's own texts (standard buttons, choosers) in Japanese
  qt6-translations-l10n
  # faretool record's MP4: H.264 (x264enc)
  gstreamer1.0-plugins-ugly
  # faretool record's MP4: AAC (avenc_aac)
  gstreamer1.0-libav
)

# On top for the tests, CI and the sample makers.
test_packages=(
  clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  xdotool x11-utils x11-apps python3
  # clang and its sanitizer runtimes build the fuzz targets that .ci/run runs
  clang-14 libclang-rt-14-dev
  # the tools that made the sample sounds
  sox lame
  # the package's shared-library dependencies and the checks of the installed metainfo and menu entry
  dpkg-dev appstream desktop-file-utils
  # a session bus of their own for the outside-control tests (dbus-run-session)
  dbus
  # a real window manager for the smoke tests of the windows
  openbox
)

packages=("${run_packages[@]}")
if [ "${1:-}" = "--tests" ]; then
  shift
  packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSRM_WERROR="$werror" "$@"
cmake --build "$top/build" -j "$(nproc)"
