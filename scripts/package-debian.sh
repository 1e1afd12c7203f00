#!/usr/bin/env bash
# Makes the Debian package: installs the Debian packages it needs (only
# those missing), builds the Release programs with Debian's hardening flags
# in BUILD_FOLDER (build/package unless told), without the tests, and
# writes BUILD_FOLDER/ostrivan_VERSION_ARCH.deb. Two runs make the same
# bytes, whatever the folder: every date is the latest release's in
# CHANGELOG, and no path of this machine is kept.
# Usage: scripts/package-debian.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

# Fortified calls, stack protector, read-only relocations bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The date cpack gives every file and the package's members.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l CHANGELOG -STimestamp)
export SOURCE_DATE_EPOCH
build=${1:-build/package}
# The build folder's path goes into the debug sections, which are stripped,
# but also into the build ID the linker hashes from them: it is written as
# one name whatever the folder (GCC takes the last map that matches).
prefix_map="-ffile-prefix-map=$(realpath -m "$build")=build"
# Debian's flags whole: CMake's Release flags would add -O3 after their -O2,
# which pays too little to differ from Debian (README: The Debian package).
cmake --preset default -B "$build" \
    -DOSTRIVAN_BUILD_TESTS=OFF -DOSTRIVAN_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) $prefix_map" \
    -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/ostrivan_*.deb
output=$(cd "$build" && cpack -G DEB 2>&1) || { echo "$output" >&2; exit 1; }
ls "$build"/ostrivan_*.deb
