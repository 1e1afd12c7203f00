#!/usr/bin/env bash
# Builds the libraries the Windows edition links, from Debian's own source
# packages at the versions the Linux build uses, with Debian's mingw-w64:
# Qt (qtbase), SQLite, utf8proc and RapidJSON's headers. Each is built once
# per machine into a cache outside the clone, in a folder named by its
# source version and a key of its recipe and the compiler; later runs take
# it from there. build/windows-deps/NAME links to each, for the `windows`
# preset. GoogleTest is built by that preset itself from Debian's sources.
# Usage: scripts/windows-deps.sh
# OSTRIVAN_WINDOWS_CACHE: the cache (default /var/cache/ostrivan/windows);
# OSTRIVAN_WINDOWS_JOBS: parallel jobs for a build (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
clone="$PWD"
as_root="$clone/scripts/as-root.sh"
cache="${OSTRIVAN_WINDOWS_CACHE:-/var/cache/ostrivan/windows}"
jobs="${OSTRIVAN_WINDOWS_JOBS:-$(nproc)}"
host=x86_64-w64-mingw32
toolchain="$clone/cmake/mingw-w64-x86_64.cmake"

# The compiler's packages name its exact build; a new one rebuilds everything.
compiler="$(dpkg-query -W -f '${Package} ${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)"

# The source version of the Debian package whose Linux build the
# project uses (the binary package named), so both editions agree.
source_version() {
    dpkg-query -W -f '${source:Version}' "$1"
}

# Source packages come from the suites the machine installs from: a deb-src
# entry beside each deb one, written once.
enable_sources() {
    local list=/etc/apt/sources.list.d/debian.sources src=/etc/apt/sources.list.d/ostrivan-debian-src.sources
    [ -e "$src" ] && return 0
    sed 's/^Types: deb$/Types: deb-src/' "$list" | "$as_root" tee "$src.new" >/dev/null
    "$as_root" mv "$src.new" "$src"
    "$as_root" env DEBIAN_FRONTEND=noninteractive apt-get update -q
}

# Unpacks source package NAME at VERSION, Debian's patches applied, into
# the current folder as ./source.
fetch_source() {
    enable_sources
    apt-get source -q --download-only "$1=$2" >fetch.log 2>&1
    dpkg-source -x ./*.dsc source >>fetch.log 2>&1
}

# Qt's modules the programs and tests use, the Windows and offscreen
# platforms and the Windows styles, as DLLs. Debian's source has no
# wintab.h, hence no tablet events; 6.4's Windows platform needs OpenGL.
qtbase_options=(-release -shared -xplatform win32-g++ -qt-host-path /usr
    -nomake examples -nomake tests -no-dbus -opengl desktop -no-feature-tabletevent
    -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent -no-zstd -no-icu
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion)
build_qtbase() {
    mkdir build
    (cd build && ../source/configure -prefix "$prefix" "${qtbase_options[@]}" -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1)
    cmake --build build --parallel "$jobs" >build/build.log
    DESTDIR="$stage" cmake --install build >/dev/null
    # Qt's DLLs need the compiler's runtime; beside them, one folder runs all.
    cp "/usr/lib/gcc/$host/12-posix/libstdc++-6.dll" "/usr/lib/gcc/$host/12-posix/libgcc_s_seh-1.dll" \
        "/usr/$host/lib/libwinpthread-1.dll" "$stage$prefix/bin/"
    # Qt's own texts in every language, where Qt looks for them: Debian's
    # (qt6-translations-l10n), which are the same on every system.
    install -D -m 644 -t "$stage$prefix/translations" /usr/share/qt6/translations/qtbase_*.qm
}
qtbase_translations="$(dpkg-query -W -f '${Package} ${Version}' qt6-translations-l10n)"

# SQLite with the options Debian's libsqlite3 is built with (debian/rules),
# as a static library: its one-file amalgamation made by the source's own
# tools on this machine, then compiled for Windows.
sqlite3_cflags=(-O2 -fno-strict-aliasing -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA
    -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1
    -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB
    -DSQLITE_ALLOW_ROWID_IN_VIEW -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 -DSQLITE_ENABLE_LOAD_EXTENSION
    -DSQLITE_ENABLE_JSON1 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_THREADSAFE=1
    -DSQLITE_ENABLE_FTS3_TOKENIZER=1 -DSQLITE_USE_URI=1 -DSQLITE_MAX_SCHEMA_RETRY=25
    -DSQLITE_ENABLE_PREUPDATE_HOOK -DSQLITE_ENABLE_SESSION -DSQLITE_ENABLE_STMTVTAB
    -DSQLITE_MAX_VARIABLE_NUMBER=250000 -DSQLITE_ENABLE_FTS4 -DSQLITE_ENABLE_FTS5)
build_sqlite3() {
    mkdir build
    (cd build && ../source/configure -q --disable-tcl >configure.log && make sqlite3.c >build.log &&
        $host-gcc-posix "${sqlite3_cflags[@]}" -c sqlite3.c -o sqlite3.o && $host-ar rcs libsqlite3.a sqlite3.o)
    install -D -m 644 -t "$stage$prefix/include" build/sqlite3.h source/src/sqlite3ext.h
    install -D -m 644 -t "$stage$prefix/lib" build/libsqlite3.a
}

build_utf8proc() {
    cmake -S source -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >configure.log 2>&1
    cmake --build build >build.log
    DESTDIR="$stage" cmake --install build >/dev/null
}

# Headers only: its install puts them and its CMake package file in place.
build_rapidjson() {
    cmake -S source -B build -DRAPIDJSON_BUILD_DOC=OFF -DRAPIDJSON_BUILD_EXAMPLES=OFF \
        -DRAPIDJSON_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >configure.log 2>&1
    DESTDIR="$stage" cmake --install build >/dev/null
}

# Builds source package SOURCE (whose Linux build is binary package
# BINARY) with build_NAME, unless the cache holds it, and links
# build/windows-deps/NAME to it. build_NAME configures for $prefix, the
# cache folder, and installs under $stage; the result is renamed into the
# cache only once whole, so a killed build leaves none.
scratch=
trap '[ -z "$scratch" ] || rm -rf "$scratch"' INT TERM
cached() {
    local name="$1" source="$2" binary="$3" version key prefix stage
    version="$(source_version "$binary")"
    key="$( (declare -f "build_$name" fetch_source; declare -p "${name}_options" "${name}_cflags" "${name}_translations" 2>/dev/null || true
        echo "$compiler") | sha256sum | cut -c1-12)"
    prefix="$cache/$source-$version-$key"
    if [ ! -d "$prefix" ]; then
        echo "Building $source $version for Windows into $prefix"
        scratch="$(mktemp -d "$cache/.$source.XXXXXX")"
        stage="$scratch/stage"
        (cd "$scratch" && fetch_source "$source" "$version" && "build_$name") || {
            echo "error: building $source for Windows failed; its logs are in $scratch" >&2
            exit 1
        }
        # Another run may have finished the same build meanwhile.
        mv -T "$stage$prefix" "$prefix" 2>/dev/null || [ -d "$prefix" ]
        rm -rf "$scratch"
        scratch=
    fi
    mkdir -p build/windows-deps
    ln -sfn "$prefix" "build/windows-deps/$name"
}

if [ ! -w "$cache" ]; then
    "$as_root" install -d -o "$(id -u)" -g "$(id -g)" "$cache"
fi
cached rapidjson rapidjson rapidjson-dev
cached utf8proc utf8proc libutf8proc-dev
cached sqlite3 sqlite3 libsqlite3-dev
cached qtbase qt6-base qt6-base-dev
