#!/bin/sh
# Peak memory of Klavio on X11 (Xvfb with openbox) and on Wayland in one
# run: the largest resident set the kernel counted (GNU time's %M) from the
# start until the first frame is up, on each display. On Wayland: weston's
# headless compositor, which leaves window frames to Klavio, with the
# buffers Klavio chooses there, with Qt's GL buffer integration left out and
# with it named; and sway's, which draws the frames itself. BUILD picks the
# build folder (default build-bench, Release as delivered).
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh xvfb openbox x11-utils weston sway qt6-wayland time
BUILD=${BUILD:-build-bench}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} -DKLAVIO_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target klavio
. scripts/displayservers.sh
mkdir "$servers_work/files"

peak() {  # label, then the environment
  label=$1; shift
  kb=$(env -u QT_WAYLAND_CLIENT_BUFFER_INTEGRATION "$@" KLAVIO_EXIT_AFTER_FIRST_FRAME=1 XDG_RUNTIME_DIR="$servers_work/runtime" \
    /usr/bin/time -f %M "$BUILD/klavio" --folder "$servers_work/files" 2>&1 >/dev/null | tail -n 1)
  printf '%-40s %6s KB\n' "$label" "$kb"
}

startX
startWayland
startSway
peak "X11 (xcb, openbox)" QT_QPA_PLATFORM=xcb DISPLAY="$X_DISPLAY"
peak "weston, as Klavio chooses" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WAYLAND_SOCKET"
peak "weston, shared memory only (none)" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
  QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
peak "weston, GL integration named" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
  QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl
peak "sway, as Klavio chooses" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$SWAY_SOCKET"
peak "sway, GL integration named" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$SWAY_SOCKET" \
  QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl
