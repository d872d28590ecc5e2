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

for run in first next; do
    start_game
    chooser_at 480
    grep -q '^zoom.fit=480' "$PREFS" || fail "the screen's figure is not remembered: $(cat "$PREFS")"
    click_in "$CHOOSER" 300 80
    key Escape
    wait_game_exit 15
    ((GAME_STATUS == 0)) || fail "leaving the chooser ended the game with status $GAME_STATUS"
    note "$run start: the chooser at 480 %"
done
note "passed"
