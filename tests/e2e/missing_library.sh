#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Without a whole "Quintimg.dll" the game shows one information box titled "Quintrel"
# and ends with a failure status when it is answered: no splash, no chooser, no table,
# no profile. The settings file made with defaults at the start stays. Tried with the
# file missing, with the data offset of the first card's index entry changed, with the
# file cut inside its index, and with one byte of a picture changed.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools
start_display

# The file's index starts at byte 52 with 32 bytes per picture; a picture's data
# offset lies 24 bytes into its entry.
readonly FIRST_OFFSET=$((52 + 24))
# put_bytes <file> <offset> <printf format>: overwrites bytes in place.
# shellcheck disable=SC2059 # the format is the bytes
put_bytes() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
# flip_byte <file> <offset>: inverts every bit of one byte.
flip_byte() {
    local value
    value=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
    put_bytes "$1" "$2" "\\x$(printf '%02x' $((value ^ 255)))"
}
damage() {
    local library=$PLAY_DIR/Quintimg.dll size
    size=$(stat -c %s "$library")
    case $1 in
    missing) rm -f "$library" ;;
    index-offset) put_bytes "$library" "$FIRST_OFFSET" '\x00\x00\x00\x07' ;;
    cut-in-index) truncate -s 300 "$library" ;;
    picture-byte) flip_byte "$library" $((size / 2)) ;;
    esac
    cmp -s "$GAME_DIR/Quintimg.dll" "$library" && fail "$1: the library was not changed"
    return 0
}

# The box and the table share the title; the box is the small one.
message_box() {
    local id
    for id in $(windows_named '^Quintrel$'); do
        geometry "$id"
        if ((WW > 100 && WW < SCREEN_W)); then
            echo "$id"
            return 0
        fi
    done
    return 1
}
# Boxes stand in the middle of the screen (within a pixel of rounding).
centred() {
    geometry "$box"
    local dx=$((WX + WW / 2 - SCREEN_W / 2)) dy=$((WY + WH / 2 - SCREEN_H / 2))
    ((dx * dx <= 1 && dy * dy <= 1))
}

for case in missing index-offset cut-in-index picture-byte; do
    note "--- $case"
    fresh_folder
    damage "$case"
    start_game
    wait_until message_box >/dev/null || fail "$case: no box titled Quintrel"
    box=$(message_box)
    wait_until centred || fail "$case: the box is not centred: $WW x $WH at $WX,$WY"
    note "box of $WW x $WH at $WX,$WY"
    if [[ $case == missing ]]; then
        shot "$WORK/box.png"
        keep missing-library-box "$WORK/box.png" -crop "${WW}x$WH+$WX+$WY" +repage
    fi
    for other in '^About Quintrel$' '^Players$'; do
        has_window "$other" && fail "$case: \"$other\" is shown with the error"
    done
    for id in $(windows_named '^Quintrel$'); do
        geometry "$id"
        ((WW < SCREEN_W)) || fail "$case: the table is shown with the error"
    done

    key Return
    wait_game_exit
    note "the game ended with status $GAME_STATUS"
    ((GAME_STATUS != 0 && GAME_STATUS < 128)) || fail "$case: the game ended with status $GAME_STATUS"
    compgen -G "$PLAY_DIR/*.qnt" >/dev/null && fail "$case: a profile was written: $(ls "$PLAY_DIR"/*.qnt)"
    expect_file_bytes "$PLAY_DIR/Quintrel.ini" "$DEFAULT_SETTINGS_FORMAT" "$PLAY_DIR"
done
note "passed"
