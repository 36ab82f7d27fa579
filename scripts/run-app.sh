#!/usr/bin/env bash
# Builds the app (release) and launches it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release -DORVANDEL_TESTS=OFF >/dev/null
cmake --build --preset release --target orvandel
exec ./build/release/src/orvandel "$@"
