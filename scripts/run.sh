#!/usr/bin/env bash
# Builds the programs (Release) and starts the window. Both programs and
# the man pages are built, so that `cmake --install build/release` works next.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}"
cmake --preset default -DOSTRIVAN_BUILD_TESTS=OFF -DOSTRIVAN_BUILD_BENCH=OFF >/dev/null
cmake --build --preset default --parallel "$(nproc)"
exec build/release/ui/ostrivan "$@"
