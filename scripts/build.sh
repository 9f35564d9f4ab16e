#!/usr/bin/env bash
# Configures (once) and builds the whole tree into build/ (or $SC_BUILD_DIR) with ninja.
# Extra arguments go to cmake's configure step, e.g. -DCMAKE_BUILD_TYPE=Debug.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${SC_BUILD_DIR:-build}
if [ ! -f "$build_dir/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S . -B "$build_dir" -G Ninja "$@"
fi
cmake --build "$build_dir" --parallel "${SC_JOBS:-$(nproc)}"
