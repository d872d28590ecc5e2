#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Saving while playing: hands at the opening bet of 250 without holds, each double-up
# declined, and the profile read after every completed hand; then a hand dealt and
# left open, and the game killed with SIGKILL. The profile holds the cash after that
# hand's bet (a crash never gives a bet back), and a new start shows it in the player
# box. Then hands until one wins, and the game killed while the double-up is offered:
# the win on offer is lost with the hand. Leaves killed.png.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# Music off, sound on, no splash, the alternative card back.
prepare_game Kim FALSE TRUE FALSE TRUE
load_card_signatures
start_at_table
calibrate_terminate_box

# profile_is <cash>: Kim's profile holds exactly that cash and no loans.
profile_is() {
    # shellcheck disable=SC2059 # the format is the file's layout
    cmp -s "$PLAY_DIR/Kim.qnt" <(printf "$PROFILE_FORMAT" Kim "$1" 0)
}
# player_box <png>: a hash of the player box (145 x 169 at 472,16 on the panel).
player_box() { signature "$1" $((PANEL_X + 472)) $((PANEL_Y + 16)) 145 169; }

bet=250 cash=5000 hand=0
# Three hands at least, and on until the cash differs from the start (a pair of jacks
# or better pays the stake back), so that the profile can hold that cash after the kill
# only if it was written during play.
while ((hand < 3 || cash == 5000)); do
    hand=$((hand + 1))
    ((hand <= 20)) || fail "the cash stayed at 5000 for 20 hands"
    play_declined_hand
    cash=$((cash - bet + $(payout "$category" "$bet")))
    note "hand $hand: ${drawn[*]}: category $category, cash $cash"
    wait_until profile_is "$cash" || fail "after hand $hand the profile holds: $(tr '\r\n' '  ' <"$PLAY_DIR/Kim.qnt")"
done
saved_box=$(player_box "$WORK/drawn.ppm")

# A hand dealt and left open: its stake is gone from the cash shown and from the profile.
click_panel "$DEAL_X" "$DEAL_Y"
settle_hand decline_double
cash=$((cash - bet))
shot "$WORK/dealt.ppm"
dealt_box=$(player_box "$WORK/dealt.ppm")
[[ $dealt_box != "$saved_box" ]] || fail "the player box did not change at the deal"
wait_until profile_is "$cash" || fail "the deal did not save the bet: $(tr '\r\n' '  ' <"$PLAY_DIR/Kim.qnt")"

# kill_game: SIGKILL, then no temporary files left beside the profile.
kill_game() {
    kill -9 "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
    local leftovers
    leftovers=$(find "$PLAY_DIR" -maxdepth 1 -name '.quintrel-*')
    [[ -z $leftovers ]] || fail "temporary files left: $leftovers"
}
kill_game
note "killed with $cash $ saved"
expect_file_bytes "$PLAY_DIR/Kim.qnt" "$PROFILE_FORMAT" Kim "$cash" 0

# A new start: Kim is free again and the table shows the saved cash.
start_at_table
shot "$WORK/restarted.ppm"
[[ $(player_box "$WORK/restarted.ppm") == "$dealt_box" ]] || fail "the player box after the new start differs"
keep killed "$WORK/restarted.ppm" -crop "145x169+$((PANEL_X + 472))+$((PANEL_Y + 16))" +repage
calibrate_terminate_box

# Hands until one wins; the game is killed while its double-up is offered.
for ((hand = 1; ; hand++)); do
    ((hand <= 40)) || fail "no win in 40 hands"
    click_panel "$DEAL_X" "$DEAL_Y"
    settle_hand decline_double
    cash=$((cash - bet))
    wait_until profile_is "$cash" || fail "the deal did not save the bet: $(tr '\r\n' '  ' <"$PLAY_DIR/Kim.qnt")"
    click_panel "$DEAL_X" "$DEAL_Y"
    id=$(exit_until_confirm)
    is_terminate_box "$id" || break
    key Escape
    wait_until window_gone "$id" || fail "the terminate question did not close"
done
note "hand $hand won; killed with the double-up offered"
kill_game
expect_file_bytes "$PLAY_DIR/Kim.qnt" "$PROFILE_FORMAT" Kim "$cash" 0
start_at_table
confirm_exit
expect_file_bytes "$PLAY_DIR/Kim.qnt" "$PROFILE_FORMAT" Kim "$cash" 0
note "passed"
