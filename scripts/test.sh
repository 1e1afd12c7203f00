#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero when one fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
export QT_QPA_PLATFORM=offscreen

cmake --preset default
cmake --build --preset default --parallel
ctest --preset default --parallel "$(nproc)"
