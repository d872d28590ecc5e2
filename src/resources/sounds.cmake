# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The built-in sound cues, written by tools/sounds at build time (target
# quintrel_sound_assets, the only one that runs the generator) and compiled into the
# media library as ":/sounds/<name>.wav". The resources go into an object library that Qt
# links into every program using quintrel_media, so they are registered without
# Q_INIT_RESOURCE.

set_source_files_properties(${QUINTREL_SOUND_FILES} PROPERTIES GENERATED TRUE)

qt_add_resources(quintrel_media quintrel_sounds
    PREFIX /sounds
    BASE ${QUINTREL_SOUND_DIR}
    FILES ${QUINTREL_SOUND_FILES}
    OUTPUT_TARGETS objects)
quintrel_rcc_once(quintrel_media_quintrel_sounds ${objects})
