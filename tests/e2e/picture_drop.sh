#!/usr/bin/env bash
# A picture exported by the app carries its character's code in an iTXt chunk that a PNG
# reader of its own (python's zlib) finds; dropped onto the real window through XDND it
# brings that character back, as the code screen then shows, and a file that is no such
# picture is refused with a message on the window and changes nothing.
set -euo pipefail
app=$1
driver=$2
dropper=$3
work=$4
rm -rf "$work"
mkdir -p "$work/probe" "$work/docs" "$work/data"

source "$(cd "$(dirname "$0")" && pwd)/window.sh"

# The picture: a dressed wizard with a name beyond Latin-1, exported by the driver, and the
# code its code screen shows.
name='Zoë 🧙'
dressed=(tap\ telaIniciar settle tap\ telaModelos.btnModeloMagoF settle tap\ telaCarregar.btnNovo settle
  tap\ telaPropaganda.btnPropagandaSair settle "type textName $name" tap\ menuGrupos.grupos.btnCabelo settle
  tile\ 3 pick\ 1\ B0412E settle)
{ printf '%s\n' "${dressed[@]}" tap\ btnMenuAbrir advance\ 1 tap\ menu.btnExportar settle tap\ telaExportar.btnVoltar advance\ 1 \
    tap\ btnMenuAbrir advance\ 1 tap\ menu.btnCodigo advance\ 1 tap\ telaCodigo.btnCopiarCodigo clip; } |
  "$driver" --data "$work/data" --docs "$work/docs" >"$work/export.jsonl"
picture=$(find "$work/docs/Images" -name '*.png' | head -1)
[[ -f "$picture" ]] || { cat "$work/export.jsonl"; echo "FAIL: no exported picture"; exit 1; }
python3 - "$work/export.jsonl" "$picture" <<'PY'
import json, struct, sys, zlib
shown = json.loads(open(sys.argv[1]).read().splitlines()[-1])["text"]
data = open(sys.argv[2], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
at, found = 8, None
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    crc, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
    assert zlib.crc32(kind + body) == crc, kind
    if kind == b"iTXt":
        keyword, rest = body.split(b"\0", 1)
        flag, method, rest = rest[0], rest[1], rest[2:]
        language, translated, text = rest.split(b"\0", 2)
        if keyword == b"Orvandel character code":
            found = (zlib.decompress(text) if flag else text).decode("utf-8")
    if kind == b"IEND":
        break
    at += 12 + length
assert found is not None, "no iTXt chunk under the code's keyword"
assert found == shown, "the chunk holds %r, the code screen %r" % (found[:40], shown[:40])
assert found.startswith("Zoë 🧙,magoF,"), found[:40]
open(sys.argv[2] + ".code", "w").write(found)
PY
code=$(cat "$picture.code")

# The driver's drop: on a figure of another model, the picture's character comes back.
answer=$({ printf '%s\n' tap\ telaIniciar settle tap\ telaModelos.btnModeloGuerreiroM settle tap\ telaCarregar.btnNovo settle \
  tap\ telaPropaganda.btnPropagandaSair settle "drop $picture" settle check tap\ btnMenuAbrir advance\ 1 tap\ menu.btnCodigo advance\ 1 \
  tap\ telaCodigo.btnCopiarCodigo clip; } | "$driver" --data "$work/probe" --docs "$work/probe" | tail -1)
python3 -c 'import json,sys; assert json.loads(sys.argv[1])["text"] == open(sys.argv[2]).read(), "the driver dropped another code"' \
  "$answer" "$picture.code" || exit 1

# The real window: the picture dropped onto the editor.
start_display
start_app
enter_editor
shot() {
  import -window "$win" "$work/$1.png"
  awk -v s="$scale" -v l="$left" 'BEGIN { printf "%dx%d+%d+%d\n", 440 * s, 600 * s, l + 10 * s, 200 * s }' |
    { read -r box; convert "$work/$1.png" -crop "$box" +repage "$work/$1-figure.png"; }
  awk -v s="$scale" -v l="$left" 'BEGIN { printf "%dx%d+%d+%d\n", 600 * s, 80 * s, l + 20 * s, 56 * s }' |
    { read -r box; convert "$work/$1.png" -crop "$box" +repage "$work/$1-notice.png"; }
}
differs() { local n; n=$( (compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true) | sed 's/[^0-9].*//'); [[ ${n:-1} -gt 0 ]]; }
# Let go over the middle of the figure.
read -r cx cy < <(awk -v s="$scale" -v l="$left" 'BEGIN { printf "%d %d\n", l + 320 * s, 480 * s }')
shot before
sent 1 "$dropper" "$win" "$cx" "$cy" "$picture" || fail "the window did not take the drop"
shot dropped
differs before-figure dropped-figure || fail "the dropped picture changed nothing on the window"

# A file that is no picture: a message on the window, and the figure as it was.
printf 'not a picture\n' >"$work/notes.png"
shot quiet
dropped=$(inputs)
"$dropper" "$win" "$cx" "$cy" "$work/notes.png" || fail "the window did not take the second drop"
# The message shows for a few seconds: it is taken while it shows, then it is waited out.
sleep 0.6
shot refused
differs quiet-notice refused-notice || fail "no message showed for a file that is no picture"
differs dropped-figure refused-figure && fail "a file that is no picture changed the figure"

# The code screen shows the picture's code: its character is the one on the stage.
wait_settled $((dropped + 1))
read -r x y < <(centre btnMenuAbrir "${road[@]}"); click "$x" "$y"
open=("${road[@]}" tap\ btnMenuAbrir advance\ 1)
read -r x y < <(centre menu.btnCodigo "${open[@]}"); click "$x" "$y"
code_screen=("${open[@]}" tap\ menu.btnCodigo advance\ 1)
read -r x y < <(centre telaCodigo.btnCopiarCodigo "${code_screen[@]}"); click "$x" "$y"
copied=$(xclip -o -selection clipboard 2>/dev/null || true)
[[ "$copied" == "$code" ]] || fail "after the drop the code screen shows '${copied:0:40}'"
echo "picture drop: 1 passed, 0 failed"
