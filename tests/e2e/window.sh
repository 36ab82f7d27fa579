# Shared by the end-to-end scripts that drive the real binary in a real X window: sourced
# after they set app, driver and work. The window opens at 480 x 720.

source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/with-display.sh"
# A private X server for the run; it goes when the script ends, with the app.
start_display() {
  app_pid=""
  xvfb_pid=""
  trap 'kill $app_pid $xvfb_pid 2>/dev/null || true' EXIT
  start_private_display 800x1000x24 "$work/xvfb.log" || exit 1
}

# The app under a private HOME (its stores and documents stay in the run), with the
# environment given as NAME=VALUE arguments; sets win to its window. launch_app returns
# once the window is there, start_app once the app in it has settled too.
launch_app() {
  export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_STATE_HOME="$work/home/.local/state"
  mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
  rm -f "$settled"
  env "$@" LANG=en_US.UTF-8 ORVANDEL_SETTLED_FILE="$settled" "$app" >"$work/app.log" 2>&1 &
  app_pid=$!
  win=""
  # A loaded machine may take its time; an app that ends gives up the wait at once.
  for _ in $(seq 300); do
    win=$(xdotool search --name '^Orvandel$' 2>/dev/null | head -1 || true)
    [[ -n "$win" ]] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n "$win" ]] || { echo "no window on $DISPLAY"; cat "$work/app.log"; exit 1; }
}
start_app() {
  launch_app "$@"
  wait_settled 0
}

fail() { echo "FAIL: $*"; cat "$work/app.log"; exit 1; }

# The app in its test mode rewrites this file with "INPUTS SETTLES" each time it settles:
# every input it was sent handled (a button or key let go, a drop ended), nothing moving
# and no work pending. The scripts wait for it instead of sleeping.
settled="$work/settled"
inputs() { local n=0 rest; [[ -f "$settled" ]] && read -r n rest <"$settled"; echo "${n:-0}"; }
settles() { local n s=0; [[ -f "$settled" ]] && read -r n s <"$settled"; echo "${s:-0}"; }
# Waits until the app has handled at least $1 inputs and settled after them.
wait_settled() {
  local want=$1 n
  for _ in $(seq 6000); do
    if [[ -f "$settled" ]]; then
      n=$(inputs)
      ((n >= want)) && return 0
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "the app ended"
    sleep 0.01
  done
  fail "the app did not settle after $want inputs"
}
# Runs a command that wakes the window without an input (an expose), then waits for the
# app to settle again.
woken() {
  local before
  before=$(settles)
  "$@"
  for _ in $(seq 6000); do
    (($(settles) > before)) && return 0
    sleep 0.01
  done
  fail "the app did not settle after $*"
}
# Runs a command that sends the window $1 inputs, then waits for the app to settle.
sent() {
  local count=$1 before
  shift
  before=$(inputs)
  "$@"
  wait_settled $((before + count))
}

# Before the banner the design area fills the window at 0.75; with the banner's strip
# below it the window fits 640 x 1060 units.
scale=0.75 left=0
withBanner() { read -r scale left < <(awk 'BEGIN { s = 720 / 1060; printf "%.6f %.3f\n", s, (480 - 640 * s) / 2 }'); }
# The window point of an element's centre once the driver has gone the same way (the
# commands after the path).
centre() {
  local path=$1
  shift
  mkdir -p "$work/probe"
  { printf '%s\n' "$@"; echo "get $path"; } | "$driver" --data "$work/probe" --docs "$work/probe" | tail -1 |
    sed -n 's/.*"stageBounds":\[\([-0-9.e]*\),\([-0-9.e]*\),\([-0-9.e]*\),\([-0-9.e]*\)\].*/\1 \2 \3 \4/p' |
    awk -v s="$scale" -v l="$left" '{ printf "%d %d\n", l + ($1 + $3 / 2) * s, ($2 + $4 / 2) * s }'
}
# A click at a window point; the app settles after it.
click() { sent 1 xdotool mousemove --window "$win" "$1" "$2" click 1; }
# A click at a design point.
clickAt() { read -r x y < <(awk -v x="$1" -v y="$2" -v s="$scale" -v l="$left" 'BEGIN { printf "%d %d\n", l + x * s, y * s }'); click "$x" "$y"; }

# From the start screen into the editor with the female wizard, the house interstitial and
# the promotional screen closed; road holds the driver's way there.
road=(tap\ telaIniciar settle tap\ telaModelos.btnModeloMagoF settle tap\ telaCarregar.btnNovo settle tap\ telaPropaganda.btnPropagandaSair settle)
enter_editor() {
  read -r x y < <(centre telaIniciar); click "$x" "$y"
  read -r x y < <(centre telaModelos.btnModeloMagoF "${road[@]:0:2}"); click "$x" "$y"
  read -r x y < <(centre telaCarregar.btnNovo "${road[@]:0:4}"); click "$x" "$y"
  withBanner
  clickAt 584 56 # the house interstitial's close button
  read -r x y < <(centre telaPropaganda.btnPropagandaSair "${road[@]:0:6}"); click "$x" "$y"
}
