# Cross-compiling for 64-bit Windows with Debian's mingw-w64, the programs
# run under Wine. The posix flavour of the compiler has the whole of
# <thread> and <mutex>. The compiler's runtime is its DLLs, the same ones
# Qt's DLLs use, so that a process holds one C++ runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The libraries built for Windows: OSTRIVAN_WINDOWS_DEPS holds a link to
# each one's folder (scripts/windows-deps.sh). They are searched through
# the links, so that the cache keeps what it found when a link moves to a
# new build, and in their real folders, which pkg-config's files name;
# then the compiler's own. pkg-config reads their package files, never
# this machine's. A try_compile reads this file again without
# OSTRIVAN_WINDOWS_DEPS: it keeps the environment the project set.
set(CMAKE_FIND_ROOT_PATH)
if(OSTRIVAN_WINDOWS_DEPS)
    file(GLOB ostrivan_windows_deps ${OSTRIVAN_WINDOWS_DEPS}/*)
    foreach(link IN LISTS ostrivan_windows_deps)
        file(REAL_PATH ${link} folder)
        list(APPEND CMAKE_FIND_ROOT_PATH ${link} ${folder})
    endforeach()
endif()
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(OSTRIVAN_WINDOWS_DEPS OR NOT DEFINED ENV{PKG_CONFIG_LIBDIR})
    set(ostrivan_pkg_config_path ${CMAKE_FIND_ROOT_PATH})
    list(TRANSFORM ostrivan_pkg_config_path APPEND /lib/pkgconfig)
    string(REPLACE ";" ":" ostrivan_pkg_config_path "${ostrivan_pkg_config_path}")
    set(ENV{PKG_CONFIG_LIBDIR} ${ostrivan_pkg_config_path})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine64 keeps its loader out of PATH.
find_program(OSTRIVAN_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(OSTRIVAN_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${OSTRIVAN_WINE64})
endif()
