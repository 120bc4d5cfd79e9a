# Install-time step: the shipped default.8xfont goes into the install folder, unless the folder
# already holds one that differs from it: that is the user's own start-up font, and installing
# again keeps it (and leaves it out of the install manifest, so that uninstalling keeps it too).
# Runs inside cmake_install.cmake; FONTEDIT_DEFAULT_FONT is the shipped file.

set(_fontedit_font "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/default.8xfont")
if(EXISTS "${_fontedit_font}")
    file(SHA256 "${_fontedit_font}" _fontedit_have)
    file(SHA256 "${FONTEDIT_DEFAULT_FONT}" _fontedit_shipped)
    if(NOT _fontedit_have STREQUAL _fontedit_shipped)
        message(STATUS "Keeping: ${_fontedit_font} (your own; the shipped one is ${FONTEDIT_DEFAULT_FONT})")
        return()
    endif()
endif()
file(INSTALL "${FONTEDIT_DEFAULT_FONT}" DESTINATION "${CMAKE_INSTALL_PREFIX}")
