#!/usr/bin/env bash
# Makes the Windows packages: installs the Debian packages it needs (only
# those missing), builds the libraries for Windows or takes them from their
# cache (scripts/windows-deps.sh), cross-builds both programs without the
# tests in BUILD_FOLDER (build/package-windows unless told), installs them
# into BUILD_FOLDER/Ostrivan-VERSION and packs that folder
# (scripts/pack-windows.sh) into BUILD_FOLDER/Ostrivan-VERSION-windows-x64.zip
# and the installer BUILD_FOLDER/Ostrivan-VERSION-setup.exe. Two runs make
# the same bytes, whatever the folder: no date or path of the build is kept.
# Usage: scripts/package-windows.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${PORTABILITY_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" \
    "${WINDOWS_PACKAGE_PACKAGES[@]}"
scripts/windows-deps.sh

SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l CHANGELOG -STimestamp)
export SOURCE_DATE_EPOCH
build=${1:-build/package-windows}
# The build folder's path would be in the programs' assertion texts, and
# the linker would date them.
prefix_map="-ffile-prefix-map=$(realpath -m "$build")=build -ffile-prefix-map=$PWD=ostrivan"
cmake --preset windows -B "$build" -DOSTRIVAN_BUILD_TESTS=OFF -DOSTRIVAN_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$prefix_map" -DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-insert-timestamp >/dev/null
cmake --build "$build" --parallel "$(nproc)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
folder=$build/Ostrivan-$version
rm -rf "$folder"
cmake --install "$build" --prefix "$folder" --strip >/dev/null
scripts/pack-windows.sh "$folder" "$version"
