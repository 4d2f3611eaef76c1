#!/bin/sh
# Reads the klavio of a build over AT-SPI, as a screen reader would: a
# session bus of its own with the accessibility bus, an X server and a
# window manager, then tests/atspi/read_klavio.py with the system's
# python3, which has the pyatspi package.
set -e
cd "$(dirname "$0")/../.."
BUILD=${1:-build-tests}
sh scripts/install-deps.sh at-spi2-core python3-pyatspi dbus xvfb openbox xdotool
display=:$(( ( $$ % 400 ) + 200 ))
exec dbus-run-session -- sh -c "
  Xvfb $display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xvfb=\$!
  export DISPLAY=$display
  sleep 1
  openbox >/dev/null 2>&1 & wm=\$!
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & bus=\$!
  sleep 1
  status=0
  /usr/bin/python3 tests/atspi/read_klavio.py '$BUILD/klavio' || status=\$?
  kill \$bus \$wm \$xvfb 2>/dev/null
  exit \$status
"
