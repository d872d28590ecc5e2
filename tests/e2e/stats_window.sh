#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A few hands at the first bet, nothing held, double-ups declined; then F5 shows the
# statistics window over the table. What the statistics wrote beside the profile must
# match the hands seen on the screen: one history line a hand with its stake, category,
# win and the advisor's values, and the totals of hands, stakes and pay. Leaves
# stats.png (the window) and review.png (its review of the hands) in the output folder.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# Music off, sound on, no splash, the first card back.
prepare_game Sal FALSE TRUE FALSE FALSE
load_card_signatures
start_at_table
calibrate_terminate_box

hands=4 bet=250 cash=5000 paid=0
categories=()
for hand in $(seq 1 "$hands"); do
    cash=$((cash - bet))
    play_declined_hand
    win=$(payout "$category" "$bet")
    categories+=("$category:$win")
    paid=$((paid + win))
    cash=$((cash + win))
    note "hand $hand: ${drawn[*]}: category $category, win $win"
done

# F5 on the table opens the statistics over it. Without a window manager the keyboard
# focus is not given back to the table when a box closes: it is given to the window
# under the pointer, on the felt right of the Loan button.
xdotool mousemove $((PANEL_X + 620)) $((PANEL_Y + 300))
eval "$(xdotool getmouselocation --shell)"
xdotool windowfocus --sync "$WINDOW"
key F5
id=$(wait_window '^Statistics$')
geometry "$id"
note "the statistics window is $WW x $WH at $WX,$WY"
((WW <= SCREEN_W && WH <= SCREEN_H)) || fail "the statistics window does not fit the screen"
# The charts draw after the window maps; the picture is taken once it holds still.
previous=""
settled() {
    shot "$WORK/stats.ppm"
    local now_sig
    now_sig=$(signature "$WORK/stats.ppm" "$WX" "$WY" "$WW" "$WH")
    [[ $now_sig == "$previous" ]] && return 0
    previous=$now_sig
    return 1
}
wait_until settled || fail "the statistics window keeps changing"
keep stats "$WORK/stats.ppm" -crop "${WW}x${WH}+$WX+$WY" +repage

# The history: its title, then one line a hand, in the order played.
history=$PLAY_DIR/Sal.qnh
[[ -f $history ]] || fail "no hand history Sal.qnh"
mapfile -t lines < <(tr -d '\r' <"$history")
[[ ${lines[0]} == "Quintrel history 1" ]] || fail "the history does not begin with its title: ${lines[0]}"
lines=("${lines[@]:1}")
((${#lines[@]} == hands)) || fail "the history holds ${#lines[@]} lines for $hands hands"
for i in $(seq 0 $((hands - 1))); do
    IFS=, read -r -a f <<<"${lines[i]}"
    # time,stake,dealt,held,drawn,category,hand,win,double_up,win_after,best,chosen,cash,loans,taken
    [[ ${f[1]} == "$bet" ]] || fail "history line $((i + 1)): stake ${f[1]}"
    [[ ${f[5]}:${f[7]} == "${categories[i]}" ]] || fail "history line $((i + 1)): category:win ${f[5]}:${f[7]}, seen ${categories[i]}"
    [[ -n ${f[10]} && -n ${f[11]} ]] || fail "history line $((i + 1)): no advisor values"
done
# The totals: hands, staked, paid.
grep -qx "hands=$hands $((hands * bet)) $paid" <(tr -d '\r' <"$PLAY_DIR/Sal.qns") ||
    fail "the statistics hold $(grep hands= "$PLAY_DIR/Sal.qns"), expected $hands $((hands * bet)) $paid"
grep -q "^advice=$hands $((hands * bet)) " <(tr -d '\r' <"$PLAY_DIR/Sal.qns") ||
    fail "the advisor did not judge every hand: $(grep advice= "$PLAY_DIR/Sal.qns")"

# "Review hands..." (Alt+R) lists the hands played beside the statistics; Escape closes it.
stats_id=$id
key alt+r
id=$(wait_window '^Review hands')
geometry "$id"
note "the review window is $WW x $WH at $WX,$WY"
((WW <= SCREEN_W && WH <= SCREEN_H)) || fail "the review window does not fit the screen"
previous=""
wait_until settled || fail "the review window keeps changing"
keep review "$WORK/stats.ppm" -crop "${WW}x${WH}+$WX+$WY" +repage
key Escape
wait_no_window '^Review hands'
xdotool windowfocus --sync "$stats_id"
key Escape
wait_no_window '^Statistics$'
confirm_exit
expect_file_bytes "$PLAY_DIR/Sal.qnt" "$PROFILE_FORMAT" Sal "$cash" 0
note "passed"
