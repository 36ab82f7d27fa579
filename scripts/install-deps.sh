#!/usr/bin/env bash
# Installs the Debian packages that are missing, quietly (one line per stage; apt's own
# output goes to a log that is shown when it fails):
#   install-deps.sh            what building and running the app need
#   install-deps.sh --tests    and what the tests, the benchmarks and the packaging checks need
#   install-deps.sh --fuzz     and clang with its runtime libraries, which hold libFuzzer
#   install-deps.sh --package  and what building and checking the .deb needs
# As root it runs apt-get itself, otherwise through sudo; with neither it names the packages
# and the command to install them, and fails.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libcairo2-dev librsvg2-dev libpango1.0-dev fonts-liberation2 fonts-noto-color-emoji
  libsqlite3-dev libspng-dev libqrencode-dev nlohmann-json3-dev
)
for arg in "$@"; do
  case "$arg" in
    --tests)
      packages+=(libgtest-dev libgmock-dev libbenchmark-dev
        xvfb xdotool xclip imagemagick python3 jq libx11-dev x11-xserver-utils x11-utils libzbar-dev
        appstream desktop-file-utils) ;;
    # clang with its runtime libraries, which hold libFuzzer.
    --fuzz) packages+=(clang libclang-rt-dev) ;;
    --package) packages+=(dpkg-dev file lintian) ;;
    *) echo "install-deps.sh: unknown option $arg (--tests, --fuzz, --package)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
((${#missing[@]})) || exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root (for example after 'su -'), then run this again:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi

log=$(mktemp "${TMPDIR:-/tmp}/orvandel-apt-XXXXXX")
trap 'rm -f "$log"' EXIT
stage() {
  local what=$1
  shift
  echo "$what"
  if ! "$@" >>"$log" 2>&1; then
    echo "failed: $*" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}
stage "Updating the package lists..." "${sudo[@]}" apt-get update -qq
stage "Installing ${#missing[@]} package(s): ${missing[*]}" \
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "Packages installed."
