#!/usr/bin/env bash
# The sample settings go beside the program only while the user has no settings file: a file of
# their own beside the program, a link there, or one in the configuration folder is left alone.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
install="$top/scripts/install-sample-settings.sh"
sample="$top/samples/SRM-84.in4"
failures=0
fail() { echo "FAIL $1: $2"; failures=$((failures + 1)); }

for case in nothing own_file broken_link config_file; do
  work=$(mktemp -d)
  build="$work/build"
  mkdir -p "$build"
  export XDG_CONFIG_HOME="$work/config"
  case $case in  # what is in place before the install runs
    own_file) echo mine > "$build/SRM-84.in4" ;;
    broken_link) ln -s "$work/elsewhere.in4" "$build/SRM-84.in4" ;;
    config_file) mkdir -p "$XDG_CONFIG_HOME/SRM-84" && echo mine > "$XDG_CONFIG_HOME/SRM-84/SRM-84.in4" ;;
  esac
  output=$("$install" "$build" 2>&1) || fail "$case" "exit status $?: $output"
  case $case in
    nothing)
      cmp -s "$sample" "$build/SRM-84.in4" || fail "$case" "the sample settings were not installed"
      if [ "$(printf '%s\n' "$output" | wc -l)" -ne 1 ] || [[ $output != *SRM-84.in4* ]]; then
        fail "$case" "wanted one line naming the file, got: $output"
      fi
      ;;
    own_file)
      [ "$(cat "$build/SRM-84.in4")" = mine ] || fail "$case" "the user's file was replaced"
      ;;
    broken_link)
      [ ! -e "$work/elsewhere.in4" ] || fail "$case" "the link was followed"
      ;;
    config_file)
      [ ! -e "$build/SRM-84.in4" ] || fail "$case" "installed beside settings of the user's own"
      ;;
  esac
  [ "$case" = nothing ] || [ -z "$output" ] || fail "$case" "said something: $output"
  rm -rf "$work"
done
[ "$failures" -eq 0 ] && echo "all cases pass"
exit "$failures"
