#!/usr/bin/env bash
# The Windows tool on a console (Wine makes one of a terminal): names in
# any script show as the letters they are, and binary data is refused as
# on a Linux terminal. Usage: console_check.sh TOOL.exe WINE
set -euo pipefail
tool=$(realpath "$1")
wine=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '%s\r\n' 'Brand,Model,Door count,Year,Plate no.' 'Лада,Нива,3,1977,АА 1' >cars.csv
"$wine" "$tool" import cars.csv -o cars.dat -q

on_console() { script -qec "$(printf '%q ' "$wine" "$tool" "$@")" /dev/null; }
shown=$(on_console show cars.dat)
if [[ "$shown" != *"Лада   Нива"* ]]; then
    echo "error: the console shows the names wrong: $shown" >&2
    exit 1
fi
status=0
refused=$(on_console export cars.dat -f sqlite) || status=$?
if [[ $status -ne 2 || "$refused" != *"refusing to write binary data to a terminal"* ]]; then
    echo "error: binary data went to the console (status $status): $refused" >&2
    exit 1
fi
echo "the console shows names and is refused binary data"
