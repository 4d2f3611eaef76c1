#!/bin/sh
# Makes and installs the Debian package as the README tells a user to: in the
# clone that check-readme-install.sh built, the Install section's package
# commands exactly as written, the apt-get install among them typed on a clean
# Debian 12 (a minimal root made with debootstrap); there klavio --version and
# --help run, then dpkg -r removes the package and nothing of it may be left.
# Before that the package's fields and files are checked and lintian finds
# no error in it. Needs root (debootstrap, chroot) and a Debian mirror
# (KLAVIO_DEBIAN_MIRROR, else deb.debian.org).
# Usage: check-package.sh [FOLDER]: FOLDER as check-readme-install.sh left it;
# without one, that check runs first in a scratch folder.
set -eu
LC_ALL=C  # one order of file names for sort and comm
export LC_ALL
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
. "$SOURCE/scripts/readme-steps.sh"
MIRROR=${KLAVIO_DEBIAN_MIRROR:-http://deb.debian.org/debian}

SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/klavio-package.XXXXXX")
ROOT=$SCRATCH/debian12
# What is mounted in the root (ours, or debootstrap's when it stopped half
# way) is unmounted first; a folder still mounted is never removed through.
cleanUp() {
    awk -v root="$ROOT/" 'index($2, root) == 1 { print $2 }' /proc/mounts | sort -r | while read -r point; do
        umount "$point" || echo "check-package: cannot unmount $point" >&2
    done
    rm -rf --one-file-system "$SCRATCH"
}
trap cleanUp EXIT
if [ $# -gt 0 ]; then
    WORK=$1
else
    WORK=$SCRATCH/readme
    sh "$SOURCE/scripts/check-readme-install.sh" "$WORK"
fi
CLONE=$WORK/klavio
[ -f "$CLONE/build/CPackConfig.cmake" ] || { echo "FAIL: no README build in $CLONE" >&2; exit 1; }

step "the tools the package's check needs"
sh "$SOURCE/scripts/install-deps.sh" dpkg-dev file lintian debootstrap >/dev/null || die "install-deps.sh"

# The package's commands: those before apt-get are typed in the clone, as
# the README's install left it; apt-get install is typed on the clean Debian.
sh "$SOURCE/scripts/readme-commands.sh" "$CLONE/README.md" 2 >"$SCRATCH/package-commands"
grep -v '^apt-get ' "$SCRATCH/package-commands" >"$SCRATCH/make-commands" || true
grep '^apt-get install ' "$SCRATCH/package-commands" >"$SCRATCH/apt-commands" ||
    { echo "FAIL: the README's package commands do not install it with apt-get" >&2; exit 1; }

step "the README's commands that make the package, as written"
cd "$CLONE"
runCommands "$SCRATCH/make-commands" "$SCRATCH/make.log"
HERE=$(pwd)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$CLONE/build/CPackConfig.cmake")
DEB=$HERE/klavio_${version}_amd64.deb
[ -f "$DEB" ] || die "no klavio_${version}_amd64.deb in $HERE: $(ls "$HERE"/*.deb 2>/dev/null)"

step "the package's fields"
field() { dpkg-deb --field "$DEB" "$1"; }
[ "$(field Package)" = klavio ] || die "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || die "Version is $(field Version), not $version"
[ "$(field Architecture)" = amd64 ] || die "Architecture is $(field Architecture)"
[ "$(field Section)" = education ] || die "Section is $(field Section), not education"
depends=$(field Depends)
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins libwayland-client0; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$needed\( \|$\)" || die "Depends lacks $needed: $depends"
done
[ "$(field Description | wc -l)" -gt 2 ] || die "the description has no lines below its summary"

step "the package's files, under /usr"
dpkg-deb --contents "$DEB" | awk '{ print $6 }' | grep -v '^\./$' | grep -v '^\./usr/' &&
    die "files outside /usr"
dpkg-deb --extract "$DEB" "$SCRATCH/contents"
sh "$SOURCE/scripts/check-installed.sh" "$SCRATCH/contents/usr" "$CLONE" || die "the package's files"

step "lintian"
lintian --fail-on error "$DEB" || die "lintian finds errors in the package"

step "a minimal Debian 12 from $MIRROR"
debootstrap --variant=minbase bookworm "$ROOT" "$MIRROR" >"$SCRATCH/debootstrap.log" 2>&1 ||
    { tail -20 "$SCRATCH/debootstrap.log" >&2; die "debootstrap"; }
mount -t proc proc "$ROOT/proc" || die "mount /proc"
# apt-get asks before it installs; no one is there to answer.
echo 'APT::Get::Assume-Yes "true";' >"$ROOT/etc/apt/apt.conf.d/90assume-yes"
mkdir "$ROOT/root/klavio-package"
cp "$DEB" "$ROOT/root/klavio-package/"
inRoot() { chroot "$ROOT" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive /bin/sh -c "$1"; }
# What the clean system holds, but for what changes by itself.
listFiles() {
    inRoot 'find / -xdev \( -path /proc -o -path /var/lib/dpkg -o -path /var/cache -o -path /var/log \
        -o -path /var/lib/apt -o -path /root/klavio-package -o -path /tmp \) -prune -o -print' | sort
}

step "the README's apt-get install, as written, on the clean Debian"
while IFS= read -r line; do
    echo "\$ $line"
    inRoot "cd /root/klavio-package && $line" >"$SCRATCH/apt.log" 2>&1 || { tail -40 "$SCRATCH/apt.log" >&2; die "$line"; }
done <"$SCRATCH/apt-commands"
[ "$(inRoot "dpkg-query -W -f='\${db:Status-Status}' klavio")" = installed ] || die "klavio is not installed"
sed -n 's/^Need to get \(.*\) of archives\.$/downloaded: \1/p; s/^After this operation, \(.*\) of additional disk space will be used\.$/installed with its dependencies: \1/p' "$SCRATCH/apt.log"

step "the installed klavio on the clean Debian"
inRoot 'klavio --version' | grep -q "^klavio $version\$" || die "klavio --version does not print klavio $version"
inRoot 'cd /tmp && klavio --help' | grep -q 'then from /usr/share/klavio$' || die "klavio --help does not name /usr/share/klavio"

step "dpkg -r klavio leaves nothing of it"
listFiles >"$SCRATCH/installed.list"
inRoot 'dpkg -r klavio' >"$SCRATCH/remove.log" 2>&1 || { cat "$SCRATCH/remove.log" >&2; die "dpkg -r klavio"; }
listFiles >"$SCRATCH/removed.list"
status=$(inRoot "dpkg-query -W -f='\${db:Status-Status}' klavio" 2>/dev/null || true)
[ "$status" = not-installed ] || [ "$status" = "" ] || die "dpkg still has klavio as $status"
comm -13 "$SCRATCH/installed.list" "$SCRATCH/removed.list" >"$SCRATCH/new.list"
[ ! -s "$SCRATCH/new.list" ] || die "removing klavio made files: $(cat "$SCRATCH/new.list")"
dpkg-deb --contents "$DEB" | awk '{ print substr($6, 2) }' | sed 's|/$||' | grep -v '^$' | sort >"$SCRATCH/package.list"
# Folders such as /usr/share/icons/hicolor/16x16/apps belong to others too.
comm -12 "$SCRATCH/package.list" "$SCRATCH/removed.list" | while read -r left; do
    [ -d "$ROOT$left" ] || echo "$left"
done >"$SCRATCH/left.list"
[ ! -s "$SCRATCH/left.list" ] || die "left behind: $(cat "$SCRATCH/left.list")"
for folder in /usr/lib/*/klavio /usr/lib/klavio /usr/share/klavio /usr/share/doc/klavio; do
    [ ! -e "$ROOT$folder" ] || die "left behind: $folder"
done
echo "check-package: klavio_${version}_amd64.deb made, installed on a clean Debian 12, run and removed"
