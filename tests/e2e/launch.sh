#!/usr/bin/env bash
# The launch image on the real binary in a real X window: the first run writes the picture of
# its first frame; a run under the same key shows it and leaves it as it is, since the app's
# first frame is the same; a damaged picture or another language takes the full path and
# writes it anew; a click given while the picture shows and the app still loads reaches the
# app once it is up. A launcher without its module says why it cannot start.
set -euo pipefail
app=$1
driver=$2
slow=$3
work=$4
rm -rf "$work"
mkdir -p "$work/probe"

source "$(cd "$(dirname "$0")" && pwd)/window.sh"
start_display
image=$work/home/.local/share/Orvandel/Orvandel/launch-image
stop_app() { kill "$app_pid"; wait "$app_pid" || true; app_pid=""; }
# The picture's identity: a rewrite makes a new file, renamed over the old.
identity() { stat -c '%i %s' "$image" 2>/dev/null || echo none; }
written_after() {
  local before=$1
  for _ in $(seq 150); do [[ $(identity) != "$before" && $(identity) != none ]] && return 0; sleep 0.1; done
  return 1
}
shot() { import -window "$win" "$work/$1.png"; }
rmse() { (compare -metric RMSE "$work/$1.png" "$work/$2.png" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p'; }

start_app
written_after none || fail "the first run wrote no launch image"
shot first
stop_app
whole=$(identity)
[[ ${whole#* } -gt 480 ]] || fail "the launch image is $whole"

# The same key: the picture shows, the app's first frame matches it, nothing is written.
start_app
sleep 1
shot again
stop_app
[[ $(identity) == "$whole" ]] || fail "a launch under the same key wrote its picture again"
[[ $(rmse first again) == 0 ]] || fail "the second launch shows another start screen"

# A damaged picture is not shown: the full path, and the picture is whole again.
truncate -s 5000 "$image"
damaged=$(identity)
start_app
written_after "$damaged" || fail "a damaged launch image was not written anew"
shot repaired
stop_app
[[ $(identity | cut -d' ' -f2) == "${whole#* }" ]] || fail "the rewritten launch image is not whole"
[[ $(rmse first repaired) == 0 ]] || fail "after a damaged picture the start screen differs"

# Another language is another key: its start screen, and its own picture.
before=$(identity)
start_app LANGUAGE=pt
written_after "$before" || fail "a launch in another language kept the old picture"
shot portuguese
stop_app
awk -v r="$(rmse first portuguese)" 'BEGIN { exit !(r > 0) }' || fail "the Portuguese start screen is the English one"

# A tap while the picture shows and the module still loads: it waits, then the app takes it.
launch_app "LD_PRELOAD=${LD_PRELOAD:+$LD_PRELOAD:}$slow" ORV_SLOW_MODULE_MS=2500 LANGUAGE=pt
sleep 0.5
shot loading
[[ $(rmse portuguese loading) == 0 ]] || fail "the window does not show the launch image while the app loads"
click 240 360
shot tapped
"$driver" --lang pt --data "$work/probe" --docs "$work/probe" >"$work/driver.out" <<CMD
tap telaIniciar
settle
shot $work/driver.png
CMD
stop_app
convert "$work/tapped.png" -resize 320x480\! "$work/a.png"
convert "$work/driver.png" -background black -flatten -resize 320x480\! "$work/b.png"
r=$(rmse a b)
echo "tapped window vs driver RMSE: $r"
awk -v r="$r" 'BEGIN { exit !(r < 0.08) }' || fail "the tap given while the app loaded did not reach it"

# Without its module the launcher says why, and ends.
mkdir -p "$work/alone"
cp "$app" "$work/alone/"
set +e
"$work/alone/$(basename "$app")" >"$work/alone.log" 2>&1
status=$?
set -e
[[ $status -eq 1 ]] && grep -q "cannot load the app" "$work/alone.log" || { cat "$work/alone.log"; fail "a launcher without its module: status $status"; }
echo "launch: ok"
