# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Each layer's library reaches the headers of the layers it may use and no others.
# For every layer and every other layer, a line including a header of the other is
# preprocessed with the include folders the layer's library compiles with: it must find
# the header exactly when the layer may use the other.
#   cmake -DCXX=<compiler> -DSRC=<src folder> -DWORK=<folder>
#         -DDIRS_<layer>=<its include folders>... -P layers.cmake
set(LAYERS rules store strategy stats practice media ui)
set(may_use_rules rules)
set(may_use_store rules store)
set(may_use_strategy rules strategy)
set(may_use_stats rules store strategy stats)
set(may_use_practice rules store strategy stats practice)
set(may_use_media rules media)
set(may_use_ui rules store strategy stats practice media ui)

file(MAKE_DIRECTORY ${WORK})
set(failures "")
foreach(layer IN LISTS LAYERS)
    set(flags "")
    foreach(dir IN LISTS DIRS_${layer})
        list(APPEND flags "-I${dir}")
    endforeach()
    foreach(other IN LISTS LAYERS)
        file(GLOB headers RELATIVE ${SRC} ${SRC}/${other}/*.h)
        list(GET headers 0 header)
        set(probe ${WORK}/${layer}-${other}.cpp)
        file(WRITE ${probe} "#if !__has_include(\"${header}\")\n#error not found\n#endif\n")
        execute_process(COMMAND ${CXX} -std=c++20 -E ${flags} ${probe}
            RESULT_VARIABLE found OUTPUT_QUIET ERROR_QUIET)
        list(FIND may_use_${layer} ${other} allowed)
        if(allowed GREATER -1 AND NOT found EQUAL 0)
            list(APPEND failures "${layer} cannot include ${header}, which it may use")
        elseif(allowed EQUAL -1 AND found EQUAL 0)
            list(APPEND failures "${layer} can include ${header} of a layer above or beside it")
        endif()
    endforeach()
endforeach()
if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
