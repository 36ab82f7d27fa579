#!/usr/bin/env bash
# The real binary in a real X window: another copy of the app saves in a slot while this
# one shows the load screen; the list shows that hero once the window gets the focus back.
set -euo pipefail
app=$1
driver=$2
work=$3
rm -rf "$work"
mkdir -p "$work/probe" "$work/other"

source "$(cd "$(dirname "$0")" && pwd)/window.sh"
start_display
# The load screen's slot list in the window.
slots() {
  import -window "$win" "$work/whole.png"
  awk -v s="$scale" 'BEGIN { printf "%dx%d+%d+%d\n", 560 * s, 370 * s, 40 * s, 478 * s }' |
    { read -r box; convert "$work/whole.png" -crop "$box" +repage "$work/$1.png"; }
}
same() { local n; n=$( (compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true) | sed 's/[^0-9].*//'); [[ ${n:-1} -eq 0 ]]; }

# The other copy's hero: a code as a save writes it.
code=$(printf '%s\n' "${road[@]}" "type textName Rook" "tap btnMenuAbrir" "advance 1" "tap menu.btnSalvar" "advance 1" \
  "tap telaSalvar.btnSalvar2" "advance 1" "slot 2" | "$driver" --data "$work/other" --docs "$work/other" | tail -1 |
  python3 -c 'import json, sys; print(json.load(sys.stdin)["code"])')

start_app
read -r x y < <(centre telaIniciar); click "$x" "$y"
read -r x y < <(centre telaModelos.btnModeloMagoF "${road[@]:0:2}"); click "$x" "$y" 2.5
slots before
db=$(find "$XDG_DATA_HOME" -name stores.sqlite3 | head -1)
[[ -n $db ]] || fail "no saves' file under $XDG_DATA_HOME"
# Another copy writes its save, as its own flush would.
python3 - "$db" "$code" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
with db:
    db.execute("INSERT INTO stores (store, key, value) VALUES ('slotMagoF2', 'savedScore', ?)", (sys.argv[2],))
PY
sleep 1
slots unseen
same before unseen || fail "the list changed before the window looked again"

# Another window takes the focus, then this one gets it back.
xmessage -geometry +500+10 "elsewhere" &
other=$!
sleep 1
xm=$(xdotool search --name '^xmessage$' | head -1)
[[ -n $xm ]] && xdotool windowfocus --sync "$xm" 2>/dev/null || true
sleep 0.5
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 1.5
kill "$other" 2>/dev/null || true
slots after
same before after && fail "the list did not show the other copy's save when the window came back"
echo "focus lists: 1 passed, 0 failed"
