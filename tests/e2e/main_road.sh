#!/usr/bin/env bash
# Starts the app on a private X server, clicks from the start screen through the model and
# load screens into the editor, and compares the window with the driver's rendering of
# the same state.
set -euo pipefail
app=$1
driver=$2
work=$3
rm -rf "$work"
mkdir -p "$work/data" "$work/docs" "$work/xdg"

source "$(cd "$(dirname "$0")" && pwd)/window.sh"
start_display
# The window opens at 480 x 720: the design area at scale 0.75 with no margins.
start_app

# The centre of an element on the stage, from the driver (the layout is the same).
centre() {
  "$driver" --data "$work/probe" --docs "$work/probe" <<<"get $1" |
    sed -n 's/.*"stageBounds":\[\([-0-9.e]*\),\([-0-9.e]*\),\([-0-9.e]*\),\([-0-9.e]*\)\].*/\1 \2 \3 \4/p' |
    awk '{ printf "%d %d\n", ($1 + $3 / 2) * 0.75, ($2 + $4 / 2) * 0.75 }'
}

mkdir -p "$work/probe"
read -r sx sy < <(centre telaIniciar)
read -r mx my < <(centre telaModelos.btnModeloMagoF)
read -r nx ny < <(centre telaCarregar.btnNovo)
click "$sx" "$sy"          # the start screen slides away
click "$mx" "$my"      # the female wizard: the figure loads under the load screen
click "$nx" "$ny"      # New Character: the promotional screen slides in, with the house ads
# From here on the banner stands in a 100-unit strip below the design area, so the window
# fits 640 x 1060 units: the scale and the left margin change.
read -r scale left < <(awk 'BEGIN { s = 720 / 1060; printf "%.6f %.3f\n", s, (480 - 640 * s) / 2 }')
fit() { awk -v x="$1" -v y="$2" -v s="$scale" -v l="$left" 'BEGIN { printf "%d %d\n", l + x * s, y * s }'; }
read -r cx cy < <(fit 584 56)
click "$cx" "$cy"      # closes the interstitial by its close button
# The promotional screen rests one width to the left until it slides in; its close button
# then stands at its place on the screen.
read -r bx by < <("$driver" --data "$work/probe" --docs "$work/probe" <<<"get telaPropaganda.btnPropagandaSair" |
  sed -n 's/.*"stageBounds":\[\([-0-9.e]*\),\([-0-9.e]*\),\([-0-9.e]*\),\([-0-9.e]*\)\].*/\1 \2 \3 \4/p' |
  awk '{ printf "%f %f\n", $1 + 640 + $3 / 2, $2 + $4 / 2 }')
read -r px py < <(fit "$bx" "$by")
click "$px" "$py"      # closes it: the editor shows
import -window "$win" "$work/whole.png"
# The design area of the window, above the banner's strip.
crop=$(awk -v s="$scale" -v l="$left" 'BEGIN { printf "%dx%d+%d+0", 640 * s + 0.5, 960 * s + 0.5, l + 0.5 }')
convert "$work/whole.png" -crop "$crop" +repage "$work/window.png"
# The banner shows in its strip, below the editor.
banner=$(convert "$work/whole.png" -crop "$(awk -v s="$scale" -v l="$left" 'BEGIN { printf "%dx%d+%d+%d", 600 * s, 90 * s, l + 20 * s, 965 * s }')" +repage -format '%[fx:mean]' info:)
awk -v m="$banner" 'BEGIN { exit !(m > 0.05) }' || { echo "no banner in the strip below the design area"; exit 1; }

mkdir -p "$work/ddata2" "$work/ddocs2"
"$driver" --data "$work/ddata2" --docs "$work/ddocs2" >"$work/driver.out" <<CMD
tap telaIniciar
settle
tap telaModelos.btnModeloMagoF
settle
tap telaCarregar.btnNovo
settle
tap telaPropaganda.btnPropagandaSair
settle
shot $work/driver.png
CMD
grep -q '"error"' "$work/driver.out" && { cat "$work/driver.out"; exit 1; }

convert "$work/window.png" -resize 320x480\! "$work/a.png"
convert "$work/driver.png" -background black -flatten -resize 320x480\! "$work/b.png"
# Root mean square difference, 0 (same) to 1; antialiasing and resampling stay far below 0.08.
rmse=$( (compare -metric RMSE "$work/a.png" "$work/b.png" "$work/diff.png" 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p')
echo "window vs driver RMSE: $rmse"
awk -v r="$rmse" 'BEGIN { exit !(r < 0.08) }' || { echo "the window does not show the editor the driver renders"; exit 1; }

# After a colour pick (the palette closes: whole frames), its undo draws only what changed
# and the window is sent only those rectangles: what it shows then is what a whole frame
# shows, one drawn after the X server asks the window to draw itself again.
bounds() {
  { printf '%s\n' "${road[@]}" "${@:2}"; echo "get $1"; } | "$driver" --data "$work/probe" --docs "$work/probe" | tail -1 |
    sed -n 's/.*"stageBounds":\[\([-0-9.e]*\),\([-0-9.e]*\),\([-0-9.e]*\),\([-0-9.e]*\)\].*/\1 \2 \3 \4/p'
}
# A window point at shares of an element's bounds.
at() { read -r gx gy gw gh; fit "$(awk -v a="$gx" -v b="$gw" -v f="$1" 'BEGIN { print a + b * f }')" "$(awk -v a="$gy" -v b="$gh" -v f="$2" 'BEGIN { print a + b * f }')"; }
read -r x y < <(bounds menuGrupos.grupos.btnPele | at 0.5 0.5)
click "$x" "$y"
read -r x y < <(bounds controles.colorPicker1 "tap menuGrupos.grupos.btnPele" settle | at 0.5 0.5)
click "$x" "$y"
# A brown on the fourth row of the palette's seventeen.
read -r x y < <(bounds swatches "tap menuGrupos.grupos.btnPele" settle "tap controles.colorPicker1" settle | at 0.75 "$(awk 'BEGIN { print 3.5 / 17 }')")
click "$x" "$y"
import -window "$win" "$work/picked.png"
xdotool windowfocus --sync "$win" 2>/dev/null || true
sent 2 xdotool key --clearmodifiers ctrl+z
import -window "$win" "$work/undone.png"
woken xrefresh -display "$DISPLAY"
import -window "$win" "$work/refreshed.png"
changed=$( (compare -metric AE "$work/picked.png" "$work/undone.png" null: 2>&1 || true) | sed 's/[^0-9].*//')
differ=$( (compare -metric AE "$work/undone.png" "$work/refreshed.png" null: 2>&1 || true) | sed 's/[^0-9].*//')
echo "pixels the undo changed: $changed; differing from a whole frame then: $differ"
awk -v c="${changed:-0}" 'BEGIN { exit !(c > 1000 && c < 480 * 720 * 0.6) }' || { echo "the undo did not show as a change of the figure"; exit 1; }
[[ $differ == 0 ]] || { echo "the window after the undo is not what a whole frame shows"; exit 1; }
