#!/usr/bin/env bash
# Two copies of the app on one data folder, each a driver of its own, taking turns: a copy
# never saves over a hero the other saved since its list showed the slot; it says so and
# lists that hero; the other's saves show in its lists when its window comes back.
#
#   two_copies.sh DRIVER WORK
set -euo pipefail
driver=$1
work=$2
rm -rf "$work"
mkdir -p "$work/data" "$work/docs"

fail() { echo "FAIL: $*"; exit 1; }
# Copy A runs all along: commands go in through a FIFO, answers come out line by line.
mkfifo "$work/a.in"
"$driver" --data "$work/data" --docs "$work/docs" <"$work/a.in" >"$work/a.out" 2>"$work/a.err" &
a_pid=$!
exec 3>"$work/a.in"
trap 'exec 3>&-; kill $a_pid 2>/dev/null || true' EXIT
# Sends one command to A and prints its answer (every earlier one is in by then).
a() {
  local sent
  sent=$(($(wc -l <"$work/a.out") + 1))
  echo "$1" >&3
  for _ in $(seq 600); do
    (($(wc -l <"$work/a.out") >= sent)) && break
    sleep 0.05
  done
  sed -n "${sent}p" "$work/a.out"
}
# Runs a whole script in copy B, which then quits.
b() { printf '%s\n' "$@" | "$driver" --data "$work/data" --docs "$work/docs"; }

road=("tap telaIniciar" "settle" "tap telaModelos.btnModeloMagoF" "settle" "tap telaCarregar.btnNovo" "settle"
  "tap telaPropaganda.btnPropagandaSair" "settle")
for c in "${road[@]}"; do a "$c" >/dev/null; done
a "type textName A2" >/dev/null
a "tap btnMenuAbrir" >/dev/null
a "advance 1" >/dev/null
a "tap menu.btnSalvar" >/dev/null
a "advance 1" >/dev/null
[[ $(a "get telaSalvar.btnSalvar2.labelBotao") == *'"text":"-----"'* ]] || fail "slot 2 is not empty at first"

# B saves "B2" in slot 2 while A shows it empty.
b "${road[@]}" "type textName B2" "tap btnMenuAbrir" "advance 1" "tap menu.btnSalvar" "advance 1" "tap telaSalvar.btnSalvar2" \
  "advance 1" >/dev/null

a "tap telaSalvar.btnSalvar2" >/dev/null
a "advance 1" >/dev/null
[[ $(a "get mensagem.texto") == *'"text":"Another copy of the app changed this slot.'* ]] || fail "A did not say the slot changed: $(a 'get mensagem.texto')"
[[ $(a "slot 2") == *'"name":"B2"'* ]] || fail "A's save went over B2"
[[ $(a "get telaCarregar.btnCarregar2.labelBotao") == *'"text":"B2"'* ]] || fail "A's lists do not show B2"
[[ $(b "${road[@]:0:4}" "slot 2") == *'"name":"B2"'* ]] || fail "B2 is not on disk"

# B saves in slot 7; A lists it once its window comes back.
b "${road[@]}" "type textName B7" "tap btnMenuAbrir" "advance 1" "tap menu.btnSalvar" "advance 1" "tap telaSalvar.btnSalvar7" \
  "advance 1" >/dev/null
[[ $(a "get telaCarregar.btnCarregar7.labelBotao") == *'"text":"-----"'* ]] || fail "A listed slot 7 before looking again"
a "focus" >/dev/null
[[ $(a "get telaCarregar.btnCarregar7.labelBotao") == *'"text":"B7"'* ]] || fail "A's lists did not follow B's save on focus"
grep -q '"error"' "$work/a.out" && fail "A answered an error: $(grep '"error"' "$work/a.out" | head -1)"
echo "two copies: 1 passed, 0 failed"
