#!/usr/bin/env bash
# Regenerates every model in content/models/ from the scripts in tools/art/ (plain Python 3,
# no other packages). The same scripts give the same bytes, so a regenerated file only shows
# in git when its script changed.
#   scripts/make-art.sh           write content/models/*.glb
#   scripts/make-art.sh --check   fail when the committed files differ from a fresh run
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v python3 >/dev/null 2>&1; then
  echo "make-art: installing python3"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q || true
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends python3
fi

if [ "${1:-}" = "--check" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  python3 tools/art/make_models.py "$out" >/dev/null
  status=0
  for f in "$out"/*.glb; do
    name=$(basename "$f")
    if ! cmp -s "$f" "content/models/$name"; then
      echo "make-art: content/models/$name is not what tools/art makes (run scripts/make-art.sh)"
      status=1
    fi
  done
  for f in content/models/*.glb; do
    [ -e "$out/$(basename "$f")" ] || { echo "make-art: no script makes $f"; status=1; }
  done
  [ $status -eq 0 ] && echo "make-art: content/models is up to date"
  exit $status
fi

python3 tools/art/make_models.py content/models
