#!/usr/bin/env bash
# The shared body of make-art.sh and make-sound.sh: runs a generator into a folder of committed
# files, or with --check compares a fresh run against them.
#   scripts/regenerate.sh NAME GENERATOR FOLDER EXTENSION [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1 generator=$2 folder=$3 ext=$4 mode=${5:-}
tool_dir=$(dirname "$generator")

if ! command -v python3 >/dev/null 2>&1; then
  echo "$name: installing python3"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q || true
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends python3
fi

if [ "$mode" = "--check" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  python3 "$generator" "$out" >/dev/null
  status=0
  for f in "$out"/*."$ext"; do
    file=$(basename "$f")
    if ! cmp -s "$f" "$folder/$file"; then
      echo "$name: $folder/$file is not what $tool_dir makes (run scripts/$name.sh)"
      status=1
    fi
  done
  for f in "$folder"/*."$ext"; do
    [ -e "$out/$(basename "$f")" ] || { echo "$name: no script makes $f"; status=1; }
  done
  [ $status -eq 0 ] && echo "$name: $folder is up to date"
  exit $status
fi

python3 "$generator" "$folder"
