# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installed extras and the Debian package. Included last, once every target exists, so
# that commands added in any folder are found here.

# A text installed compressed, as Debian keeps manual pages and change logs.
function(quintrel_install_compressed source destination)
    get_filename_component(name ${source} NAME)
    set(compressed ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
    add_custom_command(
        OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
        COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${compressed}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    add_custom_target(quintrel_gz_${name} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${destination})
endfunction()

# A manual page, in its section's folder.
function(quintrel_man_page source)
    string(REGEX REPLACE ".*\\.([1-9])$" "\\1" section ${source})
    quintrel_install_compressed(${source} ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

# Every manual page of docs/: the game's and its analysis command's, in the games'
# section beside their commands in games/.
file(GLOB quintrel_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.[1-9])
foreach(page IN LISTS quintrel_man_pages)
    quintrel_man_page(${page})
endforeach()

# The analysis command sits beside the game's command when it is part of the build.
if(TARGET quintrel-analyze)
    install(TARGETS quintrel-analyze RUNTIME DESTINATION ${QUINTREL_COMMAND_DIR})
endif()

# What a Debian package carries in its documentation folder: the change log (compressed,
# under the name a native package gives it) and the copyright file in Debian's
# machine-readable format, with the licences of everything shipped.
set(QUINTREL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quintrel)
quintrel_install_compressed(${PROJECT_SOURCE_DIR}/docs/changelog ${QUINTREL_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/copyright DESTINATION ${QUINTREL_DOC_DIR})

# `cpack -G DEB` in the build folder, or `make package` at the top: one package for
# every user of the machine, under /usr. The libraries it needs are read from the
# programs themselves; the SoundFont and the fonts are found at run time by name, so
# they are named here.
set(CPACK_PACKAGE_NAME quintrel)
set(CPACK_PACKAGE_VENDOR "Quintrel developers")
set(CPACK_PACKAGE_CONTACT "Quintrel developers <quintrel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Jacks or Better video poker")
set(CPACK_PACKAGE_DESCRIPTION
    "Quintrel is a video poker game of the Jacks or Better kind. Bet 50 to 1000
dollars a hand, keep the cards you like, draw once and get paid by the pay
table; any win may be gambled once in the double-up. Players, loans, sound
cues and a background tune are included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.org/quintrel")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont, fonts-liberation")
include(CPack)
