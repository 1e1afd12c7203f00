# What `cmake --install` puts in a Windows folder, the portable zip's
# contents and what the installer installs (scripts/package-windows.sh
# makes both): the two programs at the top with the DLLs they load, Qt's
# plugins for the screen and the Windows style, Qt's own translations for
# the languages the window speaks (ours are inside the program), qt.conf
# that tells Qt where these are, the README and the licence.
# A build of the data core alone installs nothing.
if(NOT TARGET ostrivan AND NOT TARGET ostrivan-dat)
    return()
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

if(TARGET ostrivan)
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
    install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
    # Debian's qt6-translations-l10n: the same texts whatever the platform.
    set(OSTRIVAN_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "Qt's compiled translations (qtbase_*.qm)")
    foreach(language IN ITEMS de uk)
        install(FILES ${OSTRIVAN_QT_TRANSLATIONS}/qtbase_${language}.qm DESTINATION translations)
    endforeach()
    # Without it Qt would look for its translations beside its own prefix,
    # which a folder the user chose does not have.
    install(FILES ${PROJECT_SOURCE_DIR}/res/windows/qt.conf DESTINATION .)
endif()

# The DLLs the programs and plugins import, found where the build found
# them: Qt's, and the compiler's runtime where Qt was linked to it. An
# import found in none of those folders is Windows' own.
set(search_folders $<TARGET_FILE_DIR:Qt6::Core>)
foreach(runtime IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime} OUTPUT_VARIABLE found
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(folder "${found}" DIRECTORY)
    if(folder)
        list(APPEND search_folders ${folder})
    endif()
endforeach()
foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
    list(APPEND search_folders ${root}/bin)
endforeach()
list(REMOVE_DUPLICATES search_folders)
set(programs)
foreach(program IN ITEMS ostrivan ostrivan-dat)
    if(TARGET ${program})
        list(APPEND programs $<TARGET_FILE:${program}>)
    endif()
endforeach()
set(plugins)
if(TARGET ostrivan)
    list(APPEND plugins $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)
endif()
install(CODE "
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")
    file(GET_RUNTIME_DEPENDENCIES EXECUTABLES \"${programs}\" MODULES \"${plugins}\"
         RESOLVED_DEPENDENCIES_VAR dlls UNRESOLVED_DEPENDENCIES_VAR windows_own
         DIRECTORIES \"${search_folders}\")
    file(INSTALL \${dlls} DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
")
