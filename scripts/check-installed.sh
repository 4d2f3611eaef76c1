#!/bin/sh
# Checks an installed Klavio: the program, the printers' module, the delivered
# data, the launcher (by desktop-file-validate), the icon and the copyright,
# each fault reported; the installed program then names its data folder and
# its version without a display.
# Usage: check-installed.sh <prefix it is installed in> <source folder>
set -u
PREFIX=$1
SOURCE=$2
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

[ -x "$PREFIX/bin/klavio" ] || fail "bin/klavio is missing or not executable"
# The toolkit's print support is loaded from the printers' module on the
# first print, never at start.
readelf -d "$PREFIX/bin/klavio" | grep -q 'PrintSupport' && fail "bin/klavio starts with the print support linked in"
# The printers' module: lib/<architecture>/klavio where the machine names an
# architecture for its libraries, else lib/klavio.
modules=$(cd "$PREFIX" && ls lib/*/klavio/klavio-printers.so lib/klavio/klavio-printers.so 2>/dev/null)
if [ "$(echo "$modules" | grep -c .)" -eq 1 ]; then
    module="$PREFIX/$modules"
    readelf -d "$module" | grep -q 'libQt6PrintSupport' || fail "$modules does not bring the print support"
    nm -D --defined-only "$module" | grep -q ' klavioSystemPrinters$' || fail "$modules has no entry point"
    # The program looks for it in one place only, named as a string of the toolkit's (UTF-16).
    strings -e l "$PREFIX/bin/klavio" | grep -qx "/\.\./${modules%/*}" ||
        fail "bin/klavio does not look for its printers in ${modules%/*}"
else
    fail "not one printers' module in lib/*/klavio or lib/klavio: $modules"
fi
for f in "$SOURCE"/data/*; do
    name=$(basename "$f")
    cmp -s "$f" "$PREFIX/share/klavio/$name" || fail "share/klavio/$name differs from data/$name or is missing"
done

[ -s "$PREFIX/share/doc/klavio/copyright" ] || fail "share/doc/klavio/copyright is missing"
gzip -dc "$PREFIX/share/man/man1/klavio.1.gz" 2>/dev/null | grep -q '^\.TH KLAVIO 1 ' ||
    fail "share/man/man1/klavio.1.gz is missing or no manual page"

desktop="$PREFIX/share/applications/klavio.desktop"
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate finds fault with klavio.desktop"
    grep -q '^Exec=klavio --desktop$' "$desktop" || fail "the launcher does not start klavio in its own folder"
    grep -q '^Icon=klavio$' "$desktop" || fail "the launcher does not name the icon klavio"
else
    fail "share/applications/klavio.desktop is missing"
fi

# A PNG's width and height are the big-endian words at bytes 16 and 20.
pngSide() {
    od -A n -t u1 -j 16 -N 8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}
for side in 16 32 48 64 128 256; do
    png="$PREFIX/share/icons/hicolor/${side}x${side}/apps/klavio.png"
    if [ -f "$png" ]; then
        [ "$(pngSide "$png")" = "${side}x${side}" ] || fail "$png is $(pngSide "$png"), not ${side}x${side}"
    else
        fail "share/icons/hicolor/${side}x${side}/apps/klavio.png is missing"
    fi
done
svg="$PREFIX/share/icons/hicolor/scalable/apps/klavio.svg"
grep -q '<svg ' "$svg" 2>/dev/null || fail "share/icons/hicolor/scalable/apps/klavio.svg is missing or no SVG"

# The installed program names its installed data folder and its version,
# without a display.
help=$(cd "$PREFIX" && "$PREFIX/bin/klavio" --help) || fail "klavio --help fails"
real=$(cd "$PREFIX" && pwd -P)
echo "$help" | grep -q "then from $real/share/klavio$" || fail "klavio --help does not name $real/share/klavio: $help"
"$PREFIX/bin/klavio" --version | grep -q '^klavio [0-9]' || fail "klavio --version prints no version"

[ $status -eq 0 ] && echo "installed and checked in $PREFIX"
exit $status
