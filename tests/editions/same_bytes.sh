#!/usr/bin/env bash
# The Linux and the Windows tool (under Wine) on the same files: an import
# stores the same .dat bytes, an export writes the same bytes, and a .dat
# saved by either is saved back by the other unchanged.
# Usage: tests/editions/same_bytes.sh LINUX_BUILD WINDOWS_BUILD
# (build/release and build/windows); exits non-zero at the first difference.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
linux_tool=$(realpath "$1")/tool/ostrivan-dat
windows_build=$(realpath "$2")
windows_tool=$windows_build/tool/ostrivan-dat.exe
export WINEPREFIX=$windows_build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH=$source_dir/build/windows-deps/qtbase/bin
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # names relative to here mean the same to both editions

linux() { "$linux_tool" "$@"; }
windows() { "$wine" "$windows_tool" "$@"; }
same() {
    if ! cmp -s "$1" "$2"; then
        echo "error: $1 and $2 differ between the editions" >&2
        exit 1
    fi
}

# Quotes, a line break in a cell, letters beyond Latin-1 and the BMP.
cp "$source_dir/res/sample-cars.csv" sample.csv
printf '%s\r\n' 'Brand,Model,Door count,Year,Plate no.' 'Лада,"Нива ""4x4""",3,1977,"АА 1' \
    'line""2"' 'Škoda,Octavia,5,2019,🚗 7' >unicode.csv
printf '%s\r\n' 'Brand,Model,Door count,Year,Plate no.' >heading.csv

for table in sample unicode; do
    linux import "$table.csv" -o "$table-linux.dat" -q
    windows import "$table.csv" -o "$table-windows.dat" -q
    same "$table-linux.dat" "$table-windows.dat"
    for format in json csv sqlite; do
        linux export "$table-windows.dat" -f "$format" -o "$table-linux.$format" -q
        windows export "$table-linux.dat" -f "$format" -o "$table-windows.$format" -q
        same "$table-linux.$format" "$table-windows.$format"
    done
    # Loaded and saved again by the other edition, through an import that adds nothing.
    windows import heading.csv --into "$table-linux.dat" -o "$table-linux-windows.dat" -q
    linux import heading.csv --into "$table-windows.dat" -o "$table-windows-linux.dat" -q
    same "$table-linux.dat" "$table-linux-windows.dat"
    same "$table-windows.dat" "$table-windows-linux.dat"
    # Each edition reads back what the other exported.
    linux import "$table-windows.json" -o "$table-json-linux.dat" -q
    windows import "$table-linux.sqlite" -o "$table-sqlite-windows.dat" -q
    same "$table-linux.dat" "$table-json-linux.dat"
    same "$table-linux.dat" "$table-sqlite-windows.dat"
done
echo "the editions wrote the same bytes"
