#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The table's menu choices of how it is shown. F6 turns the cards on the table into the
# four-colour deck at once and is remembered; Ctrl+2 (zoom 150 %) says it takes effect
# at the next start, and the next start shows the whole table at 960 x 720. Leaves
# fourcolour.png (the table) and zoomed.png (the screen) in the output folder.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
prepare_game Ann False True False True # no music, sound, no splash, alternative back
load_card_signatures
PREFS=$PLAY_DIR/Quintrel.prefs

start_at_table
calibrate_terminate_box
click_panel "$DEAL_X" "$DEAL_Y"
settle_hand decline_double
shot "$WORK/dealt.ppm"
dealt=$(table_cards "$WORK/dealt.ppm")
note "dealt $dealt"

# --- F6: the same cards, now from the four-colour set ----------------------------------
key F6
load_card_signatures CARD4C_
redrawn() {
    shot "$WORK/four.ppm"
    [[ $(table_cards "$WORK/four.ppm") == "$dealt" ]]
}
wait_until redrawn || fail "after F6 the table shows $(table_cards "$WORK/four.ppm"), not $dealt in four colours"
wait_until grep -q '^deck.fourcolour=true' "$PREFS" || fail "the four-colour deck is not remembered"
keep fourcolour "$WORK/four.ppm" -crop "640x480+$PANEL_X+$PANEL_Y" +repage

# --- Ctrl+2: remembered, effective at the next start -----------------------------------
key ctrl+2
wait_until grep -q '^zoom=150' "$PREFS" || fail "the zoom is not remembered"
two_windows() { (($(windows_named '^Quintrel$' | wc -l) == 2)); }
wait_until two_windows || fail "no box says when the zoom takes effect"
key Return
wait_until bash -c "(( \$(xdotool search --onlyvisible --name '^Quintrel$' | wc -l) == 1 ))" ||
    fail "the zoom's box did not close"
confirm_exit

# --- the next start: everything 1.5 times the size ------------------------------------
start_game
players=$(wait_window '^Players$')
geometry "$players"
((WW == 249 * 3 / 2 + 1 || WW == 249 * 3 / 2)) || fail "the chooser is $WW pixels wide at 150 %"
click_in "$players" 90 24 # the entry
click_in "$players" 67 390 # OK
wait_no_window '^Players$'
# The panel, 960 x 720, centred: (1024 - 960) / 2 = 32, (768 - 720) / 2 = 24.
zoomed() {
    shot "$WORK/zoomed.ppm"
    [[ $(pixel "$WORK/zoomed.ppm" 62 54) == "#008000" && $(pixel "$WORK/zoomed.ppm" 962 714) == "#008000" ]]
}
wait_until zoomed || fail "the table is not shown at 960 x 720"
for at in "22 384" "1002 384" "512 10" "512 758"; do
    read -r x y <<<"$at"
    [[ $(pixel "$WORK/zoomed.ppm" "$x" "$y") == "#000000" ]] || fail "not black around the zoomed table at $at"
done
keep zoomed "$WORK/zoomed.ppm"
key alt+e
wait_window '^Confirm$' >/dev/null
key Return
wait_game_exit
((GAME_STATUS == 0)) || fail "the game ended with status $GAME_STATUS"
note "four-colour deck and zoom"
