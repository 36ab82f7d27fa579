#!/usr/bin/env bash
# New Character or a filled slot tapped while the model's assets are still arriving, then
# Back on the load screen: once the assets are in, nothing of the tap happens behind the
# model screen (no slide, no advertisement, no hero read), and the next model choice shows
# the load screen again. The driver holds the finished loads back so the taps land while
# the figure is still arriving, however fast the machine is.
set -euo pipefail
driver=$1
source "$(cd "$(dirname "$0")" && pwd)/driver_script.sh"

for entry in telaCarregar.btnNovo telaCarregar.btnCarregar1; do
    script_start
    for c in 'tap telaIniciar' 'settle' 'tap telaModelos.btnModeloMagoF' 'settle' 'tap telaCarregar.btnNovo' 'settle' \
        'tap telaPropaganda.btnPropagandaSair' 'settle' 'type textName Ayla' \
        'tap btnMenuAbrir' 'settle' 'tap menu.btnSalvar' 'settle' 'tap telaSalvar.btnSalvar1' 'settle' \
        'tap btnMenuAbrir' 'settle' 'tap menu.btnNovo' 'settle' 'tap telaNovo.btnSim' 'settle' \
        'loads hold' 'tap telaModelos.btnModeloMagoF' 'advance 1' "tap $entry" 'tap telaCarregar.btnVoltar'; do
        add "$c"
    done
    add 'ads' adsBefore
    add 'loads release'
    add 'settle'
    add 'loads' loads
    add 'get telaModelos' models
    add 'get telaCarregar' load
    add 'get telaPropaganda' promo
    add 'get textName' name
    add 'ads' adsAfter
    add 'tap telaModelos.btnModeloGuerreiroF'
    add 'settle'
    add 'get telaModelos' modelsNext
    add 'get telaCarregar' loadNext
    add 'check' check
    run_script "$driver"

    expect loads 'v["waiting"] == False' "$entry: the figure's loads all arrived"
    expect models 'v["x"] == 0' "$entry: the model screen shows"
    expect load 'v["x"] == 0' "$entry: the load screen stayed under the model screen"
    expect promo 'v["x"] == -v["width"]' "$entry: the promotional screen stayed away"
    expect name 'v["text"] == "Name"' "$entry: the slot's hero was not read behind the model screen"
    [[ $(value adsAfter 'len(v["requests"])') == $(value adsBefore 'len(v["requests"])') ]] ||
        fail "$entry: an advertisement was asked for behind the model screen"
    expect modelsNext 'v["x"] == -v["width"]' "$entry: the next model choice slid the model screen out"
    expect loadNext 'v["x"] == 0' "$entry: the next model choice shows the load screen"
    expect check 'v.get("ok") == True' "$entry: the app's state checks out"
done
echo "leave while loading: 2 passed, 0 failed"
