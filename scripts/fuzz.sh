#!/bin/sh
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each from its seed corpus for a
# bounded time: SECONDS per target (default 8; .ci/run uses the default,
# longer runs by hand, e.g. `sh scripts/fuzz.sh 600 custom_editor`).
# Installs clang and its fuzzer runtime when they are missing (needs root).
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-8}
[ $# -gt 0 ] && shift
missing=""
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
BUILD=build-fuzz
cmake -S . -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKLAVIO_FUZZ=ON -DKLAVIO_WERROR=ON -DKLAVIO_QT=OFF -DKLAVIO_TESTS=OFF -DKLAVIO_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
TARGETS=${*:-$(cd tests/fuzz/corpus && ls)}
# The harness's folders go to memory where there is one: flushes there cost nothing.
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/klavio-fuzz-XXXXXX")
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
passed=0
failed=0
for target in $TARGETS; do
  corpus="$SCRATCH/$target"
  mkdir -p "$corpus"
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  if "$BUILD/${target}_fuzz" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=4096 \
       -artifact_prefix="$SCRATCH/$target-" "$corpus" >"$SCRATCH/$target.log" 2>&1; then
    echo "fuzz $target: $(grep -E '^Done' "$SCRATCH/$target.log")"
    passed=$((passed + 1))
  else
    echo "fuzz $target: FAILED"
    tail -40 "$SCRATCH/$target.log"
    ls "$SCRATCH/$target-"* 2>/dev/null || true
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && rm -rf "$SCRATCH"
[ "$failed" -eq 0 ]
