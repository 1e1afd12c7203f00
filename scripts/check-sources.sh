#!/usr/bin/env bash
# Checks what the compiler does not: every C++ file is formatted as
# .clang-format says, and each layer includes only itself and the layers
# below it: data at the bottom, file and exchange side by side over it, ui
# and tool on top (data <- file, exchange <- ui, tool). A layer's internal/
# headers are for the layer and its own tests alone.
# Usage: scripts/check-sources.sh; exits non-zero on the first kind of fault.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/format-command.sh

mapfile -d '' sources < <(git ls-files -z -- '*.cpp' '*.h')
if ! "$CLANG_FORMAT" --dry-run --Werror "${sources[@]}"; then
    echo "error: these files differ from .clang-format; run scripts/format.sh" >&2
    exit 1
fi

# allowed[LAYER]: the layers its includes may name.
declare -A allowed=(
    [data]="data"
    [file]="data file"
    [exchange]="data exchange"
    [ui]="data file exchange ui version"
    [tool]="data file exchange tool version"
)
faults=0
for source in "${sources[@]}"; do
    layer=${source%%/*}
    while IFS= read -r include; do
        named=${include%%/*}
        if [[ -n "${allowed[$layer]:-}" && " ${allowed[$layer]} " != *" $named "* ]]; then
            echo "$source: includes \"$include\", above or beside its layer" >&2
            faults=1
        fi
        if [[ "$include" == */internal/* ]]; then
            owner=${include%%/internal/*}
            if [[ "$source" != "$owner/"* && "$source" != "tests/$owner/"* ]]; then
                echo "$source: includes \"$include\", internal to $owner/" >&2
                faults=1
            fi
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$source")
    if [[ "$layer" == data ]] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$source"; then
        echo "$source: includes Qt; data/ is standard C++ only" >&2
        faults=1
    fi
done
exit "$faults"
