#!/bin/sh
# The platform contract and the repaint comparison on the displays people
# use, beside the offscreen runs of scripts/test.sh: X11 (Xvfb, with the
# openbox window manager framing the windows) and Wayland: weston's headless
# compositor, which leaves window frames to its clients, and sway's, which
# draws them itself. Each run says who draws the frames (KLAVIO_TEST_FRAMES)
# for the Frames tests to hold the program to. Runs the tests of an existing
# build (default build-tests/).
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh xvfb openbox x11-utils weston sway qt6-wayland
BUILD=$(cd "${1:-build-tests}" && pwd)
# The views, and the frame each of them needs, on a real display.
VIEWS='Views/*:Frames.*'
. scripts/displayservers.sh

# Qt 6.4's Wayland client now and then lets two of its threads drop the same
# proxy (mended in later Qt): libwayland then aborts with the assertion
# below, in about one run in ten under sway, with or without our code. A run that dies of exactly that
# is run once more, and says so; any other failure, or that one twice, fails.
QT_WAYLAND_RACE="wayland-client.c:[0-9]*: wl_proxy_unref: Assertion"
once() {  # the command line of one test program
  out=$(mktemp "${TMPDIR:-/tmp}/klavio-displays.XXXXXX")
  status=0
  "$@" >"$out" 2>&1 || status=$?
  cat "$out"
  if [ $status -ne 0 ] && grep -q "$QT_WAYLAND_RACE" "$out"; then
    echo "*** Qt's Wayland client aborted in libwayland (its known race between threads): running it once more ***"
    status=0
    "$@" || status=$?
  fi
  rm -f "$out"
  return $status
}

run() {  # platform, then the environment it runs in
  platform=$1; shift
  echo "== $platform ($*): test_contract_qt"
  once env -u QT_WAYLAND_CLIENT_BUFFER_INTEGRATION "$@" QT_QPA_PLATFORM="$platform" "$BUILD/test_contract_qt" --gtest_brief=1
  echo "== $platform: test_qt $VIEWS"
  (cd "$BUILD" && once env -u QT_WAYLAND_CLIENT_BUFFER_INTEGRATION "$@" QT_QPA_PLATFORM="$platform" \
    ./test_qt --gtest_brief=1 --gtest_filter="$VIEWS")
}

startX
run xcb DISPLAY="$X_DISPLAY" XDG_RUNTIME_DIR="$servers_work/runtime" KLAVIO_TEST_FRAMES="window manager"
# The headless compositors have no keyboard: they give no window the
# keyboard, so the tests do (qttesting::settleShownWindows), and Qt's Wayland
# input context, which would then look for the keyboard that is not there,
# gives way to the compose one.
startWayland
run wayland XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" QT_IM_MODULE=compose \
  KLAVIO_TEST_FRAMES=client
startSway
run wayland XDG_RUNTIME_DIR="$servers_work/runtime" WAYLAND_DISPLAY="$SWAY_SOCKET" QT_IM_MODULE=compose \
  KLAVIO_TEST_FRAMES=compositor
