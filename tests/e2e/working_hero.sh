#!/usr/bin/env bash
# The real binary in a real X window: the hero being edited comes back exactly, through the
# start screen's Continue, after the window was told to close and after a kill -9.
set -euo pipefail
app=$1
driver=$2
work=$3
rm -rf "$work"
mkdir -p "$work/probe"

source "$(cd "$(dirname "$0")" && pwd)/window.sh"
start_display
# The figure's part of the window: the stage left of the side panel, above the control bar.
figure() {
  import -window "$win" "$work/whole.png"
  awk -v s="$scale" -v l="$left" 'BEGIN { printf "%dx%d+%d+%d\n", 440 * s, 700 * s, l + 10 * s, 100 * s }' |
    { read -r box; convert "$work/whole.png" -crop "$box" +repage "$work/$1.png"; }
}
same() { local n; n=$( (compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true) | sed 's/[^0-9].*//'); [[ ${n:-1} -eq 0 ]]; }
kept() { find "$XDG_DATA_HOME" -name working-hero.txt | head -1; }
# From a fresh launch through Continue into the editor, the house interstitial closed.
continue_hero() {
  scale=0.75 left=0
  read -r x y < <(centre telaIniciar.btnContinuar); click "$x" "$y"
  withBanner
  clickAt 584 56 # the house interstitial's close button
}

start_app
[[ -z $(kept) ]] || fail "a first run found a working hero"
enter_editor
read -r x y < <(centre controles.btnFisico3 "${road[@]}"); click "$x" "$y"
read -r x y < <(centre textName "${road[@]}"); click "$x" "$y"
# Eleven keys let go: Ctrl and A, the name's seven letters and the Shift of its capital,
# and Return.
typed=$(inputs)
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "Kestrel"
xdotool key Return
wait_settled $((typed + 11))
figure before_quit

# A normal end: the window's owner is told to stop (SDL makes it a quit).
kill -TERM "$app_pid"
wait "$app_pid" || true
app_pid=""
[[ -n $(kept) ]] || fail "nothing was kept at quit"
grep -q '^fisico=fisico3$' "$(kept)" || fail "the preset was not kept: $(head -2 "$(kept)")"
grep -q '^Kestrel,magoF,' "$(kept)" || fail "the name and model were not kept"

start_app
continue_hero
figure after_quit
same before_quit after_quit || fail "the hero after Continue is not the one left at quit"

# An edit, written to the working file off the app thread, then a kill that gives the app
# no say.
read -r x y < <(centre controles.btnFisico4 "${road[@]}"); click "$x" "$y"
for _ in $(seq 500); do grep -q '^fisico=fisico4$' "$(kept)" 2>/dev/null && break; sleep 0.01; done
figure before_kill
same before_quit before_kill && fail "the body preset changed nothing on the window"
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
grep -q '^fisico=fisico4$' "$(kept)" || fail "the edit before the kill was not kept"

start_app
continue_hero
figure after_kill
same before_kill after_kill || fail "the hero after the kill is not the one last edited"
echo "working hero: 1 passed, 0 failed"
