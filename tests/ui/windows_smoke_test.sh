#!/usr/bin/env bash
# Starts the Windows program under Wine, with Qt's real Windows platform,
# on an inventory that the Linux tool made, and the Linux program on the
# same file, each on a virtual display of its own; waits for each window
# whose caption names the file, photographs it, and reads its list by OCR:
# both must show the same heading and rows, one for each car of the file.
# Usage: windows_smoke_test.sh OSTRIVAN_EXE LINUX_BUILD
# (WINEPREFIX as the caller set it; the Linux build's ui/ostrivan and
# tool/ostrivan-dat.)
set -euo pipefail
exe=$(realpath "$1")
linux_build=$(realpath "$2")
fixture=$(realpath "$(dirname "$0")/fixtures/window-rows.csv")
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wait_seconds=60

scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "windows smoke test: $*" >&2
    exit 1
}

"$linux_build/tool/ostrivan-dat" import "$fixture" -q -o "$scratch/cars.dat"
cars=$(($(wc -l <"$fixture") - 1))

start_display() {  # sets display to the number of a new virtual display
    local file=$scratch/display-$RANDOM deadline=$((SECONDS + 10))
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
    pids+=($!)
    until display=$(cat "$file") && [ -n "$display" ]; do
        ((SECONDS < deadline)) || fail "Xvfb did not start"
        sleep 0.1
    done
}

# Waits for the window captioned "cars.dat - Ostrivan" on DISPLAY while
# process PID runs; prints its id, or nothing once the process has ended.
find_window() {
    local display=$1 pid=$2 deadline=$((SECONDS + wait_seconds)) id
    while ((SECONDS < deadline)); do
        id=$(DISPLAY=:$display xdotool search --onlyvisible --name '^cars\.dat - Ostrivan$' 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.5
    done
    fail "no window named cars.dat on display :$display in $wait_seconds s"
}

# The heading and the rows of the list in the window, as OCR reads them:
# the lines that start with the ID column, spaces made one. The list may
# be painted a moment after the window shows: read until every car is.
read_rows() {
    local display=$1 id=$2 name=$3 deadline=$((SECONDS + wait_seconds)) rows=
    while ((SECONDS < deadline)); do
        DISPLAY=:$display import -window "$id" "$scratch/$name.png"
        convert "$scratch/$name.png" -colorspace Gray -resize 300% "$scratch/$name-large.png"
        rows=$(tesseract "$scratch/$name-large.png" - --psm 6 2>/dev/null |
            sed -n 's/[[:space:]]\+/ /g; s/ $//; /^\(ID\|[0-9]\+\) /p')
        [ "$(grep -c '^[0-9]' <<<"$rows")" -ge "$cars" ] && break
        sleep 1
    done
    echo "$rows"
}

start_display
linux_display=$display
(cd "$scratch" && DISPLAY=:$linux_display QT_QPA_PLATFORM=xcb exec "$linux_build/ui/ostrivan" cars.dat) >/dev/null 2>&1 &
pids+=($!)
linux_window=$(find_window "$linux_display" $!)
[ -n "$linux_window" ] || fail "the Linux program ended without showing cars.dat"
linux_rows=$(read_rows "$linux_display" "$linux_window" linux)

# Wine passes this environment on: Qt must take its own Windows platform.
start_display
windows_display=$display
start_windows_program() {
    (cd "$scratch" && DISPLAY=:$windows_display exec env -u QT_QPA_PLATFORM -u WINEPATH "$wine" "$exe" cars.dat) \
        >"$scratch/wine.log" 2>&1 &
    pids+=($!)
    windows_window=$(find_window "$windows_display" $!)
}
start_windows_program
# Wine now and then fails to start a program at all: one more start, only
# when the first ended without a window.
if [ -z "$windows_window" ]; then
    echo "windows smoke test: ostrivan.exe ended without a window ($(tail -1 "$scratch/wine.log")); starting it once more"
    start_windows_program
    [ -n "$windows_window" ] || fail "ostrivan.exe ended twice without showing cars.dat: $(cat "$scratch/wine.log")"
fi
windows_rows=$(read_rows "$windows_display" "$windows_window" windows)

if [ "$(grep -c '^[0-9]' <<<"$windows_rows")" -ne "$cars" ] || [ "$windows_rows" != "$linux_rows" ]; then
    fail "the windows show different rows (of $cars cars):
--- Linux
$linux_rows
--- Windows (under Wine)
$windows_rows"
fi
echo "windows smoke test: ostrivan.exe under Wine shows the $cars cars of cars.dat as the Linux program does"
