#!/usr/bin/env bash
# Breaks the artwork one file at a time and checks, through the headless driver, that the
# app still works: every item file (each model's 54 and the shared background) and every
# thumbnail file in turn is made missing, truncated, not SVG, short of a sub-layer (a
# file of frames only: of its first frame), empty of frames, given a huge canvas, or 70 MB big. For
# each case the driver must enter the editor by the main road, dress every other layer,
# open groups, pick a tile, a colour and a preset, never hang (each answer within a time
# limit) nor crash, and exactly one log line must name the broken file.
#
#   scripts/broken-art-sweep.sh [--sample] [--jobs N] [--driver PATH] [--assets DIR] [--out DIR]
#
# --sample runs two files (an item and a thumbnail) in every break, as the test suite does.
# Prints one line per failed case and a summary; fails when any case failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

driver=$root/build/ci/tools/driver/orvandel-driver
assets=$root/build/ci/itens
out=$root/build/broken-art
jobs=1
sample=0
case_file=""
case_break=""
while (($#)); do
  case "$1" in
    --sample) sample=1; shift ;;
    --jobs) jobs=$2; shift 2 ;;
    --driver) driver=$2; shift 2 ;;
    --assets) assets=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --case) case_file=$2; case_break=$3; shift 3 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
assets=$(cd "$assets" && pwd)
breaks=(missing truncated notsvg nosublayer zeroframes hugecanvas big70mb)
# Seconds an answer may take; loading a model's 54 files takes well under one.
answer_limit=60

# Writes the broken copy of $1 as $2.
break_file() {
  local original=$1 broken=$2 kind=$3
  rm -f "$broken"
  case "$kind" in
    missing) ;;
    truncated) head -c "$(($(stat -c %s "$original") / 2))" "$original" >"$broken" ;;
    notsvg) printf 'GIF89a this is not an SVG file\n\x00\x01\x02\xff' >"$broken" ;;
    nosublayer)
      # Files of frames only (thumbnails, the model pictures) lose their first frame.
      if grep -q '^<g id="frame-1"' "$original"; then
        grep -v '^<g id="frame-1"' "$original" >"$broken"
      else
        perl -ne 'if (/^<g id="mcCor2">$/) { $skip = 1; next } if ($skip) { $skip = 0 if m{^</g>$}; next } print' "$original" >"$broken"
      fi ;;
    zeroframes) grep -Ev '^<g id="(frame|mcCor[123]|mcLinha[123])-[0-9]+"' "$original" >"$broken" ;;
    hugecanvas)
      perl -pe 's/width="[^"]*" height="[^"]*" viewBox="([-0-9.]+) ([-0-9.]+) [^"]*"/width="64000000" height="96000000" viewBox="$1 $2 64000000 96000000"/ if $. == 1' \
        "$original" >"$broken" ;;
    big70mb) cp "$original" "$broken" && truncate -s 70M "$broken" ;;
  esac
}

# One case: prints nothing when it passes, one line saying why when it fails.
run_case() {
  local rel=$1 kind=$2
  local dir
  dir=$(mktemp -d "$out/case.XXXXXX")
  trap 'rm -rf "$dir"' RETURN
  cp -rs "$assets" "$dir/itens"
  mkdir -p "$dir/data" "$dir/docs"
  break_file "$assets/$rel" "$dir/itens/$rel" "$kind"

  local model=magoF
  [[ $rel == */* ]] && model=${rel%%/*}
  local name=${rel%.svg}
  # The file's name as the log gives it (an asset path or a file path), not a longer one.
  local names_it="(^|[^A-Za-z_])${name//\//\\/}(\\.svg)?([^A-Za-z_]|\$)"

  coproc DRV { exec timeout $((answer_limit * 4)) "$driver" --assets "$dir/itens" --data "$dir/data" --docs "$dir/docs" 2>"$dir/stderr"; }
  local answer why=""
  ask() {
    echo "$1" >&"${DRV[1]}" 2>/dev/null || { why="the driver is gone before '$1'"; return 1; }
    IFS= read -r -t "$answer_limit" answer <&"${DRV[0]}" || { why="no answer to '$1' (a hang or a crash)"; return 1; }
  }
  expect_ok() { ask "$1" && [[ $answer == '{"ok":true'* ]] || { why=${why:-"'$1' answered $answer"}; return 1; }; }

  check() {
    expect_ok "tap telaIniciar" && expect_ok settle && expect_ok "tap telaModelos.btnModelo${model^}" && expect_ok settle &&
      expect_ok "tap telaCarregar.btnNovo" && expect_ok settle && expect_ok "tap telaPropaganda.btnPropagandaSair" &&
      expect_ok settle || return 1
    ask "get telaCarregar" || return 1
    [[ $answer == '{"x":-640,'* ]] || { why="the editor was not entered: telaCarregar at $answer"; return 1; }

    ask groups || return 1
    local groups=$answer layer broken_layer="" own_group="" other_group=""
    [[ $rel != *_T.svg ]] && broken_layer=$(basename "$name")
    for layer in $(jq -r '[.groups[].layers[]] | unique | .[]' <<<"$groups"); do
      ask "layer $layer" || return 1
      if [[ $layer != "$broken_layer" && $answer != *'"loaded":true'* ]]; then
        why="layer $layer is not dressed"
        return 1
      fi
    done

    # The group the broken file belongs to, and one it has nothing to do with.
    own_group=$(jq -r --arg t "itens/$name" --arg l "$broken_layer" \
      'first(.groups[] | select(.thumbnail == $t or (.layers | index($l)))) | .button' <<<"$groups")
    other_group=$(jq -r --arg t "itens/$name" --arg l "$broken_layer" \
      'first(.groups[] | select(.thumbnail != $t and (.layers | index($l) | not)) | select(.id != "Cenario")) | .button' <<<"$groups")
    if [[ -n $own_group && $own_group != null ]]; then
      expect_ok "tap $own_group" && expect_ok settle || return 1
      ask state || return 1
      if (($(jq '.tiles | length' <<<"$answer") > 0)); then expect_ok "tile 0" || return 1; fi
      # Back to the group menu, as a finger must before another group.
      expect_ok "tap btnItens" && expect_ok settle || return 1
    fi
    expect_ok "tap $other_group" && expect_ok settle && ask state || return 1
    (($(jq '.tiles | length' <<<"$answer") >= 2)) || { why="$other_group lists $(jq -c .tiles <<<"$answer")"; return 1; }
    local first
    first=$(jq -r --arg b "$other_group" '.groups[] | select(.button == $b) | .layers[0]' <<<"$groups")
    expect_ok "tile 1" && ask "layer $first" || return 1
    [[ $answer == *'"frames":[2,2,2,2,2,2]'* ]] || { why="tile 1 of $other_group left $first at $answer"; return 1; }
    expect_ok "pick 1 FF0000" && expect_ok "preset 2" && ask state || return 1
    [[ $answer == *'"fisico":"fisico2"'* ]] || { why="preset 2 left $answer"; return 1; }

    ask log || return 1
    local naming
    naming=$(jq -r '.lines[]' <<<"$answer" | grep -cE "$names_it" || true)
    [[ $naming == 1 ]] || { why="$naming log lines name $rel: $(jq -c .lines <<<"$answer" | head -c 600)"; return 1; }
  }

  local failed=0
  check || failed=1
  exec {DRV[1]}>&- 2>/dev/null || true
  local status=0
  wait "$DRV_PID" 2>/dev/null || status=$?
  if ((failed == 0 && status != 0)); then
    failed=1
    why="the driver ended with status $status: $(tail -c 400 "$dir/stderr")"
  fi
  ((failed)) && echo "FAIL $rel $kind: $why"
  return 0
}

if [[ -n $case_file ]]; then
  run_case "$case_file" "$case_break"
  exit 0
fi

mkdir -p "$out"
if ((sample)); then
  files=(magoF/pele.svg magoF/cabelo_T.svg)
else
  mapfile -t files < <(cd "$assets" && find . -name '*.svg' -type f | sed 's|^\./||' | sort)
fi
start=$SECONDS
for f in "${files[@]}"; do for b in "${breaks[@]}"; do printf '%s\0%s\0' "$f" "$b"; done; done |
  xargs -0 -n 2 -P "$jobs" "$0" --driver "$driver" --assets "$assets" --out "$out" --case >"$out/failures.txt"
cases=$((${#files[@]} * ${#breaks[@]}))
failures=$(grep -c '^FAIL' "$out/failures.txt" || true)
cat "$out/failures.txt"
echo "broken art: $cases cases ($(( ${#files[@]} )) files x ${#breaks[@]} breaks), $((cases - failures)) survived, $failures failed, in $((SECONDS - start)) s"
((failures == 0))
