#!/usr/bin/env bash
# Regenerates every sound in content/sounds/ from the scripts in tools/sound/ (plain Python 3,
# no other packages). The same scripts give the same bytes, so a regenerated file only shows
# in git when its script changed.
#   scripts/make-sound.sh           write content/sounds/*.wav
#   scripts/make-sound.sh --check   fail when the committed files differ from a fresh run
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v python3 >/dev/null 2>&1; then
  echo "make-sound: installing python3"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q || true
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends python3
fi

if [ "${1:-}" = "--check" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  python3 tools/sound/make_sounds.py "$out" >/dev/null
  status=0
  for f in "$out"/*.wav; do
    name=$(basename "$f")
    if ! cmp -s "$f" "content/sounds/$name"; then
      echo "make-sound: content/sounds/$name is not what tools/sound makes (run scripts/make-sound.sh)"
      status=1
    fi
  done
  for f in content/sounds/*.wav; do
    [ -e "$out/$(basename "$f")" ] || { echo "make-sound: no script makes $f"; status=1; }
  done
  [ $status -eq 0 ] && echo "make-sound: content/sounds is up to date"
  exit $status
fi

python3 tools/sound/make_sounds.py content/sounds
