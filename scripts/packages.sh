# Debian 12 packages, sourced by the run and test scripts.
BUILD_PACKAGES=(ca-certificates g++ make cmake pkg-config qt6-base-dev libgl-dev fonts-dejavu-core)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth)
FUZZ_PACKAGES=(clang-14 libfuzzer-14-dev libclang-rt-14-dev)
# The data core's tests for 32-bit x86 (g++-multilib) and for Windows
# (mingw-w64, run under wine64), GoogleTest built from its sources for both.
PORTABILITY_PACKAGES=(g++-multilib g++-mingw-w64-x86-64 googletest wine64)
