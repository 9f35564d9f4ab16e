#!/usr/bin/env bash
# Installs, with apt-get and only when missing, every Debian package the build, the tests and
# the desktop game need. Safe to run again: it prints what it installs, or that nothing is
# missing.
set -euo pipefail

# clang builds the undefined-behaviour sanitizer run; its sanitizer runtimes are in
# libclang-rt-dev, which clang only recommends.
packages=(
  cmake ninja-build g++ clang libclang-rt-dev pkg-config ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev
  libsqlite3-dev nlohmann-json3-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
  libstb-dev fonts-dejavu-core libtinygltf-dev
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  [[ "$status" == ii* ]] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q || echo "setup: apt-get update failed; trying the install anyway"
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
