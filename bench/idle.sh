#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The game left alone at the table with the music off, one hand after the last cue: the
# processor time each of its threads takes over ten seconds, from the scheduler's own
# account. Then once more with the strategy advisor open: how long its long-run figure
# runs (its worker is the thread at niceness 19) and the idle figure once it has ended.
# Drives the real game on a virtual display with the end-to-end helpers.
#   bench/idle.sh BUILD_FOLDER
BUILD=$(cd "${1:?build folder}" && pwd)
set -- "$BUILD/game" "$BUILD/tools/deck/cards" "$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/lib.sh"
require_tools
start_display
load_card_signatures
fresh_folder
# Music off, sound on, no splash, the first card back.
write_settings FALSE TRUE FALSE FALSE
write_profile Sal 5000 0
start_game
choose_first_player
calibrate_terminate_box
play_declined_hand
# The cues give the sound device back after five quiet seconds.
sleep 7

measure_idle() {
    local before after
    before=$(threads)
    sleep 10
    after=$(threads)
    echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "$1: processor time over 10 s, thread by thread"
    join <(echo "$before") <(echo "$after") |
        awk '{ printf "  %-16s %8.3f ms a second\n", $5, ($4 - $2) / 1e6 / 10; total += $4 - $2 }
             END { printf "  all threads      %8.3f ms a second\n", total / 1e6 / 10 }'
}

threads() {
    local task
    for task in /proc/"$GAME_PID"/task/*; do
        printf '%s %s %s\n' "${task##*/}" "$(cut -d' ' -f1 "$task/schedstat")" "$(tr ' ' _ <"$task/comm")"
    done | sort
}
measure_idle "idle at the table, music off, 7 s after the last cue"

# The advisor open: the figure for the opening bet is simulated until it is final.
confirm_exit
printf 'advisor.shown=true\r\n' >"$PLAY_DIR/Quintrel.prefs"
start_game
choose_first_player
# simulating: a thread of the game's runs at niceness 19 (the nineteenth field of its stat).
simulating() {
    local task stat
    for task in /proc/"$GAME_PID"/task/*; do
        stat=$(cat "$task/stat" 2>/dev/null) || continue
        stat=${stat##*) }
        read -r -a fields <<<"$stat"
        [[ ${fields[16]} == 19 ]] && return 0
    done
    return 1
}
wait_until 30 simulating || fail "the advisor's figure did not start"
started=$(now)
cpu_before=$(awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat")
# Ended: no simulation thread for a whole second (rounds follow each other within a tenth).
ended() { ! simulating && sleep 1 && ! simulating; }
wait_until 600 ended || fail "the advisor's figure still runs after 600 s"
cpu_after=$(awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat")
echo "advisor open: its figure ran $(elapsed "$started") s of wall time," \
    "$(awk -v a="$cpu_before" -v b="$cpu_after" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", (b - a) / hz }') s of the game's processor time"
sleep 2
measure_idle "idle at the table with the advisor open, its figure final"
