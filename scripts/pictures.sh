#!/bin/sh
# Makes the README's pictures of every view: builds klavio_pictures, which
# runs a scripted session per view on Qt's offscreen platform (no display
# needed), and saves them in docs/pictures/. Pass QT_SCALE_FACTOR=2 for
# pictures of a high-density screen, and a build folder to use another.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
BUILD=${1:-build-tests}
cmake -S . -B "$BUILD" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target klavio_pictures
mkdir -p docs/pictures
QT_QPA_PLATFORM=offscreen "$BUILD/klavio_pictures" docs/pictures
