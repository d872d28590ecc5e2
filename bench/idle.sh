#!/usr/bin/env bash
# The game left alone at the table with the music off, one hand after the last cue: the
# processor time each of its threads takes over ten seconds, from the scheduler's own
# account. Drives the real game on a virtual display with the end-to-end helpers.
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

threads() {
    local task
    for task in /proc/"$GAME_PID"/task/*; do
        printf '%s %s %s\n' "${task##*/}" "$(cut -d' ' -f1 "$task/schedstat")" "$(tr ' ' _ <"$task/comm")"
    done | sort
}
before=$(threads)
sleep 10
after=$(threads)
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "idle at the table, music off, 7 s after the last cue: processor time over 10 s, thread by thread"
join <(echo "$before") <(echo "$after") |
    awk '{ printf "  %-16s %8.3f ms a second\n", $5, ($4 - $2) / 1e6 / 10; total += $4 - $2 }
         END { printf "  all threads      %8.3f ms a second\n", total / 1e6 / 10 }'
