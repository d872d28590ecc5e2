#!/usr/bin/env bash
# Saving while playing: hands at the opening bet of 250 without holds, each double-up
# declined, and the profile read after every completed hand; then a hand dealt and
# left open, and the game killed with SIGKILL. The profile holds the cash of the last
# completed hand, and a new start shows it in the player box. Leaves killed.png.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools
start_display
load_card_signatures
fresh_folder
# Music off, sound on, no splash, the alternative card back.
write_settings FALSE TRUE FALSE TRUE
write_profile Kim 5000 0
start_game
choose_first_player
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

# A hand dealt and left open: its stake is gone from the cash shown, not from the profile.
click_panel "$DEAL_X" "$DEAL_Y"
settle_hand decline_double
shot "$WORK/dealt.ppm"
[[ $(player_box "$WORK/dealt.ppm") != "$saved_box" ]] || fail "the player box did not change at the deal"
profile_is "$cash" || fail "the deal changed the profile: $(tr '\r\n' '  ' <"$PLAY_DIR/Kim.qnt")"

kill -9 "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""
note "killed with $cash $ saved"
expect_file_bytes "$PLAY_DIR/Kim.qnt" "$PROFILE_FORMAT" Kim "$cash" 0
leftovers=$(find "$PLAY_DIR" -maxdepth 1 -name '.quintrel-*')
[[ -z $leftovers ]] || fail "temporary files left: $leftovers"

# A new start: Kim is free again and the table shows the saved cash.
start_game
choose_first_player
shot "$WORK/restarted.ppm"
[[ $(player_box "$WORK/restarted.ppm") == "$saved_box" ]] || fail "the player box after the new start differs"
keep killed "$WORK/restarted.ppm" -crop "145x169+$((PANEL_X + 472))+$((PANEL_Y + 16))" +repage
confirm_exit
expect_file_bytes "$PLAY_DIR/Kim.qnt" "$PROFILE_FORMAT" Kim "$cash" 0
note "passed"
