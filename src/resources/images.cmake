# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The About picture and the program icon, drawn by tools/art at build time (target
# quintrel_image_assets, the only one that runs the generator) and compiled
# into the UI library as ":/images/about.png" and ":/images/icon-<size>.png". Like the
# sounds they go into an object library that Qt links into every program using
# quintrel_ui, so no Q_INIT_RESOURCE is needed.

set_source_files_properties(${QUINTREL_IMAGE_FILES} PROPERTIES GENERATED TRUE)

qt_add_resources(quintrel_ui quintrel_images
    PREFIX /images
    BASE ${QUINTREL_IMAGE_DIR}
    FILES ${QUINTREL_IMAGE_FILES}
    OUTPUT_TARGETS objects)
quintrel_rcc_once(quintrel_ui_quintrel_images ${objects})
