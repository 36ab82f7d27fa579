#!/usr/bin/env bash
# A stand-in for the system's browser launcher in end-to-end tests. Placed first on PATH
# under the launcher's name (xdg-open: what SDL_OpenURL starts on Linux), it opens
# nothing and appends each argument it is given, one a line, to the file named by
# ORVANDEL_BROWSER_RECORD, so a test can read which addresses reached the system.
#
#   fake-browser.sh --install DIR    puts the stand-in into DIR as xdg-open
#   PATH="DIR:$PATH" ORVANDEL_BROWSER_RECORD=FILE app ...
set -euo pipefail

if [[ "$(basename "$0")" == fake-browser.sh && "${1:-}" == --install ]]; then
  dir=${2:?usage: fake-browser.sh --install DIR}
  mkdir -p "$dir"
  # A copy with its own mode, so it runs even from a checkout that lost this file's.
  install -m 755 "$0" "$dir/xdg-open"
  exit 0
fi

record=${ORVANDEL_BROWSER_RECORD:?ORVANDEL_BROWSER_RECORD names the file that records the addresses}
# One write per call, so two launches at once cannot interleave their lines.
lines=""
for argument in "$@"; do
  lines+="$argument"$'\n'
done
printf '%s' "$lines" >>"$record"
