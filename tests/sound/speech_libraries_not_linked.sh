#!/usr/bin/env bash
# The programs start without espeak-ng, MeCab and the audio libraries espeak-ng brings: none of them
# is among the shared objects the loader maps at start (ldd follows every DT_NEEDED).
# Usage: speech_libraries_not_linked.sh PROGRAM...
set -u
failures=0
for program in "$@"; do
  linked=$(ldd "$program" | grep -Eo 'lib(espeak-ng|mecab|pcaudio|sonic|pulse[a-z-]*)\.so[.0-9]*' | sort -u)
  if [ -n "$linked" ]; then
    echo "FAIL $(basename "$program") loads at start: $(echo $linked)"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "none of the speech libraries is linked"
exit "$failures"
