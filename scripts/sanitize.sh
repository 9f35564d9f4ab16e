#!/usr/bin/env bash
# Builds the tree with a sanitizer into its own folder and runs the suite there.
#   scripts/sanitize.sh address            AddressSanitizer (leaks included)
#   scripts/sanitize.sh undefined          UndefinedBehaviorSanitizer
#   scripts/sanitize.sh address,undefined  both in one build
#   scripts/sanitize.sh thread             ThreadSanitizer, tests labelled "threads" only
# Builds with "undefined" use clang (folder build-clang-KIND): it checks more than GCC, and
# the ordinary build already covers GCC. The others use the default compiler (build-KIND).
# Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

kind=${1:?usage: scripts/sanitize.sh address|undefined|address,undefined|thread [ctest args]}
shift
bash scripts/setup.sh
build_dir="build-${kind//,/-}"
compiler_args=()
if [[ ",$kind," == *,undefined,* ]]; then
  build_dir="build-clang-${kind//,/-}"
  compiler_args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSC_SANITIZE="$kind" \
  "${compiler_args[@]}" >/dev/null
target_args=()
if [ "$kind" = thread ]; then target_args=(--target thread_tests); fi
cmake --build "$build_dir" --parallel "${SC_JOBS:-$(nproc)}" "${target_args[@]}"

# A finding ends the process with a failure (the build also sets -fno-sanitize-recover=all),
# so the test that tripped it fails rather than printing a line and passing.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
label_args=()
if [ "$kind" = thread ]; then label_args=(-L threads); fi
ctest --test-dir "$build_dir" --output-on-failure -j "${SC_JOBS:-$(nproc)}" "${label_args[@]}" "$@"
