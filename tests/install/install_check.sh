#!/usr/bin/env bash
# Installs a build under a scratch prefix as a user would
# (cmake --install BUILD --prefix ~/.local) and checks that it is whole:
# both programs, the desktop entry, whose Exec names one of them, and the
# man pages.
# Usage: install_check.sh BUILD_FOLDER
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

failed=0
for program in ostrivan ostrivan-dat; do
    [ -x "$prefix/bin/$program" ] || { echo "install check: bin/$program is not installed" >&2; failed=1; }
done
for page in ostrivan ostrivan-dat; do
    gzip -t "$prefix/share/man/man1/$page.1.gz" || { echo "install check: no man page $page(1)" >&2; failed=1; }
done
entry=$prefix/share/applications/org.ostrivan.Ostrivan.desktop
if [ -f "$entry" ]; then
    exec_line=$(grep -m1 '^Exec=' "$entry" || true)
    program=${exec_line#Exec=}
    program=${program%% *}
    if [ -z "$program" ] || [ ! -x "$prefix/bin/$program" ]; then
        echo "install check: the desktop entry starts '$program', which is not installed in bin/" >&2
        failed=1
    fi
else
    echo "install check: the desktop entry is not installed" >&2
    failed=1
fi
exit $failed
