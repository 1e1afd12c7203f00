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

set(plugins)
set(installed_plugins)
if(TARGET ostrivan)
    foreach(folder_and_plugin IN ITEMS platforms:QWindowsIntegrationPlugin styles:QWindowsVistaStylePlugin)
        string(REPLACE ":" ";" folder_and_plugin ${folder_and_plugin})
        list(GET folder_and_plugin 0 folder)
        list(GET folder_and_plugin 1 plugin)
        install(FILES $<TARGET_FILE:Qt6::${plugin}> DESTINATION ${folder})
        list(APPEND plugins $<TARGET_FILE:Qt6::${plugin}>)
        list(APPEND installed_plugins ${folder}/$<TARGET_FILE_NAME:Qt6::${plugin}>)
    endforeach()
    # Those that Qt for Windows holds beside its DLLs (scripts/windows-deps.sh).
    foreach(language IN ITEMS de uk)
        install(FILES $<TARGET_FILE_DIR:Qt6::Core>/../translations/qtbase_${language}.qm DESTINATION translations)
    endforeach()
    # Without it Qt would look for its translations beside its own prefix,
    # which a folder the user chose does not have.
    install(FILES ${PROJECT_SOURCE_DIR}/res/windows/qt.conf DESTINATION .)
endif()

# The DLLs the programs and plugins import, found where the build found
# them: Qt's and the other libraries', and the compiler's runtime
# (cmake/InstallWindowsDlls.cmake).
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
install(CODE "
    set(objdump \"${CMAKE_OBJDUMP}\")
    set(strip \"${CMAKE_STRIP}\")
    set(scanned \"${programs};${plugins}\")
    set(plugins \"${installed_plugins}\")
    set(folders \"${search_folders}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallWindowsDlls.cmake\")
")
