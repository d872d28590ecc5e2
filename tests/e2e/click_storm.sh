#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Clicks on Deal, the cards and Exit fired as fast as xdotool can while cards are being
# turned, once during a deal and once during a draw. Whatever the game makes of them,
# every bet is taken once, every finished hand shows its row and is paid once, and the
# bet spinner works again between hands. The profile written at Exit is the proof.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# Music off, sound on, no splash, the ordinary card back.
prepare_game Storm FALSE TRUE FALSE FALSE
load_card_signatures
start_at_table
shot "$WORK/table.ppm"
[[ $(table_cards "$WORK/table.ppm") == "53 53 53 53 53" ]] || fail "the backs are not the ordinary back"
calibrate_terminate_box

cash=5000
bet=250

# storm: a Deal click, then rounds of clicks on the five cards, Deal and Exit for the
# first fifth of a second, then on the cards and Exit until the turning (five cards, a
# tenth of a second each) is nearly over. A Deal click left over after the turning would
# be a fair new deal or draw, so the Deal clicks stop well before it ends. Each round of
# clicks takes xdotool a few milliseconds.
storm() {
    local deal=(mousemove $((PANEL_X + DEAL_X)) $((PANEL_Y + DEAL_Y)) click --delay 0 1)
    local args=("${deal[@]}") round i
    for round in 1 2 3 4 5 6 7 8; do
        for i in 0 1 2 3 4; do
            args+=(mousemove $((PANEL_X + CARD_LEFTS[i] + 35)) $((PANEL_Y + CARD_TOP + 48)) click --delay 0 1)
        done
        ((round <= 4)) && args+=("${deal[@]}")
        args+=(mousemove $((PANEL_X + EXIT_X)) $((PANEL_Y + EXIT_Y)) click --delay 0 1 sleep 0.05)
    done
    xdotool "${args[@]}"
}

# spinner_moves [seconds]: whether a click on the spinner's up arrow changes the bet box
# (watched for that long, the DEADLINE by default).
spinner_moves() {
    local before
    shot "$WORK/bet.ppm"
    before=$(bet_box "$WORK/bet.ppm")
    click_panel "$UP_X" "$UP_Y"
    bet_changed() {
        shot "$WORK/bet.ppm"
        [[ $(bet_box "$WORK/bet.ppm") != "$before" ]]
    }
    watch_for "${1:-$DEADLINE}" bet_changed
}

# check_finished_hand <png>: the cards on the table against the row lit in a screenshot
# taken before any spinner click (a spinner click redraws the pay table in black); adds
# the payout to the expected cash.
check_finished_hand() {
    local cards category lit
    cards=$(table_cards "$1")
    # shellcheck disable=SC2086 # five codes
    category=$(category_of $cards)
    lit=$(lit_rows "$1")
    note "hand $cards: category $category, lit row '$lit'"
    [[ $(tr ' ' '\n' <<<"$cards" | grep -v '^0$' | sort -u | wc -l) == 5 ]] || fail "not five different faces: $cards"
    if ((category > 0)); then
        [[ $lit == "$category" ]] || fail "a winning hand ($category) lights row '$lit'"
        ((ASKED_DOUBLE == 1)) || fail "a winning hand without the double-up question"
        [[ $LIT_WHEN_ASKED == "$category" ]] || fail "row '$LIT_WHEN_ASKED' was lit at the question"
    else
        [[ -z $lit ]] || fail "a hand that pays nothing lights row '$lit'"
        ((ASKED_DOUBLE == 0)) || fail "the double-up question for a hand that pays nothing"
    fi
    cash=$((cash + $(payout "$category" "$bet")))
}

# after_storm <open allowed: 0|1>: settles the boxes, then finds whether the hand is
# finished or still open. A finished hand unlocks the spinner; an open one keeps it
# locked until its draw. An open hand is drawn here, after which the spinner must move:
# that the same watch then sees the change shows that it would have seen it before.
after_storm() {
    local png=$WORK/after.ppm
    settle_hand decline_double
    shot "$png"
    if ((ASKED_DOUBLE == 0)) && [[ -z $(lit_rows "$png") ]] && ! spinner_moves 2; then
        (($1)) || fail "the bet spinner stays locked after the draw"
        note "the hand is still open: drawing it"
        click_panel "$DEAL_X" "$DEAL_Y"
        settle_hand decline_double
        shot "$png"
        check_finished_hand "$png"
        spinner_moves || fail "the bet spinner stays locked after the hand"
    else
        check_finished_hand "$png"
        # After a win the spinner has not been tried yet; after a loss it just moved.
        if ((ASKED_DOUBLE == 1)); then
            spinner_moves || fail "the bet spinner stays locked after the hand"
        fi
    fi
    # The up arrow raised the bet by one step.
    bet=$((bet + 50))
}

note "storm during a deal"
cash=$((cash - bet))
storm
after_storm 1

note "storm during a draw (bet $bet)"
cash=$((cash - bet))
click_panel "$DEAL_X" "$DEAL_Y"
settle_hand decline_double
((ASKED_DOUBLE == 0)) || fail "the deal asked the double-up question"
storm
after_storm 0

confirm_exit
note "expected cash $cash"
expect_file_bytes "$PLAY_DIR/Storm.qnt" "$PROFILE_FORMAT" Storm "$cash" 0
note "passed"
