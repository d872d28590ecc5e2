#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# installed_package.sh <quintrel_*.deb, or the folder holding it> <card pictures dir> <output dir>
# The package as a player gets it: installed with apt, started from the PATH a plain
# user logs in with (where /usr/games is) on a virtual screen, played (a new player, one
# hand) and left. The settings and the player land in the user's ~/.local/share/quintrel,
# nothing in the program folder changes, and removing the package leaves no program
# folder behind. Needs root (apt, a user; skipped otherwise) and changes the machine
# while it runs; the package, the user and their files are removed again however the
# run ends. ctest runs it after making the package (e2e_build_package); by hand:
#   sudo bash tests/e2e/installed_package.sh build/quintrel_1.0_amd64.deb build/tools/deck/cards /tmp/shots
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools
load_card_signatures
[[ $(id -u) == 0 ]] || skip_test "needs root (apt and a new user)"
command -v apt-get >/dev/null || skip_test "no apt on this machine"
DEB=$(realpath "$GAME_DIR")
if [[ -d $DEB ]]; then
    debs=("$DEB"/quintrel_*.deb)
    ((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fail "not one quintrel_*.deb in $DEB: ${debs[*]}"
    DEB=${debs[0]}
fi
[[ -f $DEB ]] || fail "no package at $DEB"
# What an earlier run left when it could not clean up (killed, or the machine stopped):
# its players (qe2e and a number) and the package it installed, which the mark below
# tells from a copy installed by someone else.
readonly INSTALLED_MARK=/var/tmp/quintrel-e2e-installed
installed() { dpkg-query -W -f='${Status}' quintrel 2>/dev/null | grep -q "install ok installed"; }
remove_package() {
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quintrel >/dev/null 2>&1 && rm -f "$INSTALLED_MARK"
}
for user in $(getent passwd | cut -d: -f1 | grep -E '^qe2e[0-9]+$'); do
    note "removing the player $user an earlier run left"
    userdel -r "$user" 2>/dev/null || fail "could not remove the user $user an earlier run left"
done
if installed; then
    [[ -f $INSTALLED_MARK ]] ||
        skip_test "quintrel is installed already, not by this test; it installs and removes the package"
    note "removing the package an earlier run left"
    remove_package || fail "could not remove the package an earlier run left"
fi

PLAYER=qe2e$$
cleanup_install() {
    local status=$?
    set +e
    stop_child "$GAME_PID"
    GAME_PID=""
    id "$PLAYER" >/dev/null 2>&1 && userdel -r "$PLAYER" 2>/dev/null
    remove_package
    # teardown ends the script with the status it finds.
    (exit "$status")
    teardown
}
trap cleanup_install EXIT

# --- install ----------------------------------------------------------------------------
touch "$INSTALLED_MARK"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$DEB" >"$WORK/apt.log" 2>&1 ||
    fail "apt install: $(tail -n5 "$WORK/apt.log")"
# The commands are where a plain user looks for games: root's PATH has no /usr/games.
useradd -m "$PLAYER"
HOME_DIR=$(getent passwd "$PLAYER" | cut -d: -f6)
DATA_DIR=$HOME_DIR/.local/share/quintrel
PLAYER_PATH=$(runuser -l "$PLAYER" -c 'printf %s "$PATH"')
on_player_path() { (PATH=$PLAYER_PATH && command -v "$1"); }
for command in quintrel quintrel-analyze; do
    [[ $(on_player_path $command) == /usr/games/$command ]] ||
        fail "$command is not /usr/games/$command on the player's PATH ($PLAYER_PATH)"
done
PROGRAM=$(realpath "$(on_player_path quintrel)") || fail "no quintrel command on the player's PATH"
PLAY_DIR=$(dirname "$PROGRAM")
note "installed; program folder $PLAY_DIR"
for f in libquintrel_audio.so Quintimg.dll quintrel.html mivel.mid; do
    [[ -f $PLAY_DIR/$f ]] || fail "$f is not in the program folder"
done
# Every file and folder of the program folder, with its size, mode, owner and content.
program_folder() {
    (cd "$PLAY_DIR" && find . -printf '%p %s %m %U %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}
before=$(program_folder)

# --- a plain user starts it from the menu's command -------------------------------------
start_display
# setpriv runs the game itself as the player (runuser would stay in between, and the
# pid kept here must be the game's).
start_game() {
    setpriv --reuid "$PLAYER" --regid "$PLAYER" --init-groups \
        env -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR HOME="$HOME_DIR" USER="$PLAYER" LOGNAME="$PLAYER" \
        PATH="$PLAYER_PATH" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy quintrel >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    GAME_STARTED=$(now)
}
start_game
players=$(wait_window '^Players$')
note "chooser after $(elapsed "$GAME_STARTED") s"
[[ -f $DATA_DIR/Quintrel.ini ]] || fail "no settings file in $DATA_DIR"
click_in "$players" $((88 + 37)) $((248 + 12)) # New
wait_window '^Your name is\.\.\.$' >/dev/null
xdotool type --delay 20 'Ann'
key Return
wait_until test -f "$DATA_DIR/Ann.qnt" || fail "New did not write $DATA_DIR/Ann.qnt"
expect_file_bytes "$DATA_DIR/Ann.qnt" "$PROFILE_FORMAT" Ann 5000 0
wait_no_window '^Your name is\.\.\.$'
click_in "$players" 60 16  # the entry
click_in "$players" 45 260 # OK
wait_no_window '^Players$'
wait_until backs_shown || fail "the table does not show five card backs"
# The sound comes from the module in the program folder (the music is on at a first start).
grep -q "$PLAY_DIR/libquintrel_audio.so" "/proc/$GAME_PID/maps" || fail "the game did not load its audio module"
shot "$WORK/table.ppm"
keep installed-table "$WORK/table.ppm"

# --- one hand: deal, draw, and any win declined ---------------------------------------
calibrate_terminate_box
play_declined_hand
cash=$((5000 - 250 + $(payout "$category" 250)))
note "drawn ${drawn[*]}, category $category, cash $cash"
confirm_exit

expect_file_bytes "$DATA_DIR/Ann.qnt" "$PROFILE_FORMAT" Ann "$cash" 0
for f in Quintrel.ini Ann.qnt; do
    [[ $(stat -c %U "$DATA_DIR/$f") == "$PLAYER" ]] || fail "$f is not the player's own"
done
[[ "$(program_folder)" == "$before" ]] || fail "the program folder changed: $(diff <(echo "$before") <(program_folder))"

# --- remove -----------------------------------------------------------------------------
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quintrel >"$WORK/apt.log" 2>&1 || fail "apt remove"
rm -f "$INSTALLED_MARK"
[[ ! -e $PLAY_DIR ]] || fail "$PLAY_DIR is still there after removal"
on_player_path quintrel >/dev/null && fail "the quintrel command is still there after removal"
note "installed, played as $PLAYER and removed"
