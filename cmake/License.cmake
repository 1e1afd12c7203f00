# The copyright line and the terms, read once from LICENSE, for the Debian
# package's copyright file and the Windows programs' version information.
set(license ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license})
file(READ ${license} license_text)
if(NOT license_text MATCHES "\n(Copyright \\(c\\) ([^\n]+))\n\n(.+)$")
    message(FATAL_ERROR "LICENSE: no copyright line followed by the licence's text")
endif()
set(OSTRIVAN_COPYRIGHT_LINE "${CMAKE_MATCH_1}")
set(OSTRIVAN_COPYRIGHT_HOLDERS "${CMAKE_MATCH_2}")
string(STRIP "${CMAKE_MATCH_3}" OSTRIVAN_LICENSE_TERMS)
