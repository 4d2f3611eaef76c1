#!/bin/sh
# Fails when an #include runs back up the layers: each part of the program
# may include its own files and those of the layers below it, never those of
# a layer above or of a part beside it on its own layer.
# A part is a folder, or one file's pair (.h and .cpp) where a folder holds
# parts of two layers. The layers, lowest first (the README's Layout lists
# the same):
LAYERS='
0 platform
1 resources
2 engine
3 helpprint/help
4 students
5 tutorial speedtest game
6 helpprint/print
7 students/classview
8 shell
'
# The backends platform/qt/ and platform/headless/ include only platform/
# and themselves; nothing of the program includes them, and platform/
# includes only itself. A file of the program in no part of the map fails.
cd "${1:-$(dirname "$0")/..}" || exit 2

# The part a path belongs to: its file's pair when the map names it, else its
# folder; the backends are parts of their own.
part() {
    case "$1" in
    platform/qt/* | platform/headless/*) echo "$1" | cut -d/ -f1-2; return ;;
    */*) ;;
    *) return ;;
    esac
    pair="${1%.*}"
    for name in $LAYERS; do
        [ "$name" = "$pair" ] && { echo "$pair"; return; }
    done
    echo "${1%%/*}"
}

# The layer of a part, empty when the map does not name it.
layer() {
    case "$1" in
    platform/qt | platform/headless) echo 0; return ;;
    esac
    echo "$LAYERS" | while read -r number names; do
        for name in $names; do
            [ "$name" = "$1" ] && echo "$number"
        done
    done
}

# A part as the reports name it: a folder with its slash, a pair as it is.
shown() {
    case "$1" in
    */*/* | platform/*) echo "$1/" ;;
    */*) echo "$1" ;;
    *) echo "$1/" ;;
    esac
}

status=0
report() {
    echo "$1"
    status=1
}
files=$(find platform resources engine tutorial speedtest students game helpprint shell \
        \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
for file in $files; do
    from=$(part "$file")
    fromLayer=$(layer "$from")
    if [ -z "$fromLayer" ]; then
        report "$file: stands on no layer of the map in scripts/check-layers.sh"
        continue
    fi
    includes=$(grep -n '^#include "' "$file" | sed 's/^\([0-9]*\):#include "\([^"]*\)".*/\1 \2/')
    [ -n "$includes" ] || continue
    while read -r line target; do
        to=$(part "$target")
        [ -z "$to" ] && continue
        [ "$to" = "$from" ] && continue
        toLayer=$(layer "$to")
        bad=""
        case "$to" in
        platform/qt | platform/headless) bad="a backend is chosen at link time" ;;
        platform) ;;
        *)
            if [ "$fromLayer" -eq 0 ]; then
                bad="the platform layer includes only itself"
            elif [ -z "$toLayer" ]; then
                bad="$(shown "$to") stands on no layer of the map"
            elif [ "$toLayer" -gt "$fromLayer" ]; then
                bad="$(shown "$to") is above $(shown "$from")"
            elif [ "$toLayer" -eq "$fromLayer" ]; then
                bad="$(shown "$to") stands beside $(shown "$from")"
            fi
            ;;
        esac
        [ -n "$bad" ] && report "$file:$line: includes $target: $bad"
    done <<EOF
$includes
EOF
done
exit $status
