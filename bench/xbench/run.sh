#!/bin/sh
# The X benchmark in one command: builds klavio, the benchmark driver and the
# minimal Qt program (Release, as delivered) into build-bench/, then runs the
# driver, which starts its own Xvfb with openbox. Options go to the driver
# (--starts, --turns, --burst, --interval, --idle, --game-keys, --variant);
# BUILD picks another folder. The minimal program runs three times side by
# side with Klavio: bare, with a caret, and as the toolkit's floor with
# Klavio's menu bar and a dialog.
set -e
cd "$(dirname "$0")/../.."
sh scripts/install-deps.sh xvfb openbox
BUILD=${BUILD:-build-bench}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} -DKLAVIO_WERROR=ON -DKLAVIO_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target klavio xbench xbench_minimal
exec "$BUILD/xbench" "$@"
