#!/usr/bin/env bash
# Without "Quintimg.dll" the game shows one information box titled "Quintrel" and ends
# when it is answered: no splash, no chooser, no table, no profile. The settings file
# made with defaults at the start stays.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools
start_display
fresh_folder
rm -f "$PLAY_DIR/Quintimg.dll"
start_game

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
wait_until 20 message_box >/dev/null || fail "no box titled Quintrel"
box=$(message_box)
# Boxes stand in the middle of the screen (within a pixel of rounding).
centred() {
    geometry "$box"
    local dx=$((WX + WW / 2 - SCREEN_W / 2)) dy=$((WY + WH / 2 - SCREEN_H / 2))
    ((dx * dx <= 1 && dy * dy <= 1))
}
wait_until 5 centred || fail "the box is not centred: $WW x $WH at $WX,$WY"
note "box of $WW x $WH at $WX,$WY"
shot "$WORK/box.png"
keep missing-library-box "$WORK/box.png" -crop "${WW}x$WH+$WX+$WY" +repage
for other in '^About Quintrel$' '^Players$'; do
    has_window "$other" && fail "\"$other\" is shown with the error"
done
for id in $(windows_named '^Quintrel$'); do
    geometry "$id"
    ((WW < SCREEN_W)) || fail "the table is shown with the error"
done

key Return
wait_game_exit 10
note "the game ended with status $GAME_STATUS"
compgen -G "$PLAY_DIR/*.qnt" >/dev/null && fail "a profile was written: $(ls "$PLAY_DIR"/*.qnt)"
expect_file_bytes "$PLAY_DIR/Quintrel.ini" "$DEFAULT_SETTINGS_FORMAT" "$PLAY_DIR"
note "passed"
