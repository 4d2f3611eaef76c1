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

run() {  # platform, then the environment it runs in
  platform=$1; shift
  echo "== $platform ($*): test_contract_qt"
  env -u QT_WAYLAND_CLIENT_BUFFER_INTEGRATION "$@" QT_QPA_PLATFORM="$platform" "$BUILD/test_contract_qt" --gtest_brief=1
  echo "== $platform: test_qt $VIEWS"
  (cd "$BUILD" && env -u QT_WAYLAND_CLIENT_BUFFER_INTEGRATION "$@" QT_QPA_PLATFORM="$platform" \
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
