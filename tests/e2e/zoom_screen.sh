#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The zoom on a 1024 x 768 screen. "Fit" remembered from a large screen (450 %) and an
# older game's 450 % both start at 160 %, the most this screen takes: the chooser is
# whole on the screen, the screen's figure is remembered, and Escape leaves the chooser
# and ends the game. With the advisor shown, "fit" leaves room for it beside the felt;
# at 150 % there is none, and the advisor goes over the pay table, clear of the cards,
# the buttons and the player box. Leaves zoom-advisor.png.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
prepare_game Ann False True False True # no music, sound, no splash, alternative back
load_card_signatures
PREFS=$PLAY_DIR/Quintrel.prefs

for prefs in 'zoom=fit zoom.fit=450' 'zoom=450'; do
    # shellcheck disable=SC2086 # one line a word
    printf '%s\r\n' $prefs >"$PREFS"
    start_game
    chooser_at 160
    grep -q '^zoom.fit=160' "$PREFS" || fail "the screen's figure is not remembered: $(cat "$PREFS")"
    # The chooser is left with Escape (the list has the keyboard once clicked).
    click_in "$CHOOSER" 100 30
    key Escape
    wait_game_exit 15
    ((GAME_STATUS == 0)) || fail "leaving the chooser ended the game with status $GAME_STATUS"
    note "$prefs: 160 %, left with Escape"
done

# The next start on the same screen is straight: no second start.
start_game
chooser_at 160
[[ $(tr '\0' ' ' <"/proc/$GAME_PID/environ") != *QUINTREL_ZOOM_RESTART* ]] || fail "restarted again"
click_in "$CHOOSER" 100 30
key Escape
wait_game_exit 15

# advisor_clear: the advisor's window is whole on the screen and covers none of the
# table's cards, buttons or player box (zoom z, in percent, panel at px,py).
advisor_clear() {
    local z=$1 px=$2 py=$3 id
    id=$(wait_window '^Strategy advisor$' 20)
    geometry "$id"
    ((WX >= 0 && WY >= 0 && WX + WW <= SCREEN_W && WY + WH <= SCREEN_H)) ||
        fail "the advisor is at $WX,$WY ${WW}x$WH, off the screen"
    local part l t w h
    # player box, bet box, the five cards, the Draw button, the bottom buttons
    for part in "472 16 145 169" "480 224 120 24" "40 312 71 96" "128 312 71 96" "216 312 71 96" \
        "304 312 71 96" "392 312 71 96" "480 270 80 30" "40 440 520 22" "520 440 80 22"; do
        read -r l t w h <<<"$part"
        l=$((px + l * z / 100)) t=$((py + t * z / 100)) w=$((w * z / 100)) h=$((h * z / 100))
        if ((WX < l + w && l < WX + WW && WY < t + h && t < WY + WH)); then
            fail "the advisor at $WX,$WY ${WW}x$WH covers the table's part at $l,$t ${w}x$h"
        fi
    done
    note "advisor at $WX,$WY ${WW}x$WH"
}

# exit_game <percent> <panel x> <panel y>: Exit, Yes, and the game ends.
exit_game() {
    click_at $(($2 + EXIT_X * $1 / 100)) $(($3 + EXIT_Y * $1 / 100))
    wait_window '^Confirm$' >/dev/null
    key Return
    wait_game_exit 15
    ((GAME_STATUS == 0)) || fail "the game ended with status $GAME_STATUS"
}

# "Fit" with the advisor shown: room for it beside the felt, so 100 % here.
printf 'zoom=fit\r\nadvisor.shown=true\r\n' >"$PREFS"
start_game
chooser_at 100
choose_first_player
advisor_clear 100 "$PANEL_X" "$PANEL_Y"
((WX >= PANEL_X + 640)) || fail "the advisor is not beside the felt"
exit_game 100 "$PANEL_X" "$PANEL_Y"

# 150 %: the felt is 960 x 720 at 32,24; the advisor goes over the pay table.
printf 'zoom=150\r\nadvisor.shown=true\r\n' >"$PREFS"
start_game
chooser_at 150
players=$(wait_window '^Players$' 20)
click_in "$players" 90 24  # the entry
click_in "$players" 67 390 # OK
wait_no_window '^Players$'
advisor_clear 150 32 24
shot "$WORK/advisor.ppm"
keep zoom-advisor "$WORK/advisor.ppm"
exit_game 150 32 24
note "passed"
