# Install-time step: registers the installed editor with the desktop of the user who installs it.
# Runs inside cmake_install.cmake, where CMAKE_INSTALL_PREFIX is the folder the programs went to and
# FONTEDIT_PACKAGING_DIR is this folder of the source tree.

if(DEFINED ENV{XDG_DATA_HOME} AND IS_ABSOLUTE "$ENV{XDG_DATA_HOME}")
    set(_fontedit_data "$ENV{XDG_DATA_HOME}")
elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
    set(_fontedit_data "$ENV{HOME}/.local/share")
else()
    message(STATUS "Neither XDG_DATA_HOME nor HOME is set: the editor is not registered with the desktop")
    return()
endif()

# The folder the desktop entry points to: the install prefix as an absolute path, without DESTDIR
# (which only stages the files).
file(REAL_PATH "${CMAKE_INSTALL_PREFIX}" _fontedit_dir)
# file(INSTALL) puts DESTDIR in front of its destination itself; file(WRITE) and the tools need it here.
set(_fontedit_root "$ENV{DESTDIR}${_fontedit_data}")

# Desktop entry. Exec needs quoting when the path holds a blank or a reserved character, and every
# value escapes a backslash; a percent sign in Exec is doubled.
string(REPLACE "\\" "\\\\" _fontedit_path_value "${_fontedit_dir}")
set(_fontedit_exec "${_fontedit_dir}/fontedit")
if(_fontedit_exec MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" _fontedit_exec "${_fontedit_exec}")
    set(_fontedit_exec "\"${_fontedit_exec}\"")
endif()
string(REPLACE "\\" "\\\\" _fontedit_exec "${_fontedit_exec}")
string(REPLACE "%" "%%" _fontedit_exec "${_fontedit_exec}")

file(READ "${FONTEDIT_PACKAGING_DIR}/fontedit.desktop.in" _fontedit_entry)
string(REPLACE "@FONTEDIT_DIR@/fontedit" "${_fontedit_exec}" _fontedit_entry "${_fontedit_entry}")
string(REPLACE "@FONTEDIT_DIR@" "${_fontedit_path_value}" _fontedit_entry "${_fontedit_entry}")
set(_fontedit_desktop "${_fontedit_root}/applications/fontedit.desktop")
message(STATUS "Installing: ${_fontedit_desktop}")
file(WRITE "${_fontedit_desktop}" "${_fontedit_entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_fontedit_desktop}")

# Icons and the MIME type.
foreach(_fontedit_size 16 32 256)
    file(INSTALL "${FONTEDIT_PACKAGING_DIR}/icons/fontedit-${_fontedit_size}.png"
         DESTINATION "${_fontedit_data}/icons/hicolor/${_fontedit_size}x${_fontedit_size}/apps"
         RENAME fontedit.png)
endforeach()
file(INSTALL "${FONTEDIT_PACKAGING_DIR}/icons/fontedit.svg"
     DESTINATION "${_fontedit_data}/icons/hicolor/scalable/apps")
file(INSTALL "${FONTEDIT_PACKAGING_DIR}/fontedit-8xfont.xml" DESTINATION "${_fontedit_data}/mime/packages")

# Refresh the caches of that data folder where the tools are present.
find_program(_fontedit_update_mime update-mime-database)
if(_fontedit_update_mime)
    execute_process(COMMAND "${_fontedit_update_mime}" "${_fontedit_root}/mime" RESULT_VARIABLE _fontedit_rc)
    if(NOT _fontedit_rc EQUAL 0)
        message(WARNING "update-mime-database failed (${_fontedit_rc})")
    endif()
endif()
find_program(_fontedit_update_desktop update-desktop-database)
if(_fontedit_update_desktop)
    execute_process(COMMAND "${_fontedit_update_desktop}" "${_fontedit_root}/applications"
                    RESULT_VARIABLE _fontedit_rc)
    if(NOT _fontedit_rc EQUAL 0)
        message(WARNING "update-desktop-database failed (${_fontedit_rc})")
    endif()
endif()

# fontconv on the PATH: a link in ~/.local/bin (on the PATH of Debian's and most login shells once it
# exists). A file of that name that is not a link is somebody else's and stays.
if(EXISTS "${CMAKE_INSTALL_PREFIX}/fontconv" OR EXISTS "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/fontconv")
    if(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
        set(_fontedit_link "$ENV{DESTDIR}$ENV{HOME}/.local/bin/fontconv")
        if(EXISTS "${_fontedit_link}" AND NOT IS_SYMLINK "${_fontedit_link}")
            message(WARNING "${_fontedit_link} exists and is not a link: fontconv not linked there")
        else()
            file(MAKE_DIRECTORY "$ENV{DESTDIR}$ENV{HOME}/.local/bin")
            file(REMOVE "${_fontedit_link}")
            file(CREATE_LINK "${_fontedit_dir}/fontconv" "${_fontedit_link}" SYMBOLIC)
            message(STATUS "Installing: ${_fontedit_link} -> ${_fontedit_dir}/fontconv")
            list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_fontedit_link}")
        endif()
    endif()
endif()
