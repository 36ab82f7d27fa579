#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, skipping what
# is already there. Runs apt-get through sudo when not root.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libcairo2-dev librsvg2-dev libpango1.0-dev fonts-liberation2 fonts-noto-color-emoji
  libsqlite3-dev libspng-dev libqrencode-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
for arg in "$@"; do
  case "$arg" in
    --tests) packages+=(xvfb xdotool xclip imagemagick python3 jq libx11-dev x11-xserver-utils libzbar-dev) ;;
    # clang with its runtime libraries, which hold libFuzzer.
    --fuzz) packages+=(clang libclang-rt-dev) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
