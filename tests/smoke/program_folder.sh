# Sourced by the scripts before they start the real program: a working folder of its own that
# holds a copy of the program (the settings file is written beside it), the sound layer's library
# where a program outside the build tree looks for it (lib/srm-84 beside the program's folder, as
# installed) and the configuration folder, removed at exit, and the samples as the current folder.
# Usage: program_folder EXE SAMPLES
program_folder() {
  local root built
  root=$(mktemp -d)
  # shellcheck disable=SC2064  # the folder of this call, removed at exit
  trap "rm -rf '$root'" EXIT
  work=$root/bin
  built=$(cd "$(dirname "$1")" && pwd)
  mkdir "$work" && mkdir -p "$root/lib/srm-84"
  cp "$1" "$work/SRM-84"
  ln -s "$built/libsrm_sound_gstreamer.so" "$root/lib/srm-84/"
  export work XDG_CONFIG_HOME="$work/config"
  cd "$2" || exit 1
  # The X server the script starts is the platform, not the offscreen one of the test runs.
  unset QT_QPA_PLATFORM
}
