#!/bin/sh
# Fails when an #include runs back up the layers: each folder of the program
# may include its own files and those of the layers below it, never above.
# Layers, lowest first (the README's Layout lists the same):
#   0 platform/            the platform layer; its backends platform/qt/ and
#                          platform/headless/ include only platform/ and themselves
#   1 resources/
#   2 engine/
#   3 tutorial/ speedtest/ students/ game/ helpprint/   (may call each other's offers)
#   4 shell/
cd "${1:-$(dirname "$0")/..}" || exit 2
rank() {
    case "$1" in
    platform/qt | platform/headless) echo 0 ;;
    platform) echo 0 ;;
    resources) echo 1 ;;
    engine) echo 2 ;;
    tutorial | speedtest | students | game | helpprint) echo 3 ;;
    shell) echo 4 ;;
    *) echo 9 ;;
    esac
}
folder() {
    case "$1" in
    platform/qt/* | platform/headless/*) echo "$1" | cut -d/ -f1-2 ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
    esac
}
status=0
for file in $(find platform resources engine tutorial speedtest students game helpprint shell \
        -name '*.cpp' -o -name '*.h' 2>/dev/null | sort); do
    from=$(folder "$file")
    grep -n '^#include "' "$file" | while IFS= read -r line; do
        target=$(echo "$line" | sed 's/^[0-9]*:#include "\([^"]*\)".*/\1/')
        to=$(folder "$target")
        [ -z "$to" ] && continue
        [ "$to" = "$from" ] && continue
        bad=""
        case "$to" in
        platform/qt | platform/headless) bad="a backend is chosen at link time" ;;
        esac
        if [ -z "$bad" ] && [ "$(rank "$to")" -gt "$(rank "$from")" ]; then
            bad="$to/ is above $from/"
        fi
        if [ -z "$bad" ] && [ "$to" != platform ] && [ "$(rank "$from")" -eq 0 ]; then
            bad="the platform layer includes only itself"
        fi
        if [ -n "$bad" ]; then
            echo "$file:${line%%:*}: includes $target: $bad"
            echo x >> "${TMPDIR:-/tmp}/klavio-layers.$$"
        fi
    done
done
if [ -e "${TMPDIR:-/tmp}/klavio-layers.$$" ]; then
    rm -f "${TMPDIR:-/tmp}/klavio-layers.$$"
    status=1
fi
exit $status
