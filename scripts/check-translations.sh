#!/usr/bin/env bash
# Fails when a .ts file is behind the sources (lupdate would change it) or
# holds a text not translated yet or no longer used.
set -euo pipefail
cd "$(dirname "$0")/.."
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp res/translations/*.ts "$copy"/
scripts/update-translations.sh "$copy"
status=0
for ts in res/translations/*.ts; do
    if ! diff -u "$ts" "$copy/$(basename "$ts")"; then
        echo "$ts: out of date with the sources: run scripts/update-translations.sh and translate" >&2
        status=1
    fi
    if grep -nE 'type="(unfinished|vanished|obsolete)"' "$ts" >&2; then
        echo "$ts: texts above are not translated, or no longer used" >&2
        status=1
    fi
done
exit $status
