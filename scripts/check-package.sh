#!/usr/bin/env bash
# Makes the Debian package from a configured build folder and checks that
# it installs like a desktop program: both programs, the desktop entry, the
# icons, the metainfo (valid), the man pages, the completion, and
# dependencies computed from the programs' libraries.
# Usage: scripts/check-package.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
cd "$(dirname "$0")/.."
source_dir=$PWD

rm -f "$build"/ostrivan_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/ostrivan_*.deb)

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
)
contents=$(dpkg-deb -c "$package" | awk '{print $6}')
failed=0
for file in "${expected[@]}"; do
    if ! grep -qxF "$file" <<<"$contents"; then
        echo "package check: $file is missing from $(basename "$package")" >&2
        failed=1
    fi
done
depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6core6 libqt6widgets6 libsqlite3-0; do
    if [[ $depends != *"$library"* ]]; then
        echo "package check: Depends lacks $library: $depends" >&2
        failed=1
    fi
done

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
"$root/usr/bin/ostrivan-dat" --version >/dev/null || failed=1

[ $failed -eq 0 ] && echo "package check: $(basename "$package") holds what it should"
exit $failed
