#!/usr/bin/env bash
# The driver taps as a finger does: a button under another screen is refused with the name
# of what lies on top, and the same button answers once it shows.
set -euo pipefail
driver=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/docs"

answers=$(printf '%s\n' \
    'tap telaIniciar' \
    'advance 1' \
    'tap telaCarregar.btnNovo' \
    'tap telaModelos.btnModeloMagoF' \
    'settle' \
    'tap telaCarregar.btnNovo' \
    'tap menu.btnNovo' |
    "$driver" --data "$work/data" --docs "$work/docs")

line() { sed -n "${1}p" <<<"$answers"; }
fail() { echo "FAIL: $*"; echo "$answers"; exit 1; }

[[ $(line 1) == '{"ok":true}' ]] || fail "the start screen takes a tap"
[[ $(line 3) == *'"error":"telaCarregar.btnNovo is covered by telaModelos'* ]] || fail "New Character under the model screen is refused"
[[ $(line 3) == *'"hit":"telaModelos'* ]] || fail "the answer names what was hit"
[[ $(line 4) == '{"ok":true}' ]] || fail "the model screen takes a tap"
[[ $(line 6) == '{"ok":true}' ]] || fail "New Character answers once the model screen has gone"
[[ $(line 7) == *'"error":"menu.btnNovo is out of view"'* ]] || fail "the closed menu's entry is out of view"
echo "driver taps: 1 passed, 0 failed"
