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

source "$here/window.sh"
start_display
export ORVANDEL_BROWSER_RECORD="$work/browser.txt"
start_app PATH="$work/bin:$PATH"
enter_editor
read -r x y < <(centre btnMenuAbrir "${road[@]}"); click "$x" "$y"
open=("${road[@]}" tap\ btnMenuAbrir advance\ 1)

# A link opens its page in the system browser and leaves the menu open.
read -r x y < <(centre menu.btnSite "${open[@]}"); click "$x" "$y"
[[ -s "$work/browser.txt" ]] || fail "the browser launcher was not started"
site=$(head -1 "$work/browser.txt")
[[ "$site" == https://* ]] || fail "the launcher got '$site'"

# The code screen: Copy puts the figure's code on the X clipboard.
read -r x y < <(centre menu.btnCodigo "${open[@]}"); click "$x" "$y"
code=("${open[@]}" tap\ menu.btnCodigo advance\ 1)
read -r x y < <(centre telaCodigo.btnCopiarCodigo "${code[@]}"); click "$x" "$y"
copied=$(xclip -o -selection clipboard 2>/dev/null || true)
[[ "$copied" == Name,magoF,* ]] || fail "the clipboard holds '${copied:0:40}'"
commas=$(tr -cd , <<<"$copied" | wc -c)
[[ $commas -eq 439 ]] || fail "the copied code has $commas commas"

# Paste takes a code another program put there; Use Code dresses the figure with it.
printf '%s' "Xena${copied#Name}" | xclip -selection clipboard
sleep 0.3
read -r x y < <(centre telaCodigo.btnColarCodigo "${code[@]}"); click "$x" "$y"
read -r x y < <(centre telaCodigo.btnUsarCodigo "${code[@]}"); click "$x" "$y"
# Opened again, the screen shows the figure's code, now under the pasted name.
read -r x y < <(centre btnMenuAbrir "${road[@]}"); click "$x" "$y"
read -r x y < <(centre menu.btnCodigo "${open[@]}"); click "$x" "$y"
read -r x y < <(centre telaCodigo.btnCopiarCodigo "${code[@]}"); click "$x" "$y"
again=$(xclip -o -selection clipboard 2>/dev/null || true)
[[ "$again" == Xena,magoF,* ]] || fail "after Use Code the figure's code begins '${again:0:20}'"
echo "menu and code screen: 1 passed, 0 failed"
