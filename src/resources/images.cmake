# The About picture and the program icon, drawn by tools/art at build time and compiled
# into the UI library as ":/images/about.png" and ":/images/icon-<size>.png". Like the
# sounds they go into an object library that Qt links into every program using
# quintrel_ui, so no Q_INIT_RESOURCE is needed.
set(QUINTREL_ICON_SIZES 16 32 48 64 128 256)
set(QUINTREL_IMAGE_DIR ${CMAKE_CURRENT_BINARY_DIR}/images)
set(QUINTREL_IMAGE_FILES ${QUINTREL_IMAGE_DIR}/about.png)
foreach(size IN LISTS QUINTREL_ICON_SIZES)
    list(APPEND QUINTREL_IMAGE_FILES ${QUINTREL_IMAGE_DIR}/icon-${size}.png)
endforeach()

# The generator runs headless; in sanitizer builds the leak report of Qt's one-off
# start-up allocations must not fail the build.
add_custom_command(
    OUTPUT ${QUINTREL_IMAGE_FILES}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
        $<TARGET_FILE:quintrel_art> ${QUINTREL_IMAGE_DIR}
    DEPENDS quintrel_art
    COMMENT "Drawing the About picture and the program icon"
    VERBATIM)
set_source_files_properties(${QUINTREL_IMAGE_FILES} PROPERTIES GENERATED TRUE)

qt_add_resources(quintrel_ui quintrel_images
    PREFIX /images
    BASE ${QUINTREL_IMAGE_DIR}
    FILES ${QUINTREL_IMAGE_FILES})

# The 256-pixel icon, for a desktop entry to install.
set(QUINTREL_ICON_FILE ${QUINTREL_IMAGE_DIR}/icon-256.png CACHE INTERNAL "The program icon, 256 x 256 PNG")
