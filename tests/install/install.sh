#!/usr/bin/env bash
# The installed tree: `cmake --install` into a temporary prefix lays out the launcher, the
# module, the art, the menu entry, the icons and the metainfo; the tree moved elsewhere and
# started through a link to its launcher runs on its own module and art, with its window's
# class and icon; its command line answers --help, --version and wrong options; and --art
# lays a folder of replacement files over the installed art.
#   install.sh BUILD_DIR DRIVER APP_ID VERSION WORK
set -euo pipefail
build=$1
driver=$2
id=$3
version=$4
work=$5
rm -rf "$work"
mkdir -p "$work"

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
fail_now() { echo "FAIL: $*"; exit 1; }
for f in bin/orvandel bin/orvandel-itemgen lib/orvandel/liborvandel-app.so \
  share/orvandel/itens/cenario.svg share/orvandel/itens/magoF/pele.svg share/orvandel/itens/magoF/pele_T.svg \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
  share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png share/doc/orvandel/copyright \
  share/man/man1/orvandel.1.gz share/man/man1/orvandel-itemgen.1.gz; do
  [[ -s $work/prefix/$f ]] || fail_now "the installed tree has no $f"
done
file_size=$(identify -format '%wx%h' "$work/prefix/share/icons/hicolor/48x48/apps/$id.png")
[[ $file_size == 48x48 ]] || fail_now "the 48x48 icon is $file_size"
grep -qx "StartupWMClass=$id" "$work/prefix/share/applications/$id.desktop" || fail_now "the desktop entry names another window class"
grep -qx "Icon=$id" "$work/prefix/share/applications/$id.desktop" || fail_now "the desktop entry names another icon"
# The installed programs hold no path of the build.
if grep -q "RUNPATH\|RPATH" <(readelf -d "$work/prefix/bin/orvandel" "$work/prefix/lib/orvandel/liborvandel-app.so"); then
  fail_now "the installed programs carry a run path of the build"
fi

# Moved away from where it was installed, and reached through a link in another folder.
mv "$work/prefix" "$work/moved"
mkdir -p "$work/elsewhere"
ln -s "$work/moved/bin/orvandel" "$work/elsewhere/orvandel"
app=$work/elsewhere/orvandel

answer() { # expected status, output file, then the arguments
  local want=$1 out=$2 status=0
  shift 2
  "$app" "$@" >"$out" 2>&1 || status=$?
  [[ $status -eq $want ]] || { cat "$out"; fail_now "orvandel $*: status $status, not $want"; }
}
answer 0 "$work/version.txt" --version
grep -qx "Orvandel $version ($id)" "$work/version.txt" || fail_now "--version says $(cat "$work/version.txt")"
answer 0 "$work/help.txt" --help
grep -q -- "--art DIR" "$work/help.txt" || fail_now "--help does not tell of --art"
answer 2 "$work/unknown.txt" --fullscreen-please
grep -q "unknown option '--fullscreen-please'" "$work/unknown.txt" || fail_now "an unknown option: $(cat "$work/unknown.txt")"
answer 2 "$work/stray.txt" picture.png
grep -q "unexpected argument 'picture.png'" "$work/stray.txt" || fail_now "a stray argument: $(cat "$work/stray.txt")"
answer 2 "$work/noart.txt" --art "$work/no-such-folder"
grep -q "no such folder" "$work/noart.txt" || fail_now "--art on a missing folder: $(cat "$work/noart.txt")"
answer 2 "$work/artless.txt" --art
grep -q "needs a folder" "$work/artless.txt" || fail_now "--art alone: $(cat "$work/artless.txt")"

# A replacement for one model's picture: a red card on the model screen.
mkdir -p "$work/art/magoF"
cat >"$work/art/magoF/modelo.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="200" height="400" viewBox="0 0 200 400">
  <g id="frame-1"><rect width="200" height="400" fill="#ff0000"/></g>
</svg>
SVG
source "$(cd "$(dirname "$0")/../e2e" && pwd)/window.sh"
start_display
red() { convert "$work/$1.png" -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' -format '%[fx:mean*w*h]' info:; }

start_app
[[ $(xprop -id "$win" WM_CLASS) == "WM_CLASS(STRING) = \"$id\", \"$id\"" ]] || fail "the window's class is not $id: $(xprop -id "$win" WM_CLASS)"
# The icon comes with the app's module, a moment after the launcher's window.
iconned() { xprop -id "$win" _NET_WM_ICON | grep -q "Icon (128 x 128)"; }
for _ in $(seq 100); do iconned && break; sleep 0.1; done
iconned || fail "the window has no icon"
grep -q " $work/moved/lib/orvandel/liborvandel-app.so$" "/proc/$app_pid/maps" || fail "the launcher did not load the installed module"
read -r x y < <(centre telaIniciar)
click "$x" "$y" 2.5
import -window "$win" "$work/plain.png"
kill "$app_pid"; wait "$app_pid" || true
grep -q "asset" "$work/app.log" && fail "the installed art did not load whole"
[[ $(red plain) -lt 100 ]] || fail "the model screen is red without a replacement"

# The driver's model screen, to tell the installed art's screen from another.
mkdir -p "$work/probe"
"$driver" --data "$work/probe" --docs "$work/probe" >"$work/driver.out" <<CMD
tap telaIniciar
settle
shot $work/driver.png
CMD
convert "$work/plain.png" -resize 320x480\! "$work/a.png"
convert "$work/driver.png" -background black -flatten -resize 320x480\! "$work/b.png"
r=$( (compare -metric RMSE "$work/a.png" "$work/b.png" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p')
awk -v r="$r" 'BEGIN { exit !(r < 0.08) }' || fail "the installed app's model screen differs from the driver's (RMSE $r)"

# The same with the replacement folder laid over the art: the wizard's card is red, and
# every other picture is the installed one.
cat >"$work/elsewhere/orvandel-art" <<SH
#!/bin/sh
exec "$work/elsewhere/orvandel" --art "$work/art"
SH
chmod +x "$work/elsewhere/orvandel-art"
app=$work/elsewhere/orvandel-art
start_app
read -r x y < <(centre telaIniciar)
click "$x" "$y" 2.5
import -window "$win" "$work/replaced.png"
kill "$app_pid"; wait "$app_pid" || true
grep -q "art: $work/art laid over the built-in art" "$work/app.log" || fail "the art folder was not laid over the installed art"
[[ $(red replaced) -gt 2000 ]] || fail "the replacement picture does not show on the model screen"
convert "$work/replaced.png" -resize 320x480\! "$work/c.png"
r=$( (compare -metric RMSE "$work/a.png" "$work/c.png" null: 2>&1 || true) | sed -n 's/.*(\(.*\)).*/\1/p')
awk -v r="$r" 'BEGIN { exit !(r < 0.2) }' || fail "with one picture replaced, the model screen differs too much from the installed art's (RMSE $r)"
echo "install: ok"
