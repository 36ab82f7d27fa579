#!/usr/bin/env bash
# The real binary in a real X window: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, typed with xdotool,
# undo and redo a body preset clicked on the window, as its screenshots show.
set -euo pipefail
app=$1
driver=$2
work=$3
rm -rf "$work"
mkdir -p "$work/probe"

source "$(cd "$(dirname "$0")" && pwd)/window.sh"
start_display
start_app
# A key combination: each of its keys is let go once.
keys() { xdotool windowfocus --sync "$win" 2>/dev/null || true; sent "$(awk -F+ '{ print NF }' <<<"$1")" xdotool key --clearmodifiers "$1"; }
# The figure's part of the window: the stage left of the side panel, above the control bar.
figure() {
  import -window "$win" "$work/whole.png"
  awk -v s="$scale" -v l="$left" 'BEGIN { printf "%dx%d+%d+%d\n", 440 * s, 700 * s, l + 10 * s, 100 * s }' |
    { read -r box; convert "$work/whole.png" -crop "$box" +repage "$work/$1.png"; }
}
differs() { local n; n=$( (compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true) | sed 's/[^0-9].*//'); [[ ${n:-1} -gt 0 ]]; }

enter_editor

figure start
read -r x y < <(centre controles.btnFisico4 "${road[@]}"); click "$x" "$y"
figure small
differs start small || fail "the body preset changed nothing on the window"

keys ctrl+z
figure undone
differs start undone && fail "Ctrl+Z did not bring the figure back"
keys ctrl+y
figure redone
differs small redone && fail "Ctrl+Y did not redo the preset"
keys ctrl+z
keys ctrl+shift+z
figure again
differs small again && fail "Ctrl+Shift+Z did not redo the preset"
echo "undo keys: 1 passed, 0 failed"
