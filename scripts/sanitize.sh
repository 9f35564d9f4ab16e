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

# With the address checks, the fuzz targets also run a fixed number of fresh inputs each, made
# the same way every run (scripts/fuzz.sh --runs), after the inputs they once failed on.
# SC_FUZZ_RUNS sets the number for every target (0 skips them); by default each runs for a few
# minutes at most (the save-file opener writes files, so it gets fewer). They need clang.
if [[ ",$kind," == *,address,* ]] && [ "${SC_FUZZ_RUNS:-1}" -gt 0 ] && command -v clang++ >/dev/null; then
  for target in fuzz_catalogue fuzz_save_file fuzz_mesh_slicer; do
    starts=()
    runs=20000
    case $target in
      fuzz_catalogue) starts=(fuzz/regressions/catalogue content/catalogue) ;;
      fuzz_save_file) starts=(fuzz/regressions/save_file) runs=3000 ;;
    esac
    runs=${SC_FUZZ_RUNS:-$runs}
    # Starting inputs go into the corpus folder: libFuzzer writes new inputs into the first folder it is
    # given, which must not be one of the tree's.
    corpus="${SC_FUZZ_BUILD_DIR:-build-fuzz}/corpus/$target"
    mkdir -p "$corpus"
    for dir in "${starts[@]}"; do
      find "$dir" -maxdepth 1 -type f ! -name README.md -exec cp {} "$corpus/" \;
    done
    echo "sanitize: $target, $runs runs"
    scripts/fuzz.sh --runs "$runs" "$target"
  done
fi
