#!/bin/sh
# Makes the README's pictures of every view in docs/pictures/ with klavio_pictures (offscreen,
# no display needed). QT_SCALE_FACTOR=2 makes them as a 200 % screen shows them; a build
# folder may be named.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
BUILD=${1:-build-tests}
cmake -S . -B "$BUILD" -DKLAVIO_WERROR=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target klavio_pictures
mkdir -p docs/pictures
QT_QPA_PLATFORM=offscreen "$BUILD/klavio_pictures" docs/pictures
