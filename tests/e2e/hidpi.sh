#!/usr/bin/env bash
# On a display whose scale is above 1 the window opens that many times larger and draws
# the same screen at the display's pixels: the scale of Xft.dpi in the X server's
# resources, of GDK_SCALE, or of SDL_VIDEO_SCALE, which comes first.
set -euo pipefail
app=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
source "$(cd "$(dirname "$0")" && pwd)/window.sh"
app_pid=""
xvfb_pid=""
holder=""
trap 'kill $app_pid $holder $xvfb_pid 2>/dev/null || true' EXIT
start_private_display 1200x1600x24 "$work/xvfb.log" || exit 1
# The server forgets its resources when its last client leaves: one stays for the run.
xprop -root -spy >/dev/null 2>&1 &
holder=$!

geometry() { xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p'; }
opened() { # size, then the environment
  local want=$1 name=$2
  shift 2
  start_app "$@"
  [[ $(geometry) == "$want" ]] || fail "with $name the window opens at $(geometry), not $want"
  # The start screen once it is drawn (a window still blank is one colour), and settled.
  for _ in $(seq 100); do
    import -window "$win" "$work/$name.png"
    awk -v d="$(convert "$work/$name.png" -format '%[fx:standard_deviation]' info:)" 'BEGIN { exit !(d > 0.05) }' && break
    sleep 0.1
  done
  sleep 0.5
  import -window "$win" "$work/$name.png"
  kill "$app_pid"; wait "$app_pid" || true
  app_pid=""
}

opened 480x720 plain
opened 960x1440 gdk GDK_SCALE=2
opened 720x1080 sdl SDL_VIDEO_SCALE=1.5 GDK_SCALE=2
echo "Xft.dpi: 192" | xrdb -nocpp -merge -
opened 960x1440 xft
opened 480x720 told SDL_VIDEO_SCALE=1

# The same screen, filling the larger window: brought down to the plain window's size, it
# is the plain one but for the antialiasing of its edges.
rmse() { (compare -metric RMSE "$work/$1" "$work/$2" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p'; }
convert "$work/xft.png" -resize 480x720\! "$work/xft-small.png"
r=$(rmse plain.png xft-small.png)
echo "scale 2 brought down vs scale 1 RMSE: $r"
awk -v r="$r" 'BEGIN { exit !(r < 0.04) }' || fail "the window at scale 2 shows another screen (RMSE $r)"
# Drawn at the display's pixels, not enlarged from the plain window's: finer than the plain
# picture blown up to the same size.
convert "$work/plain.png" -resize 960x1440\! "$work/plain-big.png"
detail() { convert "$work/$1" -colorspace gray -morphology Convolve Laplacian:0 -format '%[fx:standard_deviation]' info:; }
sharp=$(detail xft.png)
blown=$(detail plain-big.png)
echo "edge detail at scale 2: $sharp, the plain picture enlarged: $blown"
awk -v a="$sharp" -v b="$blown" 'BEGIN { exit !(a > 1.3 * b) }' || fail "the window at scale 2 is no finer than the plain one enlarged"
echo "hidpi: ok"
