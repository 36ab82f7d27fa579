#!/usr/bin/env bash
# Figures of speed where the user feels it, side by side in one run, pinned to two cores
# under a private X server (Xvfb):
#   - launch to first frame shown, the real app against a bare SDL window with the same
#     window flags and either renderer (median of 7 launches each): the app with the
#     launch image that an earlier run wrote, and its first run, without one;
#   - resident memory of the real app in a real window after six models and all 49
#     groups of one, three passes (/usr/bin/time -v gives the peak);
#   - the frames of a head zoom in the real window, the first of a fresh figure included;
#   - colour picks on the skin in the real window, each to its frame drawn and shown;
#   - the benchmarks of model choice, zoom and tint frames, a colour pick and export.
# Benchmarks are figures: nothing here fails on them.
#
#   scripts/measure-speed.sh [REFERENCE]
#
# The real-window figures run at each window size of ORV_SIZES (default "480x720
# 1280x1920"; the X server's screen holds up to 2560 x 3840), with the artwork of ORV_ART
# when it names a folder (the generated one otherwise).
#
# REFERENCE is a folder holding another build's orvandel, orvandel-bench and
# orvandel-window-figures (a copy of them from before a change, say; with its
# liborvandel-app.so beside orvandel where the build has one): its figures are measured in
# the same run beside these.
set -euo pipefail
cd "$(dirname "$0")/.."
# Everything runs inside one private X server: the script starts it and runs itself there.
if [[ ${1:-} != --inside-display ]]; then
  exec ./scripts/with-display.sh -screen 2560x3840x24 "$0" --inside-display "$@"
fi
shift
build=build/ci
reference=${1:-}
if [[ ! -x $build/src/orvandel || ! -x $build/bench/orvandel-window-figures ]]; then
  cmake --preset ci >/dev/null
  cmake --build --preset ci -j 4 --target orvandel orvandel-bench orvandel-window-figures orvandel-bare-window orvandel-first-frame-probe
fi
probe=$PWD/$build/bench/liborvandel-first-frame-probe.so
# Two cores: 0 and 1 unless ORV_CORES names others (where another run holds those).
pin=(taskset -c "${ORV_CORES:-0,1}")
sizes=(${ORV_SIZES:-480x720 1280x1920})
art=()
[[ -n ${ORV_ART:-} ]] && art=(--art "$ORV_ART")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvandel-measure-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The app keeps its stores in the user's data folder: a scratch one here.
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache XDG_STATE_HOME=$scratch/state
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

# One launch to its first frame shown, in microseconds (empty when it showed none).
launchTime() {
  local start end
  start=$(date +%s%N)
  end=$(LD_PRELOAD=$probe "${pin[@]}" "$@" 2>&1 >/dev/null | sed -n 's/^first-frame-ns //p' | head -1)
  [[ -n $end ]] && echo $(( (end - start) / 1000 ))
}
# The app's launch image, as a run before the measured ones writes it (the module
# writes it after its first frame; the probe ends a run before that).
image=$XDG_CACHE_HOME/orvandel/launch-image
writeLaunchImage() {
  "$build/src/orvandel" >/dev/null 2>&1 &
  local app=$!
  for _ in $(seq 100); do [[ -s $image ]] && break; sleep 0.1; done
  sleep 0.3
  kill $app 2>/dev/null; wait $app 2>/dev/null || true
  cp "$image" "$scratch/launch-image"
}
# The programs to launch: a label and a command each; a command that starts with
# "cold" or "warm" launches the app without or with its launch image.
labels=("bare SDL window, software renderer" "bare SDL window, GPU renderer"
  "orvandel, launch image from an earlier run" "orvandel, first run (no launch image)")
commands=("$build/bench/orvandel-bare-window software" "$build/bench/orvandel-bare-window gpu"
  "warm $build/src/orvandel" "cold $build/src/orvandel")
if [[ -n $reference && -x $reference/orvandel ]]; then
  labels+=("orvandel (reference: $reference)")
  commands+=("cold $reference/orvandel")
fi
echo "== Launch to first frame shown (real window, pinned to cores ${ORV_CORES:-0,1}; rounds of one launch each, 7 rounds)"
writeLaunchImage
declare -A times
for _ in 1 2 3 4 5 6 7; do
  for i in "${!commands[@]}"; do
    read -r -a command <<<"${commands[$i]}"
    case ${command[0]} in
      cold) rm -f "$image"; command=("${command[@]:1}") ;;
      warm) cp "$scratch/launch-image" "$image"; command=("${command[@]:1}") ;;
    esac
    times[$i]+="$(launchTime "${command[@]}") "
  done
done
for i in "${!commands[@]}"; do
  printf '%s\n' ${times[$i]} | sort -n | awk -v name="${labels[$i]}" '{ v[NR] = $1 } END { printf "  %-44s median %6.1f ms   (min %.1f, max %.1f, %d launches)\n", name, v[int((NR + 1) / 2)] / 1000, v[1] / 1000, v[NR] / 1000, NR }'
done

for size in "${sizes[@]}"; do
  figures=(--size "$size" "${art[@]}")
  echo "== Resident memory, real window $size: six models, then all 49 groups of one, three passes"
  "${pin[@]}" /usr/bin/time -v "$build/bench/orvandel-window-figures" memory "${figures[@]}" 2>"$scratch/time.txt" | sed 's/^/  /'
  sed -n 's/^\s*Maximum resident set size (kbytes): \([0-9]*\)/  peak resident: \1 KiB/p' "$scratch/time.txt" | awk '{ printf "  peak resident %.1f MiB\n", $3 / 1024 }'
  if [[ -n $reference && -x $reference/orvandel-window-figures ]]; then
    echo "  -- reference: $reference"
    "${pin[@]}" /usr/bin/time -v "$reference/orvandel-window-figures" memory "${figures[@]}" 2>"$scratch/time.txt" | sed 's/^/  /'
    sed -n 's/^\s*Maximum resident set size (kbytes): \([0-9]*\)/  peak resident: \1 KiB/p' "$scratch/time.txt" | awk '{ printf "  peak resident %.1f MiB\n", $3 / 1024 }'
  fi

  echo "== Frames of a head zoom, real window $size (render and present, each), then two seconds of the idle loop"
  echo "  -- rasters of settled leaves on the compositor's worker (as the app draws)"
  "${pin[@]}" "$build/bench/orvandel-window-figures" zoom "${figures[@]}" | sed 's/^/  /'
  echo "  -- every raster on the app thread (the same build without the worker)"
  "${pin[@]}" "$build/bench/orvandel-window-figures" zoom app-thread "${figures[@]}" | sed 's/^/  /'
  if [[ -n $reference && -x $reference/orvandel-window-figures ]]; then
    echo "  -- reference: $reference"
    "${pin[@]}" "$reference/orvandel-window-figures" zoom "${figures[@]}" | sed 's/^/  /'
  fi

  echo "== A colour pick on the skin, real window $size: up to its frame drawn, and shown (presented)"
  "${pin[@]}" "$build/bench/orvandel-window-figures" tint "${figures[@]}" | sed 's/^/  /'
  if [[ -n $reference && -x $reference/orvandel-window-figures ]] && "$reference/orvandel-window-figures" tint "${figures[@]}" >/dev/null 2>&1; then
    echo "  -- reference: $reference"
    "${pin[@]}" "$reference/orvandel-window-figures" tint "${figures[@]}" | sed 's/^/  /'
  fi
done

# manyVariants SOURCE DEST N: a copy of the artwork whose female wizard's hair thumbnails
# repeat the shipped frames up to N frames (the shipped artwork stays as it is).
manyVariants() {
  local source=$1 dest=$2 n=$3
  rm -rf "$dest"
  cp -r "$source" "$dest"
  awk -v n="$n" '
    /^<g id="frame-[0-9]+">/ { frames[++count] = $0; next }
    /^<\/svg>/ {
      for (k = 1; k <= n; ++k) {
        line = frames[(k - 1) % count + 1]
        sub(/^<g id="frame-[0-9]+">/, "<g id=\"frame-" k "\">", line)
        print line
      }
      print
      next
    }
    { print }' "$source/magoF/cabelo_T.svg" >"$dest/magoF/cabelo_T.svg"
}
assets=${ORV_ART:-$build/itens}
manyVariants "$assets" "$scratch/art-1000" 1000
for variants in shipped 1000; do
  folder=$assets
  [[ $variants == 1000 ]] && folder=$scratch/art-1000
  echo "== The hair's list of thumbnails, $variants variants, real window ${sizes[0]}: open to settled, then scroll frames"
  "${pin[@]}" "$build/bench/orvandel-window-figures" grid --size "${sizes[0]}" --art "$folder" | sed 's/^/  /'
  if [[ -n $reference && -x $reference/orvandel-window-figures ]] && "$reference/orvandel-window-figures" grid --art "$folder" >/dev/null 2>&1; then
    echo "  -- reference: $reference"
    "${pin[@]}" "$reference/orvandel-window-figures" grid --size "${sizes[0]}" --art "$folder" | sed 's/^/  /'
  fi
done

filter='ModelChoice|ZoomFrame|TintPick|SkinTint|ExportToFile|EncodeExportPng/[01]$|StartUp'
echo "== Benchmarks (this build)"
"${pin[@]}" "$build/bench/orvandel-bench" --benchmark_filter="$filter" 2>/dev/null | grep '^BM_' | sed 's/^/  /'
if [[ -n $reference && -x $reference/orvandel-bench ]]; then
  echo "== Benchmarks (reference: $reference)"
  "${pin[@]}" "$reference/orvandel-bench" --benchmark_filter="$filter" 2>/dev/null | grep '^BM_' | sed 's/^/  /'
fi

