# cpack -G DEB in the build folder makes the Debian package; its
# dependencies are computed from the programs' shared libraries, and libpq
# is named by hand.
# scripts/package-debian.sh builds it with Debian's hardening flags.

# The machine-readable copyright file Debian asks for, made from LICENSE
# (cmake/License.cmake): its copyright line, then the licence's text as a
# field's continuation lines (a blank line written as " .").
set(holders "${OSTRIVAN_COPYRIGHT_HOLDERS}")
set(terms "${OSTRIVAN_LICENSE_TERMS}")
string(REGEX REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
set(doc ${PROJECT_BINARY_DIR}/doc)
# Debian's name for this licence is Expat ("MIT" covers several texts).
# RapidJSON's headers are compiled into both programs through the JSON
# import, so its copyright goes with them; its licence is the same Expat
# text (as Debian's rapidjson-dev states it).
file(WRITE ${doc}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Ostrivan\n"
     "Upstream-Contact: ${OSTRIVAN_MAINTAINER}\n"
     "Source: ${PROJECT_HOMEPAGE_URL}\n"
     "\n"
     "Files: *\n"
     "Copyright: ${holders}\n"
     "License: Expat\n"
     "\n"
     "Files: exchange/JsonImport.cpp\n"
     "Copyright: ${holders}\n"
     " 2015 THL A29 Limited, a Tencent company, and Milo Yip\n"
     "License: Expat\n"
     "Comment: The programs hold RapidJSON's parser (Debian's rapidjson-dev,\n"
     " header-only), which this file compiles in.\n"
     "\n"
     "License: Expat\n"
     " ${terms}\n")
set(doc_destination ${CMAKE_INSTALL_DATADIR}/doc/ostrivan)
install(FILES ${doc}/copyright DESTINATION ${doc_destination})
configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG ${doc}/changelog COPYONLY)
ostrivan_install_compressed(${doc}/changelog ${doc_destination})

# The programs go without their .comment section (the compilers' version
# strings), as Debian's strip leaves its packages' programs.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_OBJCOPY)
    foreach(program IN ITEMS ostrivan ostrivan-dat)
        if(TARGET ${program})
            install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section .comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${program}>\"
                COMMAND_ERROR_IS_FATAL ANY)")
        endif()
    endforeach()
endif()

set(CPACK_PACKAGE_NAME ostrivan)
set(CPACK_PACKAGE_VENDOR "Ostrivan")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keep an inventory of cars")
set(CPACK_PACKAGE_DESCRIPTION
    "Ostrivan lists every car of an inventory (brand, model, production year,
plate number) in one window, and saves the whole inventory to one .dat file,
compatible with the files of the Windows edition. ostrivan-dat shows, checks,
exports (JSON, CSV, SQLite) and imports such files from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OSTRIVAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tool loads libpq only when it pushes or pulls, so dpkg-shlibdeps
# cannot see it; the version is the oldest with every function it calls.
if(TARGET ostrivan-dat)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpq5 (>= 9.0)")
endif()
# Qt's own translations put its standard buttons and dialogs into the
# user's language too; the window works in English without them.
if(TARGET ostrivan)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
