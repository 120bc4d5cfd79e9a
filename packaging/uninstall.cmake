# Removes what `cmake --install` put in place, as listed in the build's install_manifest.txt: the
# programs, the help, the icon, the shipped default font, the fontconv link and the desktop
# registration. Files the user made in the install folder (compiled programs, a changed
# default.8xfont) stay, and so does the folder when it still holds them.
#
#   cmake -DMANIFEST=BUILD/install_manifest.txt -DSHIPPED_FONT=SRC/data/default.8xfont -P uninstall.cmake
# (the build's `uninstall` target runs this)

if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (install from this build first)")
endif()
file(STRINGS "${MANIFEST}" _files)
set(_install_folder "")
foreach(_file IN LISTS _files)
    get_filename_component(_name "${_file}" NAME)
    if(_name STREQUAL "readme.html")
        get_filename_component(_install_folder "${_file}" DIRECTORY)
        cmake_path(NORMAL_PATH _install_folder) # "prefix/./readme.html" names "prefix/."
    endif()
    if(NOT EXISTS "${_file}" AND NOT IS_SYMLINK "${_file}")
        continue()
    endif()
    if(_name STREQUAL "default.8xfont" AND EXISTS "${SHIPPED_FONT}")
        file(SHA256 "${_file}" _have)
        file(SHA256 "${SHIPPED_FONT}" _shipped)
        if(NOT _have STREQUAL _shipped)
            message(STATUS "Keeping: ${_file} (changed since it was installed)")
            continue()
        endif()
    endif()
    message(STATUS "Removing: ${_file}")
    file(REMOVE "${_file}")
endforeach()

# The install folder goes when nothing of the user's is left in it.
if(_install_folder AND IS_DIRECTORY "${_install_folder}")
    file(GLOB _left "${_install_folder}/*")
    if(_left STREQUAL "")
        message(STATUS "Removing: ${_install_folder}")
        file(REMOVE_RECURSE "${_install_folder}")
    else()
        message(STATUS "Left in place: ${_install_folder}, which holds files of your own")
    endif()
endif()

find_program(_update_mime update-mime-database)
find_program(_update_desktop update-desktop-database)
foreach(_file IN LISTS _files)
    if(_file MATCHES "^(.*)/mime/packages/fontedit-8xfont.xml$" AND _update_mime)
        execute_process(COMMAND "${_update_mime}" "${CMAKE_MATCH_1}/mime")
    elseif(_file MATCHES "^(.*)/applications/fontedit.desktop$" AND _update_desktop)
        execute_process(COMMAND "${_update_desktop}" "${CMAKE_MATCH_1}/applications")
    endif()
endforeach()
