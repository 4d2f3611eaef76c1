#!/bin/sh
# Prints the commands of one block of the README's Install section, as a user
# reads them: the Nth indented block (1 the first), without its indent.
# Usage: readme-commands.sh <README> <N>
set -eu
awk -v want="$2" '
    /^## / { inside = ($0 == "## Install"); next }
    !inside { next }
    /^    / { if (!open) { block++; open = 1 } if (block == want) { print substr($0, 5); found = 1 } next }
    { open = 0 }
    END { exit found ? 0 : 1 }
' "$1" || { echo "FAIL: $1 has no block $2 of commands in its Install section" >&2; exit 1; }
