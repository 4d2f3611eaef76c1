#!/bin/sh
# Runs the US key positions test of test_qt on a virtual X display with a
# French layout. Needs Xvfb, setxkbmap, xkbcomp and xdotool (packages xvfb,
# x11-xkb-utils, xkb-data, xdotool). Without one of them the test is skipped
# (77) and says so; with KLAVIO_REQUIRE_XVFB=1 (as CI sets) it fails instead.
# With "wayland KLAVIO" after TEST_QT, the test runs as a Wayland client of
# Weston, itself a window on that display (packages weston, qt6-wayland):
# xdotool's keys reach Weston through X, and Weston sends them on to the
# client as Wayland key events. klavio --help must then name the layout it
# read from the compositor's keymap.
TEST_QT=$1
ON=${2:-x11}
KLAVIO=$3
missing() {
    echo "*** UsKeysX11 NOT RUN: $1 ***" >&2
    [ "$KLAVIO_REQUIRE_XVFB" = 1 ] && exit 1
    exit 77
}
for tool in Xvfb setxkbmap xkbcomp xdotool; do
    command -v $tool >/dev/null 2>&1 || missing "no $tool on PATH (packages xvfb x11-xkb-utils xdotool)"
done
[ -d /usr/share/X11/xkb/symbols ] || missing "no XKB data in /usr/share/X11/xkb (package xkb-data)"
if [ "$ON" = wayland ]; then
    command -v weston >/dev/null 2>&1 || missing "no weston on PATH (package weston)"
    ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
        missing "no Qt Wayland platform plugin (package qt6-wayland)"
fi

# In the sanitizer build: the system's D-Bus library, which Qt uses on a real
# display, keeps memory to the end of the process.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/lsan.supp"

# -noreset: Xvfb otherwise resets when its last client leaves, and a reset
# puts back the default keymap, so the layout setxkbmap sets would be gone
# before the test connects. -displayfd: the server picks a free display and
# writes its number once it accepts connections.
work=$(mktemp -d "${TMPDIR:-/tmp}/klavio-xvfb.XXXXXX")
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/log" 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null; rm -rf "$work"' EXIT
for i in $(seq 50); do
    [ -s "$work/display" ] && break
    kill -0 $XVFB 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/log" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
setxkbmap -display "$DISPLAY" fr || { echo "setxkbmap fr failed" >&2; exit 1; }
setxkbmap -display "$DISPLAY" -query | grep -q 'layout: *fr$' || {
    echo "setxkbmap fr did not take:" >&2; setxkbmap -display "$DISPLAY" -query >&2; exit 1; }
if [ "$ON" = x11 ]; then
    KLAVIO_FRENCH_XVFB=1 QT_QPA_PLATFORM=xcb "$TEST_QT" --gtest_filter='UsKeysX11.*'
    exit
fi

export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[shell]\npanel-position=none\n' >"$work/weston.ini"
weston --config="$work/weston.ini" --backend=x11-backend.so --use-pixman --socket=klavio-test --idle-time=0 \
    >"$work/weston.log" 2>&1 &
WESTON=$!
trap 'kill $WESTON $XVFB 2>/dev/null; rm -rf "$work"' EXIT
for i in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/klavio-test" ] && break
    kill -0 $WESTON 2>/dev/null || break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/klavio-test" ] || { echo "weston did not start:" >&2; cat "$work/weston.log" >&2; exit 1; }
export WAYLAND_DISPLAY=klavio-test QT_QPA_PLATFORM=wayland
# In the sanitizer build: Qt's Wayland plugin leaves its proxies and keymaps
# (libwayland-client, libxkbcommon) to the end of the process, unfreed and
# past naming once the plugin is unloaded. Leaks of our own are looked for
# in the X run and the other tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# X sends the keys to the window under the pointer: Weston's.
xdotool mousemove 100 100
"$KLAVIO" --help | grep -q "Keyboard layout:  fr (from the Wayland compositor's keymap)" || {
    echo "klavio --help on Weston says:" >&2; "$KLAVIO" --help | grep -A1 "Keyboard layout" >&2; exit 1; }
KLAVIO_FRENCH_XVFB=1 "$TEST_QT" --gtest_filter='UsKeysX11.*'
