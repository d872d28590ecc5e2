#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# "Fit" on a large screen (3072 x 2304) with no figure remembered: the game starts at
# 100 %, measures the screen and starts itself again at 480 %, the most this screen
# takes, in the same process; the chooser is whole on the screen and the figure is
# remembered, so that the next start is straight.
SCALE=3
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
prepare_game Ann False True False True # no music, sound, no splash, alternative back
PREFS=$PLAY_DIR/Quintrel.prefs
printf 'zoom=fit\r\n' >"$PREFS"
readonly W=$((SCREEN_W * SCALE)) H=$((SCREEN_H * SCALE))

for run in first next; do
    start_game
    id=$(wait_window '^Players$' 30)
    geometry "$id"
    ((WX >= 0 && WY >= 0 && WX + WW <= W && WY + WH <= H)) ||
        fail "the chooser is at $WX,$WY ${WW}x$WH, not whole on the screen"
    ((WW >= 249 * 48 / 10 - 1 && WW <= 249 * 48 / 10 + 1)) || fail "the chooser is $WW pixels wide at fit"
    grep -q '^zoom.fit=480' "$PREFS" || fail "the screen's figure is not remembered: $(cat "$PREFS")"
    click_in "$id" 300 80
    key Escape
    wait_game_exit 15
    ((GAME_STATUS == 0)) || fail "leaving the chooser ended the game with status $GAME_STATUS"
    note "$run start: the chooser at 480 %"
done
note "passed"
