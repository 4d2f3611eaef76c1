#!/bin/sh
# Runs the US key positions test of test_qt on a virtual X display with a
# French layout. Needs Xvfb, setxkbmap and xdotool (packages xvfb,
# x11-xkb-utils, xdotool); without them the test is skipped (77).
TEST_QT=$1
for tool in Xvfb setxkbmap xdotool; do
    command -v $tool >/dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
done
DISPLAY_NUMBER=$(( ($$ % 400) + 100 ))
Xvfb :$DISPLAY_NUMBER -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null' EXIT
export DISPLAY=:$DISPLAY_NUMBER
# The server takes a moment to come up, and a layout set at once may not hold.
for i in 1 2 3 4 5 6 7 8 9 10; do
    setxkbmap fr 2>/dev/null && setxkbmap -query 2>/dev/null | grep -q 'layout: *fr$' && break
    sleep 0.3
done
setxkbmap -query | grep -q "layout: *fr$" || { echo "setxkbmap fr did not take on this server: skipped"; exit 77; }
KLAVIO_FRENCH_XVFB=1 QT_QPA_PLATFORM=xcb "$TEST_QT" --gtest_filter='UsKeysX11.*'
