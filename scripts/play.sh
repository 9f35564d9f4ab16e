#!/usr/bin/env bash
# Plays the game: installs what is missing, builds, and starts shiftcity - in a window where
# there is a display ($DISPLAY or $WAYLAND_DISPLAY), else the headless loop with the scripted
# player (--headless --autoplay), which walks the menus for a minute and prints a summary.
# Extra arguments go to the game, e.g. scripts/play.sh --fullscreen, scripts/play.sh --seconds 60
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
game="${SC_BUILD_DIR:-build}/bin/shiftcity"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  status=0
  "$game" "$@" || status=$?
  # 77: the display would not give a window or a GL context.
  [ "$status" -eq 77 ] || exit "$status"
  echo "play: no window on this display; running the headless game instead"
else
  echo "play: no display; running the headless game with the scripted player"
fi
# A minute unless told otherwise: long enough to reach the menus and open every screen.
length=(--seconds 60)
for arg in "$@"; do
  case "$arg" in --frames | --seconds) length=() ;; esac
done
exec "$game" --headless --autoplay "${length[@]}" "$@"
