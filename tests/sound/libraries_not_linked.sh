#!/usr/bin/env bash
# The programs start without the libraries that are loaded on first use: none whose name matches
# PATTERN (an extended regular expression) is among the shared objects the loader maps at start
# (ldd follows every DT_NEEDED).
# Usage: libraries_not_linked.sh PATTERN PROGRAM...
set -u
pattern=$1
shift
failures=0
for program in "$@"; do
  linked=$(ldd "$program" | grep -Eo "lib($pattern)\.so[.0-9]*" | sort -u)
  if [ -n "$linked" ]; then
    echo "FAIL $(basename "$program") loads at start: $(echo $linked)"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "none of them is linked: $pattern"
exit "$failures"
