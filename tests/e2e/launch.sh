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
image=$work/home/.cache/orvandel/launch-image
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
# A FIFO where the picture belongs is not waited on: the app starts on the full path and
# shows its start screen.
rm -f "$image"
mkfifo "$image"
start_app
sleep 1
shot fifo
stop_app
[[ $(rmse first fifo) == 0 ]] || fail "with a FIFO for its launch image the window does not show the start screen"
[[ -f $image ]] || fail "the FIFO in the launch image's place was not replaced by a picture"

# The window keeps to its bounds whatever size it is given: a drawable no larger than 4096
# pixels a side (far larger ones take gigabytes or overflow), and texts kept readable.
start_app
size() { xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }
for asked in "8000 8000" "30000 30000" "100 100" "2000 300"; do
  xdotool windowsize "$win" ${asked% *} ${asked#* }
  sleep 1
  kill -0 "$app_pid" || fail "the app ended when its window was made $asked"
  read -r w h < <(size)
  ((w >= 320 && h >= 480 && w <= 4096 && h <= 4096)) || fail "asked for $asked, the window is $w x $h"
done
stop_app

# Without a display the launcher ends saying so and makes no folder; a home folder that is
# not there is not made either, and the app still runs.
mkdir -p "$work/bare"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME="$work/bare" \
  "$app" >"$work/bare.log" 2>&1
status=$?
set -e
[[ $status -eq 1 ]] && grep -q "no display" "$work/bare.log" || { cat "$work/bare.log"; fail "without a display: status $status"; }
[[ -z $(ls -A "$work/bare") ]] || fail "without a display the launcher made $(ls -A "$work/bare")"
app_pid=""
env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME="$work/nonexistent/x" LANG=en_US.UTF-8 "$app" >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 300); do
  win=$(xdotool search --name '^Orvandel$' 2>/dev/null | head -1 || true)
  [[ -n "$win" ]] && break
  sleep 0.1
done
[[ -n "$win" ]] || fail "with a home folder that is not there the app opened no window"
sleep 1
kill -0 "$app_pid" || fail "with a home folder that is not there the app ended"
stop_app
[[ ! -e "$work/nonexistent" ]] || fail "the app made the home folder that was not there"
echo "launch: ok"
