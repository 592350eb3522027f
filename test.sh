#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh" --tests -DSRM_BUILD_TESTS=ON -DSRM_BUILD_BENCHMARKS=ON
cd "$top/build"
ctest --output-on-failure -j "$(nproc)"
