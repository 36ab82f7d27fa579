#!/usr/bin/env bash
# A code of another model used on the code screen, then Back while that model's assets
# are still arriving, then Save or Export Image at once: the slot and the picture take
# the hero the code describes, whole, never the bare figure half arrived; the code
# screen slides out once. The driver holds the finished loads back so the taps land
# while the figure is still arriving.
set -euo pipefail
driver=$1
source "$(cd "$(dirname "$0")" && pwd)/driver_script.sh"

# The hero to share: a dressed female rogue named Ayla.
script_start
for c in 'tap telaIniciar' 'settle' 'tap telaModelos.btnModeloLadinoF' 'settle' 'tap telaCarregar.btnNovo' 'settle' \
    'tap telaPropaganda.btnPropagandaSair' 'settle' 'type textName Ayla' 'tap menuGrupos.grupos.btnCamisa' 'settle' 'tile 2' \
    'pick 1 3366CC' 'preset 3' 'tap btnMenuAbrir' 'settle' 'tap menu.btnCodigo' 'settle'; do
    add "$c"
done
add 'get telaCodigo.imputCodigo' code
run_script "$driver"
code=$(value code 'v["text"]')
[[ $code == Ayla,ladinoF,* ]] || fail "the hero's code: $code"

for what in save export; do
    script_start
    for c in 'tap telaIniciar' 'settle' 'tap telaModelos.btnModeloGuerreiroM' 'settle' 'tap telaCarregar.btnNovo' 'settle' \
        'tap telaPropaganda.btnPropagandaSair' 'settle' 'loads hold' \
        'tap btnMenuAbrir' 'settle' 'tap menu.btnCodigo' 'settle' "type telaCodigo.imputCodigo $code" \
        'tap telaCodigo.btnUsarCodigo' 'tap telaCodigo.btnVoltar' 'advance 1'; do
        add "$c"
    done
    add 'loads' held
    if [[ $what == save ]]; then
        for c in 'tap btnMenuAbrir' 'advance 1' 'tap menu.btnSalvar' 'advance 1' 'tap telaSalvar.btnSalvar3'; do add "$c"; done
    else
        for c in 'tap btnMenuAbrir' 'advance 1' 'tap menu.btnExportar'; do add "$c"; done
    fi
    add 'advance 1'
    add 'get telaCodigo' codeScreenBefore
    add 'loads release'
    add 'advance 0.1'
    add 'get telaCodigo' codeScreenAfter
    add 'settle'
    add 'get textName' name
    add 'slot 3' slot
    add 'check' check
    if [[ $what == export ]]; then
        for c in 'tap telaExportar.btnVoltar' 'settle' 'tap btnMenuAbrir' 'settle' 'tap menu.btnCodigo' 'settle'; do add "$c"; done
        add 'get telaCodigo.imputCodigo' written
    fi
    run_script "$driver"

    expect held 'v["held"] == True and v["waiting"] == True' "$what: the code's figure was still arriving"
    expect codeScreenBefore 'v["x"] == -v["width"]' "$what: the code screen slid out"
    expect codeScreenAfter 'v["x"] == -v["width"]' "$what: the code screen does not come back to slide out again"
    expect name 'v["text"] == "Ayla"' "$what: the code was read once its figure was in"
    expect check 'v.get("ok") == True' "$what: the app's state checks out"
    if [[ $what == save ]]; then
        expect slot "v['code'] == '''$code'''" "save: slot 3 holds the hero of the code"
    else
        expect slot 'v["code"] is None' "export: nothing saved"
        picture="$work/docs/Images/Ayla0.png"
        [[ -s $picture ]] || fail "export: no picture $picture"
        # The picture carries the code of the figure it shows: the dressed hero.
        expect written "v['text'] == '''$code'''" "export: the code of the figure on the stage"
        grep -aq "$code" "$picture" || fail "export: the picture carries the hero's code"
    fi
done
echo "use code while loading: 2 passed, 0 failed"
