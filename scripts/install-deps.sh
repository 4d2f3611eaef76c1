#!/bin/sh
# Installs the Debian 12 packages Klavio needs to build, run and test.
# Does nothing when they are all present; otherwise needs root (apt-get).
# Further packages may be named on the command line (the X benchmark asks
# for its X server and window manager so).
set -e
PACKAGES="cmake g++ make qt6-base-dev libgl-dev libgtest-dev libbenchmark-dev fonts-dejavu-core desktop-file-utils poppler-utils
  libx11-dev libxtst-dev libxdamage-dev libxfixes-dev libwayland-dev $*"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  # Waits for another apt-get run (a second build's) to finish instead of failing.
  apt-get -o DPkg::Lock::Timeout=600 update
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends $missing
fi
