#!/usr/bin/env bash
# Packs a folder that `cmake --install` filled for Windows into the portable
# zip and the installer: FOLDER/../Ostrivan-VERSION-windows-x64.zip, whose
# one top folder is FOLDER, and FOLDER/../Ostrivan-VERSION-setup.exe, made
# by makensis from res/windows/ostrivan.nsi. Both are the same bytes on
# every run: each file is dated SOURCE_DATE_EPOCH (the latest release in
# CHANGELOG unless set) and listed in one order.
# Usage: scripts/pack-windows.sh FOLDER VERSION
set -euo pipefail
folder=$(realpath "$1")
version=$2
cd "$(dirname "$0")/.."
source_dir=$PWD
: "${SOURCE_DATE_EPOCH:=$(dpkg-parsechangelog -l CHANGELOG -STimestamp)}"
out=$(dirname "$folder")
top=$(basename "$folder")
zip=$out/Ostrivan-$version-windows-x64.zip
setup=$out/Ostrivan-$version-setup.exe

find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
files=$(cd "$folder" && find . -type f -printf '%P\n' | LC_ALL=C sort)
rm -f "$zip" "$setup"
# Without the Unix extra fields (-X), which would hold the files' change
# times, and without folder entries (-D); the DOS times in UTC.
(cd "$out" && sed "s|^|$top/|" <<<"$files" | TZ=UTC zip -q -X -D -9 "$zip" -@)

# The installer's list of files (res/windows/ostrivan.nsi): each file with
# its folder, then the folders, the deepest first, for the uninstaller.
list=$out/installer-files.nsh
{
    while IFS= read -r file; do
        dir=$(dirname "$file")
        [ "$dir" = . ] && dir= || dir="\\${dir//\//\\}"
        printf '!insertmacro InstallFile "%s" "%s"\n' "$dir" "$(basename "$file")"
    done <<<"$files"
    (cd "$folder" && find . -mindepth 1 -type d -printf '%d %P\n' | LC_ALL=C sort -k1,1nr -k2) |
        while read -r _ dir; do printf '!insertmacro RemoveFolder "\\%s"\n' "${dir//\//\\}"; done
} >"$list"
size_kb=$(du -sk --apparent-size "$folder" | cut -f1)
copyright=$(grep -m1 '^Copyright ' "$source_dir/LICENSE")
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$folder" -DFILES="$list" -DOUTFILE="$setup" \
    -DICON="$source_dir/res/windows/ostrivan.ico" -DCOPYRIGHT="$copyright" -DSIZE_KB="$size_kb" \
    "$source_dir/res/windows/ostrivan.nsi"
rm "$list"
ls "$zip" "$setup"
