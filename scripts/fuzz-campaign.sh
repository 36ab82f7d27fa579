#!/usr/bin/env bash
# Runs every fuzz harness (or the ones named) for a bounded time under libFuzzer with the
# address and undefined-behaviour sanitizers, then prints the figures of each: executions,
# seconds, executions per second, inputs in its working corpus, and crashes.
#
#   scripts/fuzz-campaign.sh [--seconds S] [--runs N] [--workers W] [--fork F] [HARNESS...]
#
# --seconds bounds each harness's time (default 60), --runs its executions (default: none);
# a harness stops at whichever comes first. --workers runs that many harnesses at once
# (default 1). --fork runs each harness in F processes at once (libFuzzer's fork mode, for
# the slow ones; --runs does not bound it). The working corpora grow in build/fuzz/campaign/NAME, seeded from
# fuzz/corpus/NAME, which is only read. A crash leaves its input in
# build/fuzz/campaign/NAME-crashes/; copy it into fuzz/corpus/NAME once it is fixed, so the
# replay tests keep it. The script fails when any harness crashed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
runs=-1
workers=1
fork=0
harnesses=()
while (($#)); do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --workers) workers=$2; shift 2 ;;
    --fork) fork=$2; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) harnesses+=("$1"); shift ;;
  esac
done
if ((${#harnesses[@]} == 0)); then
  for f in fuzz/*.cpp; do harnesses+=("$(basename "$f" .cpp)"); done
fi

./scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz-$h"); done
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

out=build/fuzz/campaign
mkdir -p "$out"

run_one() {
  local h=$1
  local work="$out/$h" crashes="$out/$h-crashes"
  mkdir -p "$work" "$crashes"
  # New inputs go to the first folder; the seeds in the repository stay as they are.
  local mode=(-runs="$runs")
  if ((fork > 0)); then mode=(-fork="$fork"); fi
  ./build/fuzz/fuzz/fuzz-"$h" "$work" "fuzz/corpus/$h" "${mode[@]}" \
    -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$crashes/" >"$out/$h.log" 2>&1 || true
}

running=0
for h in "${harnesses[@]}"; do
  run_one "$h" &
  running=$((running + 1))
  if ((running >= workers)); then
    wait -n
    running=$((running - 1))
  fi
done
wait

printf '%-16s %14s %9s %12s %8s %8s\n' harness executions seconds "exec/s" corpus crashes
failed=0
for h in "${harnesses[@]}"; do
  log="$out/$h.log"
  if ((fork > 0)); then
    # Fork mode sums its processes in lines "#RUNS: cov: ... time: Ss ...".
    last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -1)
    execs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
    took=$(sed -E 's/.* time: ([0-9]+)s.*/\1/' <<<"$last")
    secs=$(( ${execs:-0} / (${took:-0} > 0 ? ${took:-1} : 1) ))
  else
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    secs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -1 | awk '{print $5}')
  fi
  corpus=$(find "$out/$h" -type f | wc -l)
  crashes=$(find "$out/$h-crashes" -type f | wc -l)
  printf '%-16s %14s %9s %12s %8s %8s\n' "$h" "${execs:-?}" "${took:-?}" "${secs:-?}" "$corpus" "$crashes"
  if ((crashes > 0)) || [[ -z "$execs" ]]; then
    failed=1
    echo "  $h: see $log" >&2
  fi
done
exit $failed
