#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb), gone when the command ends:
#   scripts/with-display.sh [-screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGUMENT...]
# The server takes the first display number free on this machine and names it once it
# accepts clients. A number chosen beforehand (xvfb-run's, or one drawn at random) may be
# held by another server, whose clients' windows would then open there.
#
# Sourced, it gives start_private_display SCREEN LOG, which starts such a server, sets
# DISPLAY and xvfb_pid, and writes the server's output to LOG.

start_private_display() {
  local screen=$1 log=$2 named number=""
  named=$(mktemp "${TMPDIR:-/tmp}/orvandel-display-XXXXXX")
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$named" >"$log" 2>&1 &
  xvfb_pid=$!
  # The number comes as one line once the server is ready.
  for _ in $(seq 150); do
    [[ $(wc -l <"$named") -ge 1 ]] && { number=$(tr -dc '0-9' <"$named"); break; }
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$named"
  if [[ -z $number ]]; then
    echo "no X server could start:" >&2
    cat "$log" >&2
    kill "$xvfb_pid" 2>/dev/null || true
    return 1
  fi
  export DISPLAY=":$number"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -euo pipefail
  screen=1280x1024x24
  if [[ ${1:-} == -screen ]]; then
    screen=$2
    shift 2
  fi
  log=$(mktemp "${TMPDIR:-/tmp}/orvandel-xvfb-XXXXXX")
  trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true; rm -f "$log"' EXIT
  start_private_display "$screen" "$log"
  status=0
  "$@" || status=$?
  exit "$status"
fi
