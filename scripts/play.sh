#!/usr/bin/env bash
# Plays the game: installs what is missing, builds, and starts shiftcity. Until the desktop
# window lands this runs the headless game loop on the demo scene and prints its summary.
# Extra arguments go to the game, e.g. scripts/play.sh --seconds 60
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
exec "${SC_BUILD_DIR:-build}/bin/shiftcity" --headless --autoplay "$@"
