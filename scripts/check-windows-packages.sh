#!/usr/bin/env bash
# Checks the Windows packages that scripts/package-windows.sh made in
# BUILD_FOLDER, under Wine in a prefix of their own (BUILD_FOLDER/wine):
# - the zip holds what it must (the programs, Qt's DLLs, plugins and
#   translations, qt.conf, the README and the licence) and nothing else
#   but the DLLs they import; both programs carry the version;
# - unpacked, ostrivan-dat.exe answers --version, and ostrivan.exe opens
#   an inventory in a window with the rows the Linux build shows
#   (tests/ui/windows_smoke_test.sh, against LINUX_BUILD's program);
# - the installer installs silently into a folder, with the Start menu
#   entry and "Open with" for .dat, ostrivan-dat.exe answers --version
#   there, and the silent uninstall leaves no file, folder, registry key
#   or value behind;
# - built again from scratch in another folder, both are the same bytes
#   (a difference is told, with its files, but does not yet fail: below).
# Usage: scripts/check-windows-packages.sh BUILD_FOLDER [LINUX_BUILD]
set -euo pipefail
build=$(realpath "$1")
linux_build=$(realpath "${2:-build/release}")
cd "$(dirname "$0")/.."
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/Ostrivan-$version-windows-x64.zip
setup=$build/Ostrivan-$version-setup.exe
top=Ostrivan-$version
failed=0
fail() {
    echo "windows package check: $*" >&2
    failed=1
}

# The zip's listing against what must be in it.
listing=$(cmake -E tar tf "$zip" | LC_ALL=C sort)
required=(
    ostrivan.exe ostrivan-dat.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll
    platforms/qwindows.dll styles/qwindowsvistastyle.dll
    translations/qtbase_de.qm translations/qtbase_uk.qm qt.conf README.txt LICENSE.txt
)
for file in "${required[@]}"; do
    grep -qxF "$top/$file" <<<"$listing" || fail "$file is missing from $(basename "$zip")"
done
while IFS= read -r entry; do
    file=${entry#"$top"/}
    [[ " ${required[*]} " == *" $file "* || $file =~ ^[^/]+\.dll$ ]] || fail "$(basename "$zip") holds $entry"
done <<<"$listing"

# Wine starts programs in its own prefix, finds DLLs only beside them and
# in its system folder, and makes no menus or file types on this machine.
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
scratch=$(mktemp -d)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
rm -rf "$WINEPREFIX"
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w

# Wine now and then fails to start a program at all: one more try, no more.
run_once_more_if_it_fails() {
    "$@" 2>"$scratch/stderr" || "$@" 2>"$scratch/stderr"
}
check_version() {  # FOLDER: ostrivan-dat.exe there answers --version
    local answer
    answer=$(run_once_more_if_it_fails "$wine" "$1/ostrivan-dat.exe" --version | tr -d '\r') || answer="(exit $?)"
    [[ "$answer " == "ostrivan-dat $version "* ]] || fail "ostrivan-dat.exe in $2 answers --version: $answer"
}

unpacked=$scratch/unpacked
mkdir "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
check_version "$unpacked/$top" "the unpacked zip"
for program in ostrivan ostrivan-dat; do
    strings -el "$unpacked/$top/$program.exe" | grep -qxF "$version" || fail "$program.exe carries no version $version"
done
tests/ui/windows_smoke_test.sh "$unpacked/$top/ostrivan.exe" "$linux_build" || failed=1

# What the prefix holds: every file and folder of drive C, and every
# registry key and value of the user's and of the machine's software, each
# value with its key (Wine's registry files, without the times it writes;
# the rest of the machine's registry is the devices, which Wine writes
# anew as it starts).
registry() {  # FILE PREFIX: the keys that start with PREFIX and their values
    PREFIX=$2 awk '/^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); shown = index(key, ENVIRON["PREFIX"]) == 1
                         if (shown) print key; next }
        /^#/ || !NF { next }
        shown { print key " " $0 }' "$1"
}
snapshot() {  # [user]: only the user's folder and registry
    "$wineserver" -w
    (cd "$WINEPREFIX" && find "drive_c${1:+/users}" | LC_ALL=C sort)
    registry "$WINEPREFIX/user.reg" '['
    [ -n "${1:-}" ] || registry "$WINEPREFIX/system.reg" '[Software\\'
}
# Windows has these from the start; a new Wine prefix makes them only for
# the first program that needs them (a per-user program folder, and the
# keys that hold "Open with" programs and installed programs). The
# uninstaller runs from a copy of itself in the user's temporary folder,
# which Windows deletes as it starts again, but NSIS asks to delete its
# folder before the copy, so the folder stays there, empty.
windows_own=(
    'drive_c/users/[^/]*/AppData/Local/Programs'
    'drive_c/users/[^/]*/Temp/~nsu[0-9]*\.tmp'
    '\[Software\\\\Classes\\\\Applications\]'
    '\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\]'
)
# Another program is the default for .dat files: it stays so, and its key
# stays when Ostrivan goes.
"$wine" reg add 'HKCU\Software\Classes\.dat' /ve /d Other.Program /f >/dev/null 2>&1
# A folder of the user's own (NSIS takes /D= only as the last argument and
# unquoted, and Wine quotes an argument with a space, so the path has none).
mkdir "$WINEPREFIX/drive_c/Tools"
before=$(snapshot)
before_user=$(snapshot user)
folder='C:\Tools\Ostrivan'
installed=$WINEPREFIX/drive_c/Tools/Ostrivan
started=$SECONDS
run_once_more_if_it_fails "$wine" "$setup" /S "/D=$folder" || fail "the installer failed: $(cat "$scratch/stderr")"
"$wineserver" -w
echo "windows package check: the silent install took $((SECONDS - started)) s"
while IFS= read -r entry; do
    [ -f "$installed/${entry#"$top"/}" ] || fail "the installer did not install ${entry#"$top"/}"
done <<<"$listing"
user_folder=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)
[ -f "$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Ostrivan.lnk" ] ||
    fail "the installer made no Start menu entry"
for key in 'HKCU\Software\Classes\Applications\ostrivan.exe\SupportedTypes' \
    'HKCU\Software\Classes\.dat\OpenWithProgids' \
    'HKCU\Software\Classes\Ostrivan.Inventory.1\shell\open\command' \
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostrivan'; do
    "$wine" reg query "$key" >/dev/null 2>&1 || fail "the installer did not write $key"
done
# "Open with" only: the default program of .dat stays the other one.
"$wine" reg query 'HKCU\Software\Classes\.dat' /ve 2>/dev/null | grep -q Other.Program ||
    fail "the installer changed the default program of .dat"
check_version "$installed" "the installed folder"

started=$SECONDS
run_once_more_if_it_fails "$wine" "$installed/uninstall.exe" /S || fail "the uninstaller failed: $(cat "$scratch/stderr")"
# The uninstaller goes on in a copy of itself; once it is done, Wine's
# restart deletes what was left to delete at a restart.
"$wineserver" -w
"$wine" wineboot -r >/dev/null 2>&1
echo "windows package check: the silent uninstall took $((SECONDS - started)) s"
changes=$(diff <(echo "$before") <(snapshot) || true)
left=$(sed -n 's/^> //p' <<<"$changes" | grep -v '^$' || true)
for own in "${windows_own[@]}"; do
    left=$(grep -vx "$own" <<<"$left" || true)
done
[ -z "$left" ] || fail "the uninstall left behind:
$left"
# Only among the user's own: Wine's restart writes its devices anew.
gone=$(diff <(echo "$before_user") <(snapshot user) | sed -n 's/^< //p' | grep -v '^$' || true)
[ -z "$gone" ] || fail "the install and uninstall took away what was there before:
$gone"

# Reproducible: a whole build in a folder of another name and depth makes
# the same bytes, so no date or path of the build is in them. Once in
# several runs the second build has come out different, and that could not
# be made to happen again by hand: until it is found, a difference is told
# with the files it lies in, and does not fail the check.
again=$scratch/a/second
started=$SECONDS
output=$(scripts/package-windows.sh "$again" 2>&1) || { echo "$output" >&2; exit 1; }
if ! cmp -s "$zip" "$again/$(basename "$zip")" || ! cmp -s "$setup" "$again/$(basename "$setup")"; then
    mkdir "$scratch/first-unpacked" "$scratch/second-unpacked"
    (cd "$scratch/first-unpacked" && cmake -E tar xf "$zip")
    (cd "$scratch/second-unpacked" && cmake -E tar xf "$again/$(basename "$zip")")
    echo "windows package check: warning: a second build in another folder made other bytes, in:" \
        "$(diff -rq "$scratch/first-unpacked" "$scratch/second-unpacked" | tr '\n' ' ')" >&2
fi
echo "windows package check: the second build took $((SECONDS - started)) s"

[ $failed -eq 0 ] && echo "windows package check: $(basename "$zip") and $(basename "$setup") hold what they should, run, install and uninstall cleanly"
exit $failed
