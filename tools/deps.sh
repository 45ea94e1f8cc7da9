#!/usr/bin/env bash
# deps.sh -- install the Debian packages Orbrix needs to build, run and test.
# Installs only what is missing, so a second run costs nothing.
set -euo pipefail

PKGS=(
  build-essential cmake pkg-config
  libsdl2-dev libgl-dev libopenal-dev libpng-dev zlib1g-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libespeak-ng-dev
  libgl1-mesa-dri libglx-mesa0 libopenal1 espeak-ng-data
)
if [ "${1:-}" = "--test" ]; then
  PKGS+=(libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils imagemagick ffmpeg python3 python3-pil python3-numpy
         clang libclang-rt-14-dev ninja-build ccache)
  # The package test: building the .deb and checking it and its desktop files.
  PKGS+=(dpkg-dev desktop-file-utils appstream lintian)
fi

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
