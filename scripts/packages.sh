# Debian 12 packages, sourced by the run and test scripts.
# rapidjson-dev: the JSON import's parser (header-only, SAX, in place);
# libsqlite3-dev: the SQLite export and import.
BUILD_PACKAGES=(ca-certificates g++ make cmake pkg-config qt6-base-dev libgl-dev fonts-dejavu-core rapidjson-dev libsqlite3-dev)
# strace: the tool's tests kill an import at each system call that touches
# the inventory (skipped without it).
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth strace)
FUZZ_PACKAGES=(clang-14 libfuzzer-14-dev libclang-rt-14-dev)
# The data core's tests for 32-bit x86 (g++-multilib) and for Windows
# (mingw-w64, run under wine64), GoogleTest built from its sources for both.
PORTABILITY_PACKAGES=(g++-multilib g++-mingw-w64-x86-64 googletest wine64)
# The Debian package and its checks: dpkg-shlibdeps computes its
# dependencies; the validators of AppStream metadata, desktop entries and
# man pages check what it installs.
PACKAGE_PACKAGES=(dpkg-dev appstream desktop-file-utils man-db)
