#!/bin/sh
# Installs Klavio as the README tells a user to: in a clean clone of this
# repository (what is committed), the Install section's first commands
# exactly as written, the install staged through DESTDIR in the clone's
# folder; then checks the installed files and program (check-installed.sh),
# that the user's build did not make warnings errors, and that it printed none.
# Usage: check-readme-install.sh [FOLDER]: the clone is left in FOLDER/klavio
# (for check-package.sh); without FOLDER it goes to a scratch folder.
set -eu
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
. "$SOURCE/scripts/readme-steps.sh"

if [ $# -gt 0 ]; then
    WORK=$1
    mkdir -p "$WORK"
else
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/klavio-readme.XXXXXX")
    trap 'rm -rf "$WORK"' EXIT
fi
CLONE=$WORK/klavio
STAGE=$WORK/stage
LOG=$WORK/readme-install.log

step "a clean clone of $SOURCE"
[ -z "$(git -C "$SOURCE" status --porcelain --untracked-files=no)" ] ||
    echo "note: what is not committed is not in the clone"
rm -rf "$CLONE" "$STAGE"
git clone --quiet "$SOURCE" "$CLONE" || die "git clone"

step "the README's Install commands, as written"
sh "$SOURCE/scripts/readme-commands.sh" "$CLONE/README.md" 1 >"$WORK/install-commands"
cd "$CLONE"
DESTDIR=$STAGE
export DESTDIR
: >"$LOG"
runCommands "$WORK/install-commands" "$LOG"
unset DESTDIR

step "the user's build leaves warnings warnings"
! grep -rl --include=flags.make -e '-Werror' "$CLONE/build" || die "the README's build makes warnings errors"
! grep -E 'warning:|CMake Warning' "$LOG" || die "the README's build printed warnings (the full log: $LOG)"

step "the installed files and program"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$CLONE/build/CMakeCache.txt")
sh "$SOURCE/scripts/check-installed.sh" "$STAGE$prefix" "$CLONE" || die "the installed Klavio in $STAGE$prefix"
echo "check-readme-install: the README's install works"
