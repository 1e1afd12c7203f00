# Run by `cmake --install` (cmake/WindowsPackage.cmake): installs the DLLs
# that the programs and plugins in `scanned` import, and those that these
# import in turn, from the first of `folders` that has one. An import found
# in none of them is Windows' own. With --strip these DLLs and the plugins
# installed as `plugins` (paths under the prefix) lose their symbols, as
# the programs do: the compiler's runtime would be ten times its size. Names are matched without regard to
# case, as Windows does (file(GET_RUNTIME_DEPENDENCIES) in CMake 3.25 looks
# for them in lower case only).
set(available)
foreach(folder IN LISTS folders)
    file(GLOB dlls ${folder}/*.dll ${folder}/*.DLL)
    list(APPEND available ${dlls})
endforeach()
set(pending ${scanned})
set(found)
while(pending)
    list(POP_FRONT pending binary)
    execute_process(COMMAND ${objdump} -p ${binary} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
    foreach(import IN LISTS imports)
        string(REPLACE "DLL Name: " "" name "${import}")
        string(TOLOWER "${name}" name)
        foreach(dll IN LISTS available)
            get_filename_component(candidate ${dll} NAME)
            string(TOLOWER "${candidate}" candidate)
            if(candidate STREQUAL name)
                list(FIND found ${dll} seen)
                if(seen EQUAL -1)
                    list(APPEND found ${dll})
                    list(APPEND pending ${dll})
                endif()
                break()
            endif()
        endforeach()
    endforeach()
endwhile()
file(INSTALL ${found} DESTINATION ${CMAKE_INSTALL_PREFIX})
if(CMAKE_INSTALL_DO_STRIP)
    set(stripped ${plugins})
    foreach(dll IN LISTS found)
        get_filename_component(name ${dll} NAME)
        list(APPEND stripped ${name})
    endforeach()
    foreach(file IN LISTS stripped)
        execute_process(COMMAND ${strip} --strip-unneeded $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${file}
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
