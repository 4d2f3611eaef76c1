#!/bin/sh
# Builds Klavio and starts it in a folder that holds the delivered data files
# (./klavio-home, created on the first run; student files and RESULTS live there).
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKLAVIO_TESTS=OFF -DKLAVIO_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target klavio
mkdir -p klavio-home
for f in data/*; do
  [ -e "klavio-home/$(basename "$f")" ] || cp "$f" klavio-home/
done
cd klavio-home
exec ../build/klavio "$@"
