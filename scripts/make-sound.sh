#!/usr/bin/env bash
# Regenerates every sound in content/sounds/ from the scripts in tools/sound/ (plain Python 3,
# no other packages). The same scripts give the same bytes, so a regenerated file only shows
# in git when its script changed.
#   scripts/make-sound.sh           write content/sounds/*.wav
#   scripts/make-sound.sh --check   fail when the committed files differ from a fresh run
exec "$(dirname "$0")/regenerate.sh" make-sound tools/sound/make_sounds.py content/sounds wav "$@"
