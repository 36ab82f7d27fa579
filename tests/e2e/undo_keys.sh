#!/usr/bin/env bash
# The real binary in a real X window: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, typed with xdotool,
# undo and redo a body preset clicked on the window, as its screenshots show.
set -euo pipefail
app=$1
driver=$2
work=$3
rm -rf "$work"
mkdir -p "$work/probe"

display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 800x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $app_pid $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
LANG=en_US.UTF-8 "$app" >"$work/app.log" 2>&1 &
app_pid=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Orvandel$' 2>/dev/null | head -1 || true)
  [[ -n "$win" ]] && break
  sleep 0.1
done
[[ -n "$win" ]] || { echo "no window"; cat "$work/app.log"; exit 1; }
sleep 0.5

fail() { echo "FAIL: $*"; cat "$work/app.log"; exit 1; }
# The window is 480 x 720. Before the banner the design area fills it at 0.75; with the
# banner's strip below it the window fits 640 x 1060 units.
scale=0.75 left=0
withBanner() { read -r scale left < <(awk 'BEGIN { s = 720 / 1060; printf "%.6f %.3f\n", s, (480 - 640 * s) / 2 }'); }
centre() {
  local path=$1
  shift
  { printf '%s\n' "$@"; echo "get $path"; } | "$driver" --data "$work/probe" --docs "$work/probe" | tail -1 |
    sed -n 's/.*"stageBounds":\[\([-0-9.e]*\),\([-0-9.e]*\),\([-0-9.e]*\),\([-0-9.e]*\)\].*/\1 \2 \3 \4/p' |
    awk -v s="$scale" -v l="$left" '{ printf "%d %d\n", l + ($1 + $3 / 2) * s, ($2 + $4 / 2) * s }'
}
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep "${3:-1.2}"; }
clickAt() { read -r x y < <(awk -v x="$1" -v y="$2" -v s="$scale" -v l="$left" 'BEGIN { printf "%d %d\n", l + x * s, y * s }'); click "$x" "$y" "${3:-1.2}"; }
keys() { xdotool windowfocus --sync "$win" 2>/dev/null || true; xdotool key --clearmodifiers "$1"; sleep 0.8; }
# The figure's part of the window: the stage left of the side panel, above the control bar.
figure() {
  import -window "$win" "$work/whole.png"
  awk -v s="$scale" -v l="$left" 'BEGIN { printf "%dx%d+%d+%d\n", 440 * s, 700 * s, l + 10 * s, 100 * s }' |
    { read -r box; convert "$work/whole.png" -crop "$box" +repage "$work/$1.png"; }
}
differs() { local n; n=$( (compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true) | sed 's/[^0-9].*//'); [[ ${n:-1} -gt 0 ]]; }

road=(tap\ telaIniciar settle tap\ telaModelos.btnModeloMagoF settle tap\ telaCarregar.btnNovo settle tap\ telaPropaganda.btnPropagandaSair settle)
read -r x y < <(centre telaIniciar); click "$x" "$y"
read -r x y < <(centre telaModelos.btnModeloMagoF "${road[@]:0:2}"); click "$x" "$y" 2.5
read -r x y < <(centre telaCarregar.btnNovo "${road[@]:0:4}"); click "$x" "$y" 1.5
withBanner
clickAt 584 56              # the house interstitial's close button
read -r x y < <(centre telaPropaganda.btnPropagandaSair "${road[@]:0:6}"); click "$x" "$y" 1.5

figure start
read -r x y < <(centre controles.btnFisico4 "${road[@]}"); click "$x" "$y" 1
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
