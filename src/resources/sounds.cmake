# The built-in sound cues, written by tools/sounds at build time and compiled into the UI
# library as ":/sounds/<name>.wav". The resources go into an object library that Qt links
# into every program using quintrel_ui, so they are registered without Q_INIT_RESOURCE.
set(QUINTREL_SOUND_NAMES trumpet adios card money wooho histeric glass crowd data ouch)
set(QUINTREL_SOUND_DIR ${CMAKE_CURRENT_BINARY_DIR}/sounds)
set(QUINTREL_SOUND_FILES)
foreach(name IN LISTS QUINTREL_SOUND_NAMES)
    list(APPEND QUINTREL_SOUND_FILES ${QUINTREL_SOUND_DIR}/${name}.wav)
endforeach()

add_custom_command(
    OUTPUT ${QUINTREL_SOUND_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUINTREL_SOUND_DIR}
    COMMAND quintrel_soundgen ${QUINTREL_SOUND_DIR}
    DEPENDS quintrel_soundgen
    COMMENT "Synthesising the sound cues"
    VERBATIM)
set_source_files_properties(${QUINTREL_SOUND_FILES} PROPERTIES GENERATED TRUE)

qt_add_resources(quintrel_ui quintrel_sounds
    PREFIX /sounds
    BASE ${QUINTREL_SOUND_DIR}
    FILES ${QUINTREL_SOUND_FILES})
