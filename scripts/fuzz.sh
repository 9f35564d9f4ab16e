#!/usr/bin/env bash
# Builds a libFuzzer target with clang (address and undefined-behaviour checks on) into
# build-fuzz/ and runs it:
#   scripts/fuzz.sh [seconds (default 60)] [target (fuzz_mesh_slicer)] [libFuzzer flags...]
#   scripts/fuzz.sh --runs N [target] [libFuzzer flags...]
# e.g. scripts/fuzz.sh 600 fuzz_mesh_slicer -fork=4 -ignore_crashes=1 to run four processes
# and collect every finding. --runs N runs the saved corpus, then N new inputs from a fixed
# seed (the same inputs every time) and fails on the first finding: a check that can run in
# a build. The corpus grows in build-fuzz/corpus/<target>/; findings are
# saved in build-fuzz/findings/<target>/ and replay with: build-fuzz/fuzz/<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time="${1:-60}")
if [ "${1:-}" = "--runs" ]; then
  limit=(-runs="${2:?--runs needs a number}" -seed=1)
  shift 2
else
  shift $(($# < 1 ? $# : 1))
fi
target=${1:-fuzz_mesh_slicer}
shift $(($# < 1 ? $# : 1))
build_dir=${SC_FUZZ_BUILD_DIR:-build-fuzz}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSC_FUZZ=ON -DSC_SANITIZE=address,undefined
fi
cmake --build "$build_dir" --target "$target" --parallel "${SC_JOBS:-$(nproc)}"

corpus="$build_dir/corpus/$target"
findings="$build_dir/findings/$target"
mkdir -p "$corpus" "$findings"
"$build_dir/fuzz/$target" "${limit[@]}" -artifact_prefix="$findings/" \
  -print_final_stats=1 "$@" "$corpus"
