#!/bin/sh
# Installs a built Klavio into a scratch prefix and checks it there (check-installed.sh).
# Usage: check-install.sh <build folder> <source folder>
set -u
BUILD=$1
SOURCE=$2
PREFIX=$(mktemp -d "${TMPDIR:-/tmp}/klavio-install.XXXXXX")
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
sh "$(dirname "$0")/check-installed.sh" "$PREFIX" "$SOURCE"
