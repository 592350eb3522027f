#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the Debian packages the build and tests need, then configures and builds into build/.
set -euo pipefail

packages=(
  g++ cmake make pkg-config clang-format
  qt6-base-dev libgl-dev
  libfreetype-dev zlib1g-dev
  libzint-dev
  libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xfonts-shinonome fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk fontconfig
  xvfb xauth xdotool x11-utils x11-apps python3
  # a session bus of their own for the outside-control tests (dbus-run-session)
  dbus
  # clang and its sanitizer runtimes build the fuzz targets that .ci/run runs
  clang-14 libclang-rt-14-dev
  # sound, MIDI soundfont, speech and the tools that made the sample sounds
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad timgm6mb-soundfont
  gstreamer1.0-alsa gstreamer1.0-pulseaudio
  libespeak-ng-dev espeak-ng-data libmecab-dev mecab-ipadic-utf8
  sox lame
)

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
