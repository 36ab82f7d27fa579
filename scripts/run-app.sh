#!/usr/bin/env bash
# Builds the app (release, without the tests) and launches it; arguments go to the app
# (./scripts/run-app.sh --help lists them). Installs only the packages that building and
# running need.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
log=build/release-build.log
mkdir -p build
echo "Configuring (build/release)..."
if ! cmake --preset release -DORVANDEL_TESTS=OFF >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  exit 1
fi
echo "Building the app (a minute or two the first time; the full log: $log)..."
if ! cmake --build --preset release --target orvandel >>"$log" 2>&1; then
  grep -E "error|Error" "$log" | head -n 40 >&2
  exit 1
fi
app=$PWD/build/release/src/orvandel
echo "Launching $app"
exec "$app" "$@"
