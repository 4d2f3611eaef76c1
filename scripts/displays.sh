#!/bin/sh
# The platform contract and the repaint comparison on the displays people
# use, beside the offscreen runs of scripts/test.sh: X11 (Xvfb, with the
# openbox window manager framing the windows) and Wayland (weston's headless
# compositor). Runs the tests of an existing build (default build-tests/).
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh xvfb openbox x11-utils weston qt6-wayland
BUILD=$(cd "${1:-build-tests}" && pwd)
# The views, and the frame each of them needs, on a real display.
VIEWS='Views/*:Frames.*'

work=$(mktemp -d)
chmod 700 "$work"
mkdir -m 700 "$work/runtime"
started=""
finish() {
  for pid in $started; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT INT TERM

run() {  # platform, then the environment it runs in
  platform=$1; shift
  echo "== $platform: test_contract_qt"
  env "$@" QT_QPA_PLATFORM="$platform" "$BUILD/test_contract_qt" --gtest_brief=1
  echo "== $platform: test_qt $VIEWS"
  (cd "$BUILD" && env "$@" QT_QPA_PLATFORM="$platform" ./test_qt --gtest_brief=1 --gtest_filter="$VIEWS")
}

# X11: a free display of Xvfb's own choosing, then openbox on it.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
started="$started $!"
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(cat "$work/display")"
DISPLAY=$display openbox >"$work/openbox.log" 2>&1 &
started="$started $!"
for _ in $(seq 50); do DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
run xcb DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime"

# Wayland: weston without input devices, never going idle (an idle output
# sends no frame callbacks, and Qt then counts its windows as hidden).
# Without a seat the compositor gives no window the keyboard, so the tests
# do (qttesting::settleShownWindows); Qt's Wayland input context would
# then look for a keyboard that is not there, so the compose one is used.
XDG_RUNTIME_DIR=$work/runtime weston --backend=headless-backend.so --socket=klavio-tests --idle-time=0 \
  --width=1280 --height=1024 >"$work/weston.log" 2>&1 &
started="$started $!"
for _ in $(seq 50); do [ -S "$work/runtime/klavio-tests" ] && break; sleep 0.1; done
run wayland XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=klavio-tests QT_IM_MODULE=compose
