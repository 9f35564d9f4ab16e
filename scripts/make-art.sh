#!/usr/bin/env bash
# Regenerates every model in content/models/ from the scripts in tools/art/ (plain Python 3,
# no other packages). The same scripts give the same bytes, so a regenerated file only shows
# in git when its script changed.
#   scripts/make-art.sh           write content/models/*.glb
#   scripts/make-art.sh --check   fail when the committed files differ from a fresh run
exec "$(dirname "$0")/regenerate.sh" make-art tools/art/make_models.py content/models glb "$@"
