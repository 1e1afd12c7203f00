#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero when one fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" "${PORTABILITY_PACKAGES[@]}" \
    "${PACKAGE_PACKAGES[@]}" "${PACKAGE_CHECK_PACKAGES[@]}" "${WINDOWS_PACKAGE_PACKAGES[@]}" \
    "${WINDOWS_PACKAGE_CHECK_PACKAGES[@]}"
export QT_QPA_PLATFORM=offscreen

# Formatting and the layers' includes, before anything is built.
scripts/check-sources.sh
# The translations: up to date with the sources, every text translated.
scripts/check-translations.sh

cmake --preset default
cmake --build --preset default --parallel "$(nproc)"
ctest --preset default --parallel "$(nproc)"

# The Debian package, built as scripts/package.sh builds it, and what it
# holds; it is installed and removed again.
scripts/package-debian.sh
scripts/check-package.sh build/package

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer;
# the first report fails it.
cmake --preset asan
cmake --build --preset asan --parallel "$(nproc)"
ctest --preset asan --parallel "$(nproc)"

# The data core's tests built for 32-bit x86, where size_t is 32 bits.
cmake --preset x86-32
cmake --build --preset x86-32 --parallel "$(nproc)"
ctest --preset x86-32 --parallel "$(nproc)"

# Both programs and their tests cross-compiled for Windows and run under
# Wine (its prefix is made inside build/windows on the first run), on Qt
# and the other libraries built for Windows once per machine.
scripts/windows-deps.sh
cmake --preset windows
cmake --build --preset windows --parallel "$(nproc)"
ctest --preset windows --parallel "$(nproc)"
# The two editions' tools on the same files write the same bytes.
tests/editions/same_bytes.sh build/release build/windows

# The Windows zip and installer, built as scripts/package.sh builds them,
# and what they hold; under Wine the shipped ostrivan.exe shows an
# inventory as the Linux build does, and the installer installs and
# uninstalls again.
scripts/package-windows.sh
scripts/check-windows-packages.sh build/package-windows build/release

# A minute of fuzzing the loader; a finding fails the run.
fuzz/run.sh 60
