#!/bin/sh
# Builds Klavio and its tests and runs every test (headless, and the Qt ones
# on the offscreen platform). Pass a build folder and extra CMake options to
# make another build, as .ci/run does for the sanitizer build. Warnings are
# errors here, as in every build of ours.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
BUILD=${1:-build-tests}
[ $# -gt 0 ] && shift
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKLAVIO_WERROR=ON "$@" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
