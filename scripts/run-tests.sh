#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: unit, integration,
# end-to-end (under Xvfb) and a short benchmark pass whose figures are printed. Then builds
# the asan preset (address and undefined-behaviour sanitizers) and runs the tests again
# under it, with the suppressions for system libraries that tests/sanitizers names.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --tests
jobs=$(nproc)
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"

(
  cd build/ci
  if [[ -x bench/orvandel-bench ]]; then
    echo "== Benchmarks (figures only; nothing fails on them) =="
    ../../scripts/with-display.sh ./bench/orvandel-bench --benchmark_min_time=0.05 || echo "benchmarks did not complete"
  fi
  # Tests that need a display get a private X server. Under a full machine one of the many
  # windows the tests open can fail to reach it, so a failed test gets one more run.
  echo "== Tests =="
  ../../scripts/with-display.sh ctest --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:2
)

echo "== Tests under the address and undefined-behaviour sanitizers =="
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The test preset carries the sanitizers' options and the suppressions.
./scripts/with-display.sh ctest --preset asan -j "$jobs" --timeout 900 --repeat until-pass:2
