#!/usr/bin/env bash
# The test command: installs what a fresh machine lacks, builds, and runs every test.
# Extra arguments go to ctest, e.g. scripts/test.sh -R TransformTest
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
ctest --test-dir "${SC_BUILD_DIR:-build}" --output-on-failure -j "${SC_JOBS:-$(nproc)}" "$@"
