#!/usr/bin/env bash
# The real binary in a real X window: a link of the editor menu reaches the system's
# browser launcher (a stand-in on PATH that records its argument), and the code screen's
# Copy and Paste go through the real X clipboard (read and written with xclip).
set -euo pipefail
app=$1
driver=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/probe" "$work/bin"
bash "$here/fake-browser.sh" --install "$work/bin"

display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 800x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $app_pid $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
export ORVANDEL_BROWSER_RECORD="$work/browser.txt"
PATH="$work/bin:$PATH" LANG=en_US.UTF-8 "$app" >"$work/app.log" 2>&1 &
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
# The centre of an element once the driver has gone the same way (the commands before it).
centre() {
  local path=$1
  shift
  { printf '%s\n' "$@"; echo "get $path"; } | "$driver" --data "$work/probe" --docs "$work/probe" | tail -1 |
    sed -n 's/.*"stageBounds":\[\([-0-9.e]*\),\([-0-9.e]*\),\([-0-9.e]*\),\([-0-9.e]*\)\].*/\1 \2 \3 \4/p' |
    awk -v s="$scale" -v l="$left" '{ printf "%d %d\n", l + ($1 + $3 / 2) * s, ($2 + $4 / 2) * s }'
}
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep "${3:-1.2}"; }
clickAt() { read -r x y < <(awk -v x="$1" -v y="$2" -v s="$scale" -v l="$left" 'BEGIN { printf "%d %d\n", l + x * s, y * s }'); click "$x" "$y" "${3:-1.2}"; }

road=(tap\ telaIniciar settle tap\ telaModelos.btnModeloMagoF settle tap\ telaCarregar.btnNovo settle tap\ telaPropaganda.btnPropagandaSair settle)
read -r x y < <(centre telaIniciar); click "$x" "$y"
read -r x y < <(centre telaModelos.btnModeloMagoF "${road[@]:0:2}"); click "$x" "$y" 2.5
read -r x y < <(centre telaCarregar.btnNovo "${road[@]:0:4}"); click "$x" "$y" 1.5
withBanner
clickAt 584 56              # the house interstitial's close button
read -r x y < <(centre telaPropaganda.btnPropagandaSair "${road[@]:0:6}"); click "$x" "$y" 1.5
read -r x y < <(centre btnMenuAbrir "${road[@]}"); click "$x" "$y"
open=("${road[@]}" tap\ btnMenuAbrir advance\ 1)

# A link opens its page in the system browser and leaves the menu open.
read -r x y < <(centre menu.btnSite "${open[@]}"); click "$x" "$y" 1.5
[[ -s "$work/browser.txt" ]] || fail "the browser launcher was not started"
site=$(head -1 "$work/browser.txt")
[[ "$site" == https://* ]] || fail "the launcher got '$site'"

# The code screen: Copy puts the figure's code on the X clipboard.
read -r x y < <(centre menu.btnCodigo "${open[@]}"); click "$x" "$y" 1.5
code=("${open[@]}" tap\ menu.btnCodigo advance\ 1)
read -r x y < <(centre telaCodigo.btnCopiarCodigo "${code[@]}"); click "$x" "$y" 0.6
copied=$(xclip -o -selection clipboard 2>/dev/null || true)
[[ "$copied" == Name,magoF,* ]] || fail "the clipboard holds '${copied:0:40}'"
commas=$(tr -cd , <<<"$copied" | wc -c)
[[ $commas -eq 439 ]] || fail "the copied code has $commas commas"

# Paste takes a code another program put there; Use Code dresses the figure with it.
printf '%s' "Xena${copied#Name}" | xclip -selection clipboard
sleep 0.3
read -r x y < <(centre telaCodigo.btnColarCodigo "${code[@]}"); click "$x" "$y" 0.6
read -r x y < <(centre telaCodigo.btnUsarCodigo "${code[@]}"); click "$x" "$y" 1.5
# Opened again, the screen shows the figure's code, now under the pasted name.
read -r x y < <(centre btnMenuAbrir "${road[@]}"); click "$x" "$y"
read -r x y < <(centre menu.btnCodigo "${open[@]}"); click "$x" "$y" 1.5
read -r x y < <(centre telaCodigo.btnCopiarCodigo "${code[@]}"); click "$x" "$y" 0.6
again=$(xclip -o -selection clipboard 2>/dev/null || true)
[[ "$again" == Xena,magoF,* ]] || fail "after Use Code the figure's code begins '${again:0:20}'"
echo "menu and code screen: 1 passed, 0 failed"
