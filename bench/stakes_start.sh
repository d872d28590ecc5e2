#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A player whose statistics hold 1,000 different stakes (one hand at each of 1..1000 $),
# chosen at two starts of the game one after the other: the game's processor time in the
# 60 s after the player is chosen, at each start, from the kernel's account of the
# process (user + system). Nothing is asked of the game meanwhile: the statistics window
# stays closed. Drives the real game on a virtual display with the end-to-end helpers.
#   bench/stakes_start.sh BUILD_FOLDER
BUILD=$(cd "${1:?build folder}" && pwd)
set -- "$BUILD/game" "$BUILD/tools/deck/cards" "$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/lib.sh"
OUT=$3
trap 'status=$?; rm -rf "$OUT"; (exit $status); teardown' EXIT
require_tools
start_display
load_card_signatures
fresh_folder
# Music off, sound off, no splash, the first card back.
write_settings FALSE FALSE FALSE FALSE
write_profile Sal 5000 0

# The statistics of 1,000 hands, one at each stake, every one of them lost.
{
    printf 'Quintrel statistics 1\r\n'
    printf 'hands=1000 500500 0\r\n'
    printf 'categories=1000 0 0 0 0 0 0 0 0 0\r\n'
    printf 'stakes=%s\r\n' "$(seq -s ' ' -f '%g:1' 1 1000)"
    printf 'biggest_win=0 -\r\n'
    printf 'best_hand=0 2026-12-16T05:20:00Z 2s 5h 9d Jc Kh\r\n'
    printf 'double_up=0 0 0 0 0\r\n'
    printf 'loans=0 0 0\r\n'
    printf 'advice=0 0 0 0\r\n'
    printf 'resets=0 -\r\n'
    printf 'end\r\n'
} >"$PLAY_DIR/Sal.qns"
stats_bytes=$(md5sum <"$PLAY_DIR/Sal.qns")

ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }

for start in 1 2; do
    start_game
    choose_first_player
    before=$(ticks)
    sleep 60
    after=$(ticks)
    echo "start $start: $(awk -v a="$before" -v b="$after" -v hz="$(getconf CLK_TCK)" \
        'BEGIN { printf "%.2f", (b - a) / hz }') s of processor time in the 60 s after choosing a player" \
        "with 1,000 stakes (load average $(cut -d' ' -f1-3 /proc/loadavg))"
    calibrate_terminate_box
    confirm_exit
    # The file was read as it is: neither set aside nor rewritten (no hand was played).
    [[ $(md5sum <"$PLAY_DIR/Sal.qns") == "$stats_bytes" ]] || fail "the statistics file changed"
    if compgen -G "$PLAY_DIR/Sal.*.qnb" >/dev/null; then fail "the statistics file was set aside"; fi
done
