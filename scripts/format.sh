#!/usr/bin/env bash
# Formats every C++ file of the repository as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/format-command.sh
git ls-files -z -- '*.cpp' '*.h' | xargs -0 "$CLANG_FORMAT" -i
