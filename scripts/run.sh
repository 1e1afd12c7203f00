#!/usr/bin/env bash
# Builds the program (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}"
cmake --preset default -DOSTRIVAN_BUILD_TESTS=OFF -DOSTRIVAN_BUILD_BENCH=OFF >/dev/null
cmake --build --preset default --parallel "$(nproc)" --target ostrivan
exec build/release/ui/ostrivan "$@"
