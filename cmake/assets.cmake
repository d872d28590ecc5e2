# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The generated assets compiled into the UI library: where each generator writes and
# which files it makes. Each generator's folder under tools/ owns the one custom command
# that writes them (through a custom target); src/resources consumes them. A custom
# command stands in one target only: under Makefiles a command reached from several
# targets runs once per target, at the same time, and the runs overwrite each other.
set(QUINTREL_SOUND_NAMES trumpet adios card money wooho histeric glass crowd data ouch)
set(QUINTREL_SOUND_DIR ${CMAKE_BINARY_DIR}/assets/sounds)
set(QUINTREL_SOUND_FILES)
foreach(name IN LISTS QUINTREL_SOUND_NAMES)
    list(APPEND QUINTREL_SOUND_FILES ${QUINTREL_SOUND_DIR}/${name}.wav)
endforeach()

set(QUINTREL_ICON_SIZES 16 32 48 64 128 256)
set(QUINTREL_IMAGE_DIR ${CMAKE_BINARY_DIR}/assets/images)
# about@2x.png is the About picture drawn at twice the resolution, for screens with a
# pixel ratio of 2.
set(QUINTREL_IMAGE_FILES ${QUINTREL_IMAGE_DIR}/about.png ${QUINTREL_IMAGE_DIR}/about@2x.png)
foreach(size IN LISTS QUINTREL_ICON_SIZES)
    list(APPEND QUINTREL_IMAGE_FILES ${QUINTREL_IMAGE_DIR}/icon-${size}.png)
endforeach()

# quintrel_consume_assets(<asset target>): every target of the calling folder (the UI
# library, and the rcc and object-library targets that qt_add_resources made) waits for
# the asset target, which alone writes the files they read.
function(quintrel_consume_assets assets)
    get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        add_dependencies(${target} ${assets})
    endforeach()
endfunction()

# quintrel_rcc_once(<rcc target> <object libraries...>): qt_add_resources puts the rcc
# command both in a target of its own and in the object library that compiles its
# output; ordering the two lets the second find the output up to date instead of
# writing it again while the first compiles it.
function(quintrel_rcc_once rcc_target)
    if(TARGET ${rcc_target})
        foreach(object_library IN LISTS ARGN)
            add_dependencies(${object_library} ${rcc_target})
        endforeach()
    endif()
endfunction()
