# Sourced by the smoke scripts before they start the real program: a working folder of its own
# that holds a copy of the program (the settings file is written beside it) and the configuration
# folder, removed at exit, and the samples as the current folder. Usage: program_folder EXE SAMPLES
program_folder() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp "$1" "$work/SRM-84"
  export work XDG_CONFIG_HOME="$work/config"
  cd "$2" || exit 1
  # The X server the script starts is the platform, not the offscreen one of the test runs.
  unset QT_QPA_PLATFORM
}
