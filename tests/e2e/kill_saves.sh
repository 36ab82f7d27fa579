#!/usr/bin/env bash
# Kills a saving and exporting app at random moments: after every kill, each slot holds
# its old code or a new one, whole and readable, never a torn or empty one, the slots no
# save touched are as they were, the counter file and every exported image are whole, and
# the working hero (kept after every edit) is the one kept before or a newer one, whole, and
# no temporary file of a killed write outlives the next start.
#
#   kill_saves.sh DRIVER WORK [KILLS]
set -euo pipefail
driver=$1
work=$2
kills=${3:-50}
rm -rf "$work"
mkdir -p "$work/data" "$work/docs"

road=$'tap telaIniciar\nadvance 1\ntap telaModelos.btnModeloMagoF\nsettle'
editor=$'tap telaCarregar.btnNovo\nsettle\ntap telaPropaganda.btnPropagandaSair\nsettle'
save() { # NAME SLOT
  printf 'type textName %s\ntap btnMenuAbrir\nadvance 1\ntap menu.btnSalvar\nadvance 1\ntap telaSalvar.btnSalvar%s\nadvance 1\n' "$1" "$2"
}
export_image() {
  printf 'tap btnMenuAbrir\nadvance 1\ntap menu.btnExportar\nadvance 1\ntap telaExportar.btnVoltar\nadvance 1\n'
}

# The slots before: 1 to 3 are saved over and over below, 4 never is.
{ echo "$road"; echo "$editor"; for n in 1 2 3 4; do save "First$n" "$n"; done; } |
  "$driver" --data "$work/data" --docs "$work/docs" >"$work/first.out"
grep -q '"error"' "$work/first.out" && { cat "$work/first.out"; exit 1; }
# The first run ended with its hero in the editor: the last name typed is kept.
echo working | "$driver" --data "$work/data" --docs "$work/docs" | grep -q '"kept":true,"name":"First4"' ||
  { echo "the first run's working hero was not kept"; exit 1; }

check() {
  local out
  out=$({ echo "$road"; for n in 1 2 3 4; do echo "slot $n"; done; } | "$driver" --data "$work/data" --docs "$work/docs" | tail -4)
  # The working hero: always there since the first run, and whole.
  local hero
  hero=$(echo working | "$driver" --data "$work/data" --docs "$work/docs")
  [[ $hero == *'"kept":true'* ]] || { echo "kill $1: the working hero is torn or gone: ${hero:0:120}"; return 1; }
  [[ $hero == *'"name":"First4"'* || $hero == *'"name":"K'* ]] || { echo "kill $1: the working hero is ${hero:0:80}"; return 1; }
  [[ $hero == *'"name":"K'* ]] && heroes=$((heroes + 1))
  local n=1
  while IFS= read -r line; do
    [[ $line == *'"readable":true'* ]] || { echo "kill $1: slot $n is torn or empty: ${line:0:120}"; return 1; }
    if ((n == 4)); then
      [[ $line == *'"name":"First4"'* ]] || { echo "kill $1: slot 4 changed: ${line:0:80}"; return 1; }
    else
      [[ $line == *'"name":"First'"$n"'"'* || $line == *'"name":"K'* ]] || { echo "kill $1: slot $n holds ${line:0:80}"; return 1; }
    fi
    n=$((n + 1))
  done <<<"$out"
  # The counter file and the images: whole or absent.
  if [[ -e "$work/docs/contagem.txt" ]]; then
    grep -qE '^count=[0-9]+$' "$work/docs/contagem.txt" || { echo "kill $1: the counter file holds '$(head -c 40 "$work/docs/contagem.txt")'"; return 1; }
  fi
  # The images written since the last check (an image is written whole under another name
  # and renamed into place, so an older one cannot change).
  local image
  while IFS= read -r image; do
    # Every whole PNG ends with its IEND chunk and that chunk's CRC.
    [[ $(tail -c 8 "$image" | od -An -tx1 | tr -d ' \n') == 49454e44ae426082 ]] || { echo "kill $1: $(basename "$image") is torn"; return 1; }
  done < <(find "$work/docs" -name '*.png' -newer "$work/checked" 2>/dev/null)
  touch "$work/checked"
  # The check's own start took away what the killed writer left half-made.
  local left
  left=$(find "$work/docs" "$work/data" -name '.*.tmp' 2>/dev/null | head -3)
  [[ -z $left ]] || { echo "kill $1: temporary files left behind: $left"; return 1; }
}

torn=0
heroes=0
touch -d '1970-01-02' "$work/checked"
# A kill lands between a temporary file's making and its renaming only now and then; the
# files such a kill leaves are planted once as well (their writer's number that of a process
# that has ended), so the first check always has some to find gone.
true &
gone=$!
wait "$gone"
mkdir -p "$work/docs/Images"
for left in "docs/.contagem.txt.$gone.0.tmp" "docs/Images/.K0.png.$gone.1.tmp" "data/.working-hero.$gone.2.tmp"; do
  echo part >"$work/$left"
done
check 0 || torn=$((torn + 1))
for ((k = 1; k <= kills; k++)); do
  { echo "$road"; echo "$editor"; for ((j = 0; j < 200; j++)); do save "K$k-$j" "$((j % 3 + 1))"; ((j % 8 == 0)) && export_image; done; } >"$work/script"
  "$driver" --data "$work/data" --docs "$work/docs" <"$work/script" >/dev/null 2>&1 &
  pid=$!
  # Somewhere from start-up to the middle of the saves (the working hero is written a
  # second at the latest after the edits begin).
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.1 + r / 32767 * 2.0 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  check "$k" || torn=$((torn + 1))
done
images=$(find "$work/docs/Images" -name '*.png' 2>/dev/null | wc -l)
echo "kills: $kills, torn or lost slots, counter files, images or working heroes after them: $torn ($images images written, a newer working hero after $heroes kills)"
((torn == 0)) && echo "kill saves: 1 passed, 0 failed"
exit $((torn > 0))
