#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Hands at the lowest bet until one wins, keeping pairs and high cards; the win is
# gambled in the double-up window, whose last card decides. The profile written at
# Exit holds 5000 less the bets plus the doubled win or nothing. Leaves double.png in
# the output folder.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# Music off, sound on, no splash, the alternative card back.
prepare_game Dee FALSE TRUE FALSE TRUE
load_card_signatures
start_at_table
calibrate_terminate_box

# The bet down from 250 to 50: four clicks on the spinner's down arrow, each of which
# must change the bet box.
for step in 1 2 3 4; do
    shot "$WORK/bet.ppm"
    before=$(bet_box "$WORK/bet.ppm")
    click_panel "$UP_X" "$DOWN_Y"
    bet_moved() {
        shot "$WORK/bet.ppm"
        [[ $(bet_box "$WORK/bet.ppm") != "$before" ]]
    }
    wait_until bet_moved || fail "down arrow click $step left the bet as it was"
done
bet=50

# Hold every card whose rank is paired, or else the jacks and better.
hold_strategy() {
    local -a codes=("$@") counts=()
    local i r held=()
    for i in 0 1 2 3 4; do
        r=$(((codes[i] - 1) % 13 + 1))
        ((r == 1)) && r=14
        counts[r]=$((${counts[r]:-0} + 1))
    done
    for i in 0 1 2 3 4; do
        r=$(((codes[i] - 1) % 13 + 1))
        ((r == 1)) && r=14
        ((counts[r] >= 2)) && held+=("$i")
    done
    if ((${#held[@]} == 0)); then
        for i in 0 1 2 3 4; do
            r=$(((codes[i] - 1) % 13 + 1))
            ((r == 1 || r >= 11)) && held+=("$i")
        done
    fi
    echo "${held[@]}"
}

# The double-up: Yes to the question, the window with the card back, Start (Enter),
# the outcome, Close. Sets DOUBLE_CARD to the card that decided.
DOUBLE_CARD=0
take_double() {
    local id png=$WORK/double.ppm dx dy label2
    key Return
    id=$(wait_window '^Get 9 or bigger!!!!!$')
    geometry "$id"
    [[ "$WW x $WH at $WX,$WY" == "283 x 258 at 370,255" ]] || fail "the double-up window is $WW x $WH at $WX,$WY"
    dx=$WX dy=$WY
    shot "$png"
    [[ $(card_at "$png" $((dx + 104)) $((dy + 56))) == 54 ]] || fail "the double-up does not start on the alternative back"
    [[ $(pixel "$png" $((dx + 20)) $((dy + 120))) == "#000000" ]] || fail "the double-up window is not black"
    (($(convert "$png" -crop "200x20+$((dx + 32))+$((dy + 24))" +repage \
        -fx 'r > 0.9 && g > 0.9 && b > 0.9' -format '%[fx:round(mean*w*h)]' info:) > 20)) ||
        fail "no white stake text"
    label2=$(signature "$png" $((dx + 32)) $((dy + 160)) 200 22)
    key Return # Start, the default button
    # shellcheck disable=SC2317 # called through wait_until
    outcome_shown() {
        shot "$png"
        [[ $(signature "$png" $((dx + 32)) $((dy + 160)) 200 22) != "$label2" ]]
    }
    wait_until outcome_shown || fail "the double-up shows no outcome"
    DOUBLE_CARD=$(card_at "$png" $((dx + 104)) $((dy + 56)))
    ((DOUBLE_CARD >= 1 && DOUBLE_CARD <= 52)) || fail "the double-up ends on no face ($DOUBLE_CARD)"
    keep double "$png" -crop "283x258+$dx+$dy" +repage
    click_in "$id" $((144 + 37)) $((192 + 20)) # Close
    wait_no_window '^Get 9 or bigger!!!!!$'
}

cash=5000
for hand in $(seq 1 60); do
    cash=$((cash - bet))
    click_panel "$DEAL_X" "$DEAL_Y"
    settle_hand decline_double
    ((ASKED_DOUBLE == 0)) || fail "the deal asked the double-up question"
    shot "$WORK/dealt.ppm"
    read -r -a dealt <<<"$(table_cards "$WORK/dealt.ppm")"
    read -r -a held <<<"$(hold_strategy "${dealt[@]}")"
    for i in "${held[@]}"; do click_card "$i"; done

    click_panel "$DEAL_X" "$DEAL_Y"
    settle_hand take_double
    shot "$WORK/drawn.ppm"
    read -r -a drawn <<<"$(table_cards "$WORK/drawn.ppm")"
    for i in "${held[@]}"; do
        ((drawn[i] == dealt[i])) || fail "held card $((i + 1)) was replaced: ${dealt[i]} became ${drawn[i]}"
    done
    category=$(category_of "${drawn[@]}")
    note "hand $hand: ${dealt[*]} holding [${held[*]}] -> ${drawn[*]}: category $category"
    lit=$(lit_rows "$WORK/drawn.ppm")
    if ((category == 0)); then
        [[ -z $lit ]] || fail "a hand that pays nothing lights row '$lit'"
        ((ASKED_DOUBLE == 0)) || fail "the double-up question for a hand that pays nothing"
        continue
    fi
    [[ $lit == "$category" && $LIT_WHEN_ASKED == "$category" ]] || fail "category $category lights row '$lit'"
    ((ASKED_DOUBLE == 1)) || fail "a win without the double-up question"
    value=$(((DOUBLE_CARD - 1) % 13 + 1))
    ((value == 1)) && value=14
    win=$(payout "$category" "$bet")
    if ((value >= 9)); then win=$((win * 2)); else win=0; fi
    note "double-up on card $DOUBLE_CARD (value $value): the win becomes $win"
    cash=$((cash + win))
    break
done
((DOUBLE_CARD > 0)) || fail "no winning hand in 60"

confirm_exit
expect_file_bytes "$PLAY_DIR/Dee.qnt" "$PROFILE_FORMAT" Dee "$cash" 0
note "passed"
