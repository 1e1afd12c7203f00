#!/usr/bin/env bash
# Makes the Debian package from a configured build folder (scripts/package-debian.sh
# makes one) and checks it: lintian finds no error and no warning; it
# installs like a desktop program (both programs, the desktop entry, the
# icons, the metainfo (valid), the man pages, the completion, the copyright
# and changelog, dependencies computed from the programs' libraries, and
# libpq, which the tool loads when it needs it); the
# programs are hardened; installed, both answer --version; removed again,
# it leaves nothing behind; built again in another folder, it is the same
# to the byte.
# Usage: scripts/check-package.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
cd "$(dirname "$0")/.."
source_dir=$PWD

# Dated as scripts/package-debian.sh dates it.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l CHANGELOG -STimestamp)
export SOURCE_DATE_EPOCH
rm -f "$build"/ostrivan_*.deb
output=$(cd "$build" && cpack -G DEB 2>&1) || { echo "$output" >&2; exit 1; }
package=$(ls "$build"/ostrivan_*.deb)
version=$(dpkg-deb -f "$package" Version)

expected=(
    ./usr/bin/ostrivan
    ./usr/bin/ostrivan-dat
    ./usr/share/applications/org.ostrivan.Ostrivan.desktop
    ./usr/share/metainfo/org.ostrivan.Ostrivan.metainfo.xml
    ./usr/share/icons/hicolor/16x16/apps/ostrivan.png
    ./usr/share/icons/hicolor/32x32/apps/ostrivan.png
    ./usr/share/icons/hicolor/48x48/apps/ostrivan.png
    ./usr/share/icons/hicolor/64x64/apps/ostrivan.png
    ./usr/share/icons/hicolor/128x128/apps/ostrivan.png
    ./usr/share/icons/hicolor/256x256/apps/ostrivan.png
    ./usr/share/icons/hicolor/scalable/apps/ostrivan.svg
    ./usr/share/man/man1/ostrivan.1.gz
    ./usr/share/man/man1/ostrivan-dat.1.gz
    ./usr/share/bash-completion/completions/ostrivan-dat
    ./usr/share/doc/ostrivan/copyright
    ./usr/share/doc/ostrivan/changelog.gz
)
contents=$(dpkg-deb -c "$package" | awk '{print $6}')
failed=0
for file in "${expected[@]}"; do
    if ! grep -qxF "$file" <<<"$contents"; then
        echo "package check: $file is missing from $(basename "$package")" >&2
        failed=1
    fi
done
homepage=$(dpkg-deb -f "$package" Homepage)
[ "$homepage" = https://ostrivan.org ] || { echo "package check: Homepage is '$homepage'" >&2; failed=1; }
depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6core6 libqt6widgets6 libsqlite3-0 libutf8proc2 libpq5; do
    if [[ $depends != *"$library"* ]]; then
        echo "package check: Depends lacks $library: $depends" >&2
        failed=1
    fi
done

# Debian's checks of a package; an error or a warning fails.
findings=$(lintian "$package" 2>/dev/null || true)
if [ -n "$findings" ]; then
    echo "$findings" >&2
    ! grep -q '^[EW]: ' <<<"$findings" || failed=1
fi

# What the package installs must pass the desktop's own validators.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.ostrivan.Ostrivan.metainfo.xml" >/dev/null || {
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.ostrivan.Ostrivan.metainfo.xml" >&2
    failed=1
}
desktop-file-validate "$root/usr/share/applications/org.ostrivan.Ostrivan.desktop" || failed=1
for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "package check: $(basename "$page"): $warnings" >&2; failed=1; }
done
bash -n "$source_dir/res/ostrivan-dat.bash-completion" || failed=1

# Debian's hardening: read-only relocations, bound at start, the stack
# protector, and no .comment section. Fortified calls show only where the
# compiler knew a buffer's size (ostrivan-dat has none such), so they are
# looked for in the programs together.
fortified=0
for program in "$root"/usr/bin/*; do
    name=$(basename "$program")
    readelf -lW "$program" | grep -q GNU_RELRO || { echo "package check: $name lacks RELRO" >&2; failed=1; }
    readelf -dW "$program" | grep -q BIND_NOW || { echo "package check: $name is not bound at start" >&2; failed=1; }
    symbols=$(readelf --dyn-syms -W "$program")
    grep -q __stack_chk_fail <<<"$symbols" || { echo "package check: $name lacks the stack protector" >&2; failed=1; }
    ! grep -qE '__[a-z]+_chk\b' <<<"$symbols" || fortified=1
    if readelf -SW "$program" | grep -qF .comment; then
        echo "package check: $name keeps its .comment section" >&2
        failed=1
    fi
done
[ $fortified -eq 1 ] || { echo "package check: no program calls a fortified function" >&2; failed=1; }

# Reproducible: a whole build from scratch in a folder of another name and
# depth makes the same bytes, so no date or path of the build is in it.
again=$(mktemp -d)
trap 'rm -rf "$root" "$again"' EXIT
started=$SECONDS
output=$(scripts/package-debian.sh "$again/a/second" 2>&1) || { echo "$output" >&2; exit 1; }
if ! cmp -s "$package" "$again"/a/second/ostrivan_*.deb; then
    echo "package check: a second build of the package in another folder differs from $(basename "$package")" >&2
    failed=1
fi
echo "package check: the second build took $((SECONDS - started)) s"
rm -rf "$again"

# Installed, both programs run; removed, nothing of it stays.
if dpkg-query -W -f='${Status}' ostrivan 2>/dev/null | grep -q "ok installed"; then
    echo "package check: ostrivan is installed already; remove it to let the check install and remove it" >&2
    exit 1
fi
apt_get=(scripts/as-root.sh env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=120)
trap '"${apt_get[@]}" purge ostrivan >/dev/null 2>&1 || true; rm -rf "$root"' EXIT
output=$("${apt_get[@]}" install "$package" 2>&1) || { echo "$output" >&2; exit 1; }
for program in ostrivan ostrivan-dat; do
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "/usr/bin/$program" --version) || answer="(exit $?)"
    [[ "$answer " == "$program $version "* ]] || { echo "package check: $program --version says: $answer" >&2; failed=1; }
done
output=$("${apt_get[@]}" purge ostrivan 2>&1) || { echo "$output" >&2; exit 1; }
status=$(dpkg-query -W -f='${Status}' ostrivan 2>/dev/null || true)
if [ -n "$status" ] && [ "${status##* }" != not-installed ]; then
    echo "package check: after its removal ostrivan is $status" >&2
    failed=1
fi
while read -r path; do
    path=${path#.}
    [ -e "$path" ] || continue
    # A folder stays where another package has files in it too.
    if [ ! -d "$path" ] || ! dpkg-query -S "$path" >/dev/null 2>&1; then
        echo "package check: $path stays after the package's removal" >&2
        failed=1
    fi
done <<<"$contents"

[ $failed -eq 0 ] && echo "package check: $(basename "$package") holds what it should, installs, runs and goes away cleanly"
exit $failed
