#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The game installed where the player may not write (a read-only program folder): the
# settings and the player go to the user's own data folder and nothing is written to
# the program folder. A second copy of the game refuses the player the first one plays;
# a copy killed while playing leaves the player free. Leaves in_use.png.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools

# The program folder on a small tmpfs that is then made read-only (root ignores the
# permission bits of an ordinary folder).
RO_DIR=$WORK/ro
mkdir -p "$RO_DIR"
mount -t tmpfs -o size=128m tmpfs "$RO_DIR" 2>/dev/null || skip_test "cannot mount a tmpfs here"
SECOND_PID=""
cleanup() {
    local status=$?
    set +e
    for pid in $SECOND_PID $GAME_PID; do
        stop_child "$pid" KILL
    done
    GAME_PID=""
    umount "$RO_DIR"
    (exit "$status")
    teardown
}
trap cleanup EXIT
cp -r "$GAME_DIR"/. "$RO_DIR"/
rm -f "$RO_DIR/Quintrel.ini" "$RO_DIR"/*.qnt "$RO_DIR"/*.lck "$RO_DIR/Quintrel.prefs"
mount -o remount,ro "$RO_DIR"
PLAY_DIR=$(realpath "$RO_DIR")
program_files=$(ls -A "$PLAY_DIR")

export HOME=$WORK/home
unset XDG_DATA_HOME
DATA=$HOME/.local/share/quintrel
mkdir -p "$HOME"

start_display
load_card_signatures
# A client that stays connected, so that the server does not reset between the copies.
start_map_log

# choose_first <pid>: waits for that copy's chooser, past its splash, selects the first
# entry and presses OK. Prints the chooser's id.
choose_first() {
    local players
    wait_until bash -c "xdotool search --onlyvisible --all --pid $1 --name '^Players\$' >/dev/null 2>&1" ||
        fail "no chooser of process $1"
    players=$(xdotool search --onlyvisible --all --pid "$1" --name '^Players$' | tail -n1)
    click_in "$players" 60 16 # the first entry
    click_in "$players" 45 260 # OK
    echo "$players"
}
# A small window titled "Quintrel" of that copy: an information box, not its table.
box_of() {
    local id
    for id in $(xdotool search --onlyvisible --all --pid "$1" --name '^Quintrel$' 2>/dev/null); do
        geometry "$id"
        ((WW < 600)) && echo "$id" && return 0
    done
    return 1
}

# --- the first copy: defaults in the data folder, a new player, the table -------------
start_game
first=$GAME_PID
wait_until test -f "$DATA/Quintrel.ini" || fail "no settings file in $DATA"
expect_file_bytes "$DATA/Quintrel.ini" "$DEFAULT_SETTINGS_FORMAT" "$PLAY_DIR"
players=$(wait_window '^Players$')
click_in "$players" $((88 + 37)) $((248 + 12)) # New
wait_window '^Your name is\.\.\.$' >/dev/null
xdotool type --delay 20 'Ann'
key Return
wait_until test -f "$DATA/Ann.qnt" || fail "New did not write Ann.qnt in $DATA"
wait_no_window '^Your name is\.\.\.$'
choose_first "$first" >/dev/null
wait_no_window '^Players$'
wait_until backs_shown || fail "the first copy shows no table"
note "the first copy plays Ann"
calibrate_terminate_box

# --- a second copy: Ann is refused, the chooser stays ----------------------------------
(cd "$PLAY_DIR" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy ./quintrel >"$WORK/second.log" 2>&1) &
SECOND_PID=$!
players=$(choose_first "$SECOND_PID")
wait_until box_of "$SECOND_PID" >/dev/null || fail "the second copy did not refuse Ann"
box=$(box_of "$SECOND_PID")
shot "$WORK/in_use.ppm"
keep in_use "$WORK/in_use.ppm"
key Return
wait_until window_gone "$box" || fail "the refusal did not close"
window_gone "$players" && fail "the chooser closed after the refusal"
note "the second copy refused Ann"
kill "$SECOND_PID"
wait "$SECOND_PID" 2>/dev/null || true
SECOND_PID=""

# --- the first copy ends and saves in the data folder ----------------------------------
confirm_exit
expect_file_bytes "$DATA/Ann.qnt" "$PROFILE_FORMAT" Ann 5000 0

# --- a copy killed while it plays leaves Ann free ---------------------------------------
start_game
choose_first "$GAME_PID" >/dev/null
wait_no_window '^Players$'
wait_until backs_shown || fail "Ann was not free after the first copy ended"
kill -9 "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""
start_game
choose_first "$GAME_PID" >/dev/null
wait_no_window '^Players$'
wait_until backs_shown || fail "Ann stayed locked after a copy was killed"
confirm_exit

[[ $(ls -A "$PLAY_DIR") == "$program_files" ]] || fail "the program folder changed: $(ls -A "$PLAY_DIR")"
[[ $(ls -A "$DATA" | tr '\n' ' ') == "Ann.lck Ann.qnt Quintrel.ini " ]] || fail "the data folder holds: $(ls -A "$DATA")"
note "passed"
