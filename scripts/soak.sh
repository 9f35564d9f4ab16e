#!/usr/bin/env bash
# The soak: minutes of game time headless on a fresh save with the soak player (--play soak)
# going round menus, city shapes and races, then its verdict.
#   scripts/soak.sh [minutes (60)] [random state (1)]
# Prints the per-minute lines, the scene entries, every warning and error line and the verdict;
# the whole log is kept when $SOAK_LOG names a file. Exits 0 only when the verdict is
# "soak: flat", the run wrote no error line and it ended cleanly. Uses build/bin/shiftcity, or
# $SHIFTCITY.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-60}
state=${2:-1}
game=${SHIFTCITY:-build/bin/shiftcity}
if ! [[ "$minutes" =~ ^[1-9][0-9]{0,4}$ ]]; then
  echo "soak: minutes must be a whole number from 1 to 99999, not '$minutes'" >&2
  exit 2
fi
if ! [[ "$state" =~ ^[0-9]{1,9}$ ]]; then
  echo "soak: the random state must be a whole number, not '$state'" >&2
  exit 2
fi
if [ ! -x "$game" ]; then
  echo "soak: $game is not built (scripts/build.sh)" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/sc-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
log="${SOAK_LOG:-$work/soak.log}"

status=0
"$game" --headless --scene MainMenu --play soak --seconds $((minutes * 60)) --random-state "$state" \
  --save "$work/save" >"$log" 2>&1 || status=$?

grep -E '^((warning|error): )?soak: |^SoakAutoplay : t=[0-9.]+ (entered|changed since|outliving scenes) |^(warning|error): |^(frames|simulated_s|wall_s|speed_ratio|scene|log_errors): ' \
  "$log" || true

if [ "$status" -ne 0 ]; then
  echo "soak: the game exited with $status" >&2
  exit 1
fi
if ! grep -q '^log_errors: 0$' "$log"; then
  echo "soak: the run wrote error lines" >&2
  exit 1
fi
if ! grep -q '^soak: flat$' "$log"; then
  echo "soak: not flat" >&2
  exit 1
fi
