# Debian 12 packages, sourced by the run and test scripts.
# rapidjson-dev: the JSON import's parser (header-only, SAX, in place);
# libsqlite3-dev: the SQLite export and import; libpq-dev: push and pull of
# inventories to and from a PostgreSQL server; libutf8proc-dev: the display
# widths the tool's show aligns by; qt6-tools-dev (CMake's
# LinguistTools) and qt6-l10n-tools (lupdate, lrelease): the window's
# translations.
BUILD_PACKAGES=(ca-certificates g++ make cmake pkg-config qt6-base-dev libgl-dev fonts-dejavu-core rapidjson-dev libsqlite3-dev
    libpq-dev libutf8proc-dev qt6-tools-dev qt6-l10n-tools)
# clang-format-14: the source check formats with Debian 12's, whatever else is installed.
# xvfb, x11-utils: the program started as a file manager starts it, its captions read with xwininfo.
# python3-pyatspi (with at-spi2-core, the accessibility bus) and dbus-daemon
# (the session bus it starts on): the accessibility check reads the windows
# as a screen reader does.
# strace: the tool's tests kill an import at each system call that touches
# the inventory (skipped without it).
# qt6-translations-l10n: Qt's own texts (the message boxes' buttons) in
# German and Ukrainian, which the language test expects (the Qt built for
# Windows takes them too).
# poppler-utils: pdftotext reads back the PDFs the window exports.
# postgresql: the server (15) that the tests and benchmarks of push and pull
# start for themselves (initdb, postgres, and psql as the benchmarks' yardstick).
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils clang-format-14 python3-pyatspi dbus-daemon strace
    postgresql qt6-translations-l10n poppler-utils)
FUZZ_PACKAGES=(clang-14 libfuzzer-14-dev libclang-rt-14-dev)
# The data core's tests for 32-bit x86 (g++-multilib) and the programs and
# their tests for Windows (mingw-w64, run under wine64), GoogleTest built
# from its sources for both. scripts/windows-deps.sh builds the libraries
# for Windows from Debian's source packages: dpkg-dev unpacks them
# (dpkg-source), ninja-build builds Qt, tcl runs the SQLite source's
# tools that make its one-file amalgamation.
PORTABILITY_PACKAGES=(g++-multilib g++-mingw-w64-x86-64 googletest wine64 dpkg-dev ninja-build tcl)
# The Debian package: dpkg-buildflags gives Debian's hardening flags,
# dpkg-shlibdeps computes its dependencies.
PACKAGE_PACKAGES=(dpkg-dev)
# Its checks: Debian's own (lintian), and the validators of AppStream
# metadata, desktop entries and man pages on what it installs.
PACKAGE_CHECK_PACKAGES=(lintian appstream desktop-file-utils man-db)
# The Windows packages: zip packs the portable one, leaving out what would
# make two runs differ (the files' change times); nsis makes the installer
# (makensis, with its 64-bit stubs, so that it runs under wine64 alone);
# qt6-translations-l10n holds Qt's own translations, which
# scripts/windows-deps.sh puts beside Qt for Windows and both ship, as
# Windows has no package to take them from.
WINDOWS_PACKAGE_PACKAGES=(zip nsis qt6-translations-l10n)
# Their checks: the window of the Windows program under Wine on a virtual
# display, found by its caption (xdotool), photographed (ImageMagick's
# import) and read (tesseract-ocr), beside the Linux program's; fonts-wine
# gives Wine the fonts Windows draws its dialogs with (Tahoma's like).
WINDOWS_PACKAGE_CHECK_PACKAGES=(xvfb xauth xdotool imagemagick tesseract-ocr fonts-wine)
