#!/bin/sh
# Runs every headless test program whole, its cases in a shuffled order, once
# per seed, so that a case that leaves state behind for the next one fails.
# ctest cannot show that: it runs each case in a process of its own.
# Usage: shuffle.sh [build folder] [seed...]   (default build-tests, seeds 1 2 3 5 11)
cd "$(dirname "$0")/.."
BUILD=${1:-build-tests}
[ $# -gt 0 ] && shift
SEEDS=${*:-1 2 3 5 11}
status=0
for program in "$BUILD"/test_*; do
  case "$program" in
    *_qt | *.cmake | *.log) continue ;;
  esac
  [ -x "$program" ] || continue
  for seed in $SEEDS; do
    if ! "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$program.shuffle.log" 2>&1; then
      echo "$(basename "$program") failed with seed $seed:"
      grep -E '^\[  FAILED  \]' "$program.shuffle.log" | sort -u
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "every headless test program passed shuffled with seeds $SEEDS"
exit $status
