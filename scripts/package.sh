#!/usr/bin/env bash
# Makes the Debian package: installs the Debian packages it needs (only
# those missing), builds the Release programs with Debian's hardening flags
# in build/package, without the tests, and writes
# build/package/ostrivan_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

# Fortified calls, stack protector, read-only relocations bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
build=build/package
cmake --preset default -B "$build" \
    -DOSTRIVAN_BUILD_TESTS=OFF -DOSTRIVAN_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/ostrivan_*.deb
output=$(cd "$build" && cpack -G DEB 2>&1) || { echo "$output" >&2; exit 1; }
ls "$build"/ostrivan_*.deb
