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

# Waits for the window captioned "NAME.dat - Ostrivan" on DISPLAY while
# process PID runs; prints its id, or nothing once the process has ended.
find_window() {
    local display=$1 pid=$2 name=$3 deadline=$((SECONDS + wait_seconds)) id
    while ((SECONDS < deadline)); do
        id=$(DISPLAY=:$display xdotool search --onlyvisible --name "^$name\\.dat - Ostrivan\$" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.5
    done
    fail "no window named $name.dat on display :$display in $wait_seconds s"
}

# The heading and the rows of the list in the window, as OCR reads them at
# two enlargements: the lines that start with the ID column, with only
# letters, digits, spaces (made one), points and dashes kept (the current
# cell's frame reads as brackets), one reading after the other. A line
# counts as shown when one reading has it whole. The list may be painted a
# moment after the window shows: read until the first reading has every car.
enlargements=(100% 150%)
read_rows() {
    local display=$1 id=$2 name=$3 deadline=$((SECONDS + wait_seconds)) size first
    while ((SECONDS < deadline)); do
        DISPLAY=:$display import -window "$id" "$scratch/$name.png"
        : >"$scratch/$name.txt"
        for size in "${enlargements[@]}"; do
            convert "$scratch/$name.png" -colorspace Gray -resize "$size" "$scratch/$name-large.png"
            tesseract "$scratch/$name-large.png" - --psm 6 2>/dev/null |
                sed -n 's/[^[:alnum:][:space:].-]//g; s/[[:space:]]\+/ /g; s/^ //; s/ $//; /^\(ID\|[0-9]\+\) /p' \
                    >>"$scratch/$name.txt"
            [ -n "${first:-}" ] || first=$(wc -l <"$scratch/$name.txt")
        done
        ((first > cars)) && break
        first=
        sleep 1
    done
}

# Both programs drawn at twice the size, where OCR reads them well: Qt
# scales the Linux one, and Wine tells the Windows one that the screen has
# 192 dots per inch (its setting, as winecfg writes it), so that Qt scales
# it as on such a screen.
start_display
linux_display=$display
(cd "$scratch" && DISPLAY=:$linux_display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 exec "$linux_build/ui/ostrivan" cars.dat) >/dev/null 2>&1 &
pids+=($!)
linux_window=$(find_window "$linux_display" $! cars)
[ -n "$linux_window" ] || fail "the Linux program ended without showing cars.dat"
read_rows "$linux_display" "$linux_window" linux
# The Linux window's heading and rows as its first reading has them.
linux_rows=$(head -$((cars + 1)) "$scratch/linux.txt")
[ "$(grep -c '^[0-9]' <<<"$linux_rows")" -eq "$cars" ] || fail "the Linux window shows no $cars cars: $linux_rows"

"$wine" reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
start_display
windows_display=$display
# Qt must take its own Windows platform, whatever this environment says
# (Wine hands a program QT_ variables only under WINEQT_ names), and find
# its DLLs beside the program only. The file's name is Cyrillic: it must
# reach the program whole, not through the ANSI code page.
windows_name=Машини
cp "$scratch/cars.dat" "$scratch/$windows_name.dat"
start_windows_program() {
    (cd "$scratch" && DISPLAY=:$windows_display exec env -u WINEQT_QPA_PLATFORM -u QT_QPA_PLATFORM -u WINEPATH \
        "$wine" "$exe" "$windows_name.dat") \
        >"$scratch/wine.log" 2>&1 &
    pids+=($!)
    windows_window=$(find_window "$windows_display" $! "$windows_name")
}
start_windows_program
# Wine now and then fails to start a program at all: one more start, only
# when the first ended without a window.
if [ -z "$windows_window" ]; then
    echo "windows smoke test: ostrivan.exe ended without a window ($(tail -1 "$scratch/wine.log")); starting it once more"
    start_windows_program
    [ -n "$windows_window" ] || fail "ostrivan.exe ended twice without showing $windows_name.dat: $(cat "$scratch/wine.log")"
fi
read_rows "$windows_display" "$windows_window" windows

# Each of the Linux window's lines read whole in the Windows one, and no
# reading there with another car's row.
missing=$(grep -vxF -f "$scratch/windows.txt" <<<"$linux_rows" || true)
beyond=$(grep -E "^([$cars-9]|[0-9]{2,}) " "$scratch/windows.txt" || true)
if [ -n "$missing" ] || [ -n "$beyond" ]; then
    fail "the Windows program's window (under Wine) does not show what the Linux one does.
Not read there: ${missing:-none}
Rows of cars the file does not have: ${beyond:-none}
--- Linux
$linux_rows
--- Windows, each reading
$(cat "$scratch/windows.txt")"
fi
echo "windows smoke test: ostrivan.exe under Wine shows the $cars cars of $windows_name.dat as the Linux program does"
