# Each Windows executable carries its icon, its version information and
# the manifest, compiled by windres from res/windows/program.rc.in.
if(WIN32)
    enable_language(RC)
endif()

# ostrivan_add_windows_resources(TARGET DESCRIPTION): DESCRIPTION is what
# Explorer and the Task Manager name the program by. Elsewhere it adds nothing.
function(ostrivan_add_windows_resources target description)
    if(NOT WIN32)
        return()
    endif()
    set(OSTRIVAN_RC_NAME ${target})
    set(OSTRIVAN_RC_DESCRIPTION "${description}")
    set(OSTRIVAN_RC_COMPANY "${OSTRIVAN_COPYRIGHT_HOLDERS}")
    set(OSTRIVAN_RC_COPYRIGHT "${OSTRIVAN_COPYRIGHT_LINE}")
    set(OSTRIVAN_RC_VERSION "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
    set(OSTRIVAN_RC_ICON ${PROJECT_SOURCE_DIR}/res/windows/ostrivan.ico)
    set(OSTRIVAN_RC_MANIFEST ${PROJECT_SOURCE_DIR}/res/windows/ostrivan.manifest)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/res/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    # windres reads the icon and the manifest itself: a change to either
    # compiles the resources again.
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${OSTRIVAN_RC_ICON};${OSTRIVAN_RC_MANIFEST}")
endfunction()
