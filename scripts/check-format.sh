#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it with the root
# .clang-format; prints each place that differs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

folders=(src tools tests bench)
[ -d fuzz ] && folders+=(fuzz)

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "${folders[@]}" |
                       grep -E '\.(cpp|h)$')
else
  mapfile -t files < <(find "${folders[@]}" -name '*.cpp' -o -name '*.h' | sort)
fi

if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "Formatting differs from .clang-format: run 'clang-format -i' on the files above." >&2
  exit 1
fi
echo "Formatting: ${#files[@]} files match .clang-format."
