# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Helpers for driving the real game on a virtual X display with xdotool and reading
# what the player sees from screenshots. Sourced by the scenario scripts, which are
# run as: <scenario>.sh <game dir> <card pictures dir> <output dir>
#
# Every wait polls for a window, a file or a pixel state until one generous deadline
# (DEADLINE, set by the test registration for all tests alike); nothing sleeps for a
# fixed time.

# The constants and results set here are read by the scenario scripts.
# shellcheck disable=SC2034
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/skip.sh"

GAME_DIR=${1:?game folder}
CARDS_DIR=${2:?folder of the CARD_n.png pictures}
OUT_DIR=${3:?output folder for screenshots}
SCENARIO=$(basename "${BASH_SOURCE[1]:-$0}" .sh)

# The screen, and the 640 x 480 table centred on it, in the game's own units; a scenario
# that sets SCALE before sourcing this file runs the game at that display scale on a
# screen with SCALE times the pixels each way.
readonly SCREEN_W=1024 SCREEN_H=768
readonly SCALE=${SCALE:-1}
readonly PANEL_X=$(((SCREEN_W - 640) / 2)) PANEL_Y=$(((SCREEN_H - 480) / 2))
# Controls of the table, left and top within the panel.
readonly DEAL_X=$((480 + 60)) DEAL_Y=$((312 + 48))
readonly EXIT_X=$((520 + 40)) EXIT_Y=$((440 + 11))
readonly OPTIONS_X=$((136 + 40)) OPTIONS_Y=$((440 + 11))
readonly ABOUT_X=$((328 + 40)) ABOUT_Y=$((440 + 11))
readonly UP_X=$((585 + 7)) UP_Y=$((224 + 5)) DOWN_Y=$((224 + 19))
readonly CARD_LEFTS=(40 128 216 304 392) CARD_TOP=312
# The pay table: group box at 32,16; rows from category 1 (top 224) up to 9 (top 32).
readonly PAY_X=32 PAY_Y=16
# What each category pays, as a multiple of the bet (category 9 pays a flat million).
readonly PAY_MULTIPLE=(0 1 2 3 4 5 8 25 50)

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quintrel-e2e.XXXXXX")
PLAY_DIR=$WORK/game
XVFB_PID=""
GAME_PID=""
XEV_PID=""
mkdir -p "$OUT_DIR"
rm -f "$OUT_DIR/$SCENARIO-failure.png"

SCRIPT_STARTED=$EPOCHREALTIME
# Progress lines carry the seconds since the script started.
note() { printf '# %6.2f %s\n' "$(awk -v a="$SCRIPT_STARTED" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')" "$*"; }

fail() {
    echo "FAIL ($SCENARIO): $*" >&2
    if [[ -n ${DISPLAY:-} ]]; then
        import -window root "$OUT_DIR/$SCENARIO-failure.png" 2>/dev/null || true
        xwininfo -root -tree 2>/dev/null | grep '"' >&2 || true
        is_child "$XVFB_PID" || echo "the X server of $DISPLAY is no longer running" >&2
        [[ -s $WORK/xvfb.log ]] && sed 's/^/Xvfb: /' "$WORK/xvfb.log" >&2
    fi
    [[ -f $WORK/game.log ]] && sed 's/^/game: /' "$WORK/game.log" >&2
    exit 1
}

# is_child <pid>: the process is still running and was started by this script. A
# process that has ended and been reaped frees its number, which the system hands out
# again once the numbers wrap, perhaps to another test's X server or game.
is_child() {
    local stat ppid
    [[ -n $1 ]] && stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    read -r _ ppid _ <<<"$stat"
    [[ $ppid == "$$" ]]
}
# stop_child <pid> [signal]: ends a process of this script's and waits for it.
stop_child() {
    is_child "$1" || return 0
    kill "-${2:-TERM}" "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

teardown() {
    local status=$?
    set +e
    stop_child "$GAME_PID"
    stop_child "$XEV_PID"
    stop_child "$XVFB_PID"
    rm -rf "$WORK"
    exit "$status"
}
trap teardown EXIT
trap 'exit 1' INT TERM

require_tools() {
    local tool missing=""
    for tool in Xvfb xdotool xwininfo xev import convert; do
        command -v "$tool" >/dev/null || missing+=" $tool"
    done
    [[ -z $missing ]] || skip_test "missing$missing (tools/install-deps.sh installs them)"
}

now() { date +%s.%N; }
# elapsed <start> -> seconds since start, 2 decimals
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }

# How long any wait for a state lasts at most, in seconds: generous, since it only
# matters when the state never comes, and a loaded machine may take long to get there.
readonly DEADLINE=${QUINTREL_TEST_DEADLINE:-60}

# wait_until <command...>: polls the command every 50 ms until it succeeds, at most
# DEADLINE seconds.
wait_until() { watch_for "$DEADLINE" "$@"; }
# watch_for <seconds> <command...>: the same for a state that may rightly not come, where
# the answer only picks the scenario's next step; a verdict always waits the DEADLINE.
watch_for() {
    local deadline=$(($(date +%s%N) + $1 * 1000000000)) && shift
    until "$@"; do
        (($(date +%s%N) < deadline)) || return 1
        sleep 0.05
    done
}

# A virtual screen on a display number the server picks itself, so parallel runs
# never collide. The server is not reset each time its last client leaves: the probes
# between the game's runs come and go all the time.
start_display() {
    local fdfile=$WORK/display
    Xvfb -displayfd 3 -screen 0 $((SCREEN_W * SCALE))x$((SCREEN_H * SCALE))x24 -nolisten tcp -noreset \
        3>"$fdfile" >/dev/null 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    wait_until test -s "$fdfile" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    DISPLAY=:$(head -n1 "$fdfile")
    export DISPLAY
    wait_until xwininfo -root >/dev/null 2>&1 || fail "display $DISPLAY does not answer"
    note "display $DISPLAY"
}

# A fresh program folder: a copy of the built one without the settings and profiles
# that playing it in place (make run) leaves there.
fresh_folder() {
    rm -rf "$PLAY_DIR"
    mkdir -p "$PLAY_DIR"
    cp -r "$GAME_DIR"/. "$PLAY_DIR"/
    rm -f "$PLAY_DIR/Quintrel.ini" "$PLAY_DIR"/*.qnt
    # The game names its folder by the real path.
    PLAY_DIR=$(realpath "$PLAY_DIR")
}

# A settings file as the Options dialog writes it: music, sound, splash, alt. cards.
write_settings() {
    printf '[Music]\r\n%s\r\n%s\r\n[Sound]\r\n%s\r\n[Splash]\r\n%s\r\n[AltCards]\r\n%s\r\n' \
        "$1" "$PLAY_DIR/mivel.mid" "$2" "$3" "$4" >"$PLAY_DIR/Quintrel.ini"
}

# The bytes of a profile file (name, cash, loans) and of the default settings file
# (the program folder), as printf formats.
readonly PROFILE_FORMAT='[Name]\r\n%s\r\n[Money]\r\n%s\r\n[Loans]\r\n%s\r\n'
readonly DEFAULT_SETTINGS_FORMAT='[Music]\r\nTrue\r\n%s/mivel.mid\r\n[Sound]\r\nTrue\r\n[Splash]\r\nTrue\r\n[AltCards]\r\nTrue\r\n'

# prepare_game <player> <music> <sound> <splash> <alternative back>: what most scenarios
# start from: the tools checked, a display, and a fresh program folder with those
# settings and one profile, the player's, with 5000 $ and no loans.
prepare_game() {
    require_tools
    start_display
    fresh_folder
    write_settings "$2" "$3" "$4" "$5"
    write_profile "$1" 5000 0
}

start_game() {
    (cd "$PLAY_DIR" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy ./quintrel >"$WORK/game.log" 2>&1) &
    GAME_PID=$!
    GAME_STARTED=$(now)
}

# wait_game_exit: sets GAME_STATUS to the program's exit status.
wait_game_exit() {
    wait_until bash -c "! { s=\$(awk '{print \$3}' /proc/$GAME_PID/stat 2>/dev/null) && [ \"\$s\" != Z ]; }" ||
        fail "the game did not end within $DEADLINE s"
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=""
}

# Logs when top-level windows are mapped and unmapped, each line with the time it came,
# so a window's time on screen is measured from the X server's events rather than from
# polls, which lag when the machine is busy.
start_map_log() {
    xev -root -event substructure > >(while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done >"$WORK/xev.log") \
        2>/dev/null &
    XEV_PID=$!
}
# time_on_screen <window id>: seconds from its first mapping to its unmapping.
time_on_screen() {
    awk -v id="$(printf '0x%x' "$1")" '
        / MapNotify event/ { type = "map"; at = $1; next }
        / UnmapNotify event/ { type = "unmap"; at = $1; next }
        type != "" && index($0, "window " id ",") {
            if (type == "map" && !mapped) mapped = at
            if (type == "unmap" && mapped && !unmapped) unmapped = at
            type = ""
        }
        END { if (mapped && unmapped) printf "%.2f", unmapped - mapped; else print "none" }' "$WORK/xev.log"
}

# Visible top-level windows whose name matches the pattern (one id a line).
windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }

# wait_window <pattern>: prints the id of the newest visible match.
wait_window() {
    local pattern=$1
    wait_until has_window "$pattern" || fail "no window \"$pattern\" within $DEADLINE s"
    windows_named "$pattern" | tail -n1
}
has_window() { [[ -n $(windows_named "$1") ]]; }
no_window() { [[ -z $(windows_named "$1") ]]; }
wait_no_window() {
    wait_until no_window "$1" || fail "window \"$1\" still shown after $DEADLINE s"
}

# window_gone <id>: the window is no longer on screen.
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# geometry <id>: sets WX WY WW WH (no window manager, so positions are the screen's).
geometry() {
    local key value
    while IFS='=' read -r key value; do
        case $key in
        X) WX=$value ;;
        Y) WY=$value ;;
        WIDTH) WW=$value ;;
        HEIGHT) WH=$value ;;
        esac
    done < <(xdotool getwindowgeometry --shell "$1")
}

# The X server takes the move and the click in order, so no --sync is needed (which
# stalls when the pointer is already there). xdotool waits a tenth of a second after
# every plain click; --delay 0 leaves that out.
click_at() { xdotool mousemove "$1" "$2" click --delay 0 1; }
click_panel() { click_at $((PANEL_X + $1)) $((PANEL_Y + $2)); }
# click_in <id> <x> <y>: a click at a point of a window's client area.
click_in() {
    geometry "$1"
    click_at $((WX + $2)) $((WY + $3))
}
click_card() { click_panel $((CARD_LEFTS[$1] + 35)) $((CARD_TOP + 48)); }
# Keys go to the window that has the keyboard focus: the active modal box.
key() { xdotool key "$@"; }

# keep <name> <convert arguments...>: a picture for the output folder, <name>.png, with
# no dates inside, so that a picture that did not change stays the same byte for byte.
keep() {
    local name=$1
    shift
    convert "$@" -strip -define png:exclude-chunks=date,time "$OUT_DIR/$name.png"
}
# Screenshots of the whole screen; working ones as .ppm, which is quick to write and read.
shot() { import -window root -depth 8 "$1"; }

# pixel <png> <x> <y> -> #rrggbb
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 -format '#%[hex:p{0,0}]' info: | tr 'A-F' 'a-f'; }
# red_pixels <png> <x> <y> <w> <h>: how many pixels of the area are strongly red (red text).
red_pixels() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -fx 'r > 0.7 && g < 0.3 && b < 0.3' -format '%[fx:round(mean*w*h)]' info:
}
# signature <png> <x> <y> <w> <h>: a hash of the pixels of an area.
signature() { convert "$1" -crop "$4x$5+$2+$3" +repage -format '%#' info:; }

# bet_box <png>: a hash of the bet box (Edit1, 105 x 24 at 480,224 on the panel).
bet_box() { signature "$1" $((PANEL_X + 480)) $((PANEL_Y + 224)) 105 24; }

# Card pictures are recognised by the inside of the picture (the corners of a card
# are transparent and show the table), matched against the deck's own pictures.
# load_card_signatures [CARD4C_]: the faces of the four-colour set instead (the backs
# are the same in both).
declare -A CARD_BY_SIGNATURE=()
load_card_signatures() {
    local files=() code name sig faces=${1:-CARD_}
    CARD_BY_SIGNATURE=()
    for code in $(seq 1 52); do files+=("$CARDS_DIR/$faces$code.png"); done
    files+=("$CARDS_DIR/CARD_53.png" "$CARDS_DIR/CARD_54.png")
    while read -r name sig; do
        CARD_BY_SIGNATURE[$sig]=${name##*_}
    done < <(convert "${files[@]}" -alpha off -crop 61x86+5+5 +repage -format '%t %#\n' info:)
    ((${#CARD_BY_SIGNATURE[@]} == 54)) || fail "the 54 card pictures in $CARDS_DIR are not all different"
}
# card_at <png> <x> <y>: the code (1..54) of the card picture whose top left is at x,y;
# 0 when no picture of the deck is there.
card_at() {
    local sig
    sig=$(convert "$1" -crop "61x86+$(($2 + 5))+$(($3 + 5))" +repage -alpha off -format '%#' info:)
    echo "${CARD_BY_SIGNATURE[$sig]:-0}"
}
# table_cards <png>: the codes of the five cards on the table.
table_cards() {
    local i crops=() sig codes=()
    for i in 0 1 2 3 4; do
        crops+=(\( -clone 0 -crop "61x86+$((PANEL_X + CARD_LEFTS[i] + 5))+$((PANEL_Y + CARD_TOP + 5))" +repage \))
    done
    while read -r sig; do
        codes+=("${CARD_BY_SIGNATURE[$sig]:-0}")
    done < <(convert "$1" -alpha off "${crops[@]}" -delete 0 -format '%#\n' info:)
    echo "${codes[@]}"
}

# category_of <five codes>: the hand's category 0..9 by the rules of the game: the
# ace is always high (no run wraps), every suited run of five is a straight flush.
category_of() {
    local -a count=() ranks=()
    local c r flush=1 suit=$((($1 - 1) / 13)) pairs=0 trips=0 quads=0 pair_rank=0
    for c in "$@"; do
        r=$(((c - 1) % 13 + 1))
        ((r == 1)) && r=14
        ranks+=("$r")
        count[r]=$((${count[r]:-0} + 1))
        (((c - 1) / 13 == suit)) || flush=0
    done
    for r in $(seq 2 14); do
        case ${count[r]:-0} in
        2) pairs=$((pairs + 1)) pair_rank=$r ;;
        3) trips=$((trips + 1)) ;;
        4) quads=$((quads + 1)) ;;
        esac
    done
    local sorted straight=1 i
    read -r -a sorted < <(printf '%s\n' "${ranks[@]}" | sort -n | tr '\n' ' ')
    for i in 1 2 3 4; do ((sorted[i] == sorted[i - 1] + 1)) || straight=0; done
    if ((flush && straight && sorted[0] == 10)); then echo 9
    elif ((flush && straight)); then echo 8
    elif ((quads == 1)); then echo 7
    elif ((pairs == 1 && trips == 1)); then echo 6
    elif ((flush)); then echo 5
    elif ((straight)); then echo 4
    elif ((trips == 1)); then echo 3
    elif ((pairs == 2)); then echo 2
    elif ((pairs == 1 && pair_rank >= 11)); then echo 1
    else echo 0
    fi
}

# payout <category> <bet>
payout() {
    if (($1 == 9)); then echo 1000000; else echo $((PAY_MULTIPLE[$1] * $2)); fi
}

# lit_rows <png> [names-only]: the pay-table categories shown in red. A row counts when
# its name (and, unless names-only, its amount) is drawn in red. The amounts are left
# out while a message box covers them. The names (from left 10) and the amounts (from
# left 218) are cut into one tile each per row, 24 pixels high, top row first.
lit_rows() {
    local -a counts
    read -r -a counts < <(convert "$1" -crop "416x216+$((PANEL_X + PAY_X + 10))+$((PANEL_Y + PAY_Y + 32))" +repage \
        -fx 'r > 0.7 && g < 0.3 && b < 0.3' -crop 208x24 +repage -format '%[fx:round(mean*w*h)] ' info:) || true # no line end
    ((${#counts[@]} == 18)) || fail "could not read the pay table"
    local row name amount rows=()
    for row in $(seq 1 9); do
        name=${counts[2 * (9 - row)]} amount=${counts[2 * (9 - row) + 1]}
        ((name > 20)) || continue
        if [[ ${2:-} != names-only ]]; then
            ((amount > 10)) || fail "row $row: the name is red but the amount is not"
        fi
        rows+=("$row")
    done
    echo "${rows[@]}"
}

# The table is ready when all five slots show the same card back.
backs_shown() {
    local png=$WORK/backs.ppm codes
    shot "$png"
    codes=$(table_cards "$png")
    [[ $codes == "54 54 54 54 54" || $codes == "53 53 53 53 53" ]]
}

# Confirms the first (only) entry of the chooser and waits for the table's card backs.
choose_first_player() {
    local players
    players=$(wait_window '^Players$')
    click_in "$players" 60 16  # the first entry
    click_in "$players" 45 260 # OK
    wait_no_window '^Players$'
    wait_until backs_shown || fail "the table does not show five card backs"
}

# chooser_at <percent>: the chooser shows, whole on the screen and at that zoom (249
# pixels wide at 100 %); its id is left in CHOOSER.
chooser_at() {
    local id want=$((249 * $1 / 100))
    id=$(wait_window '^Players$')
    geometry "$id"
    ((WX >= 0 && WY >= 0 && WX + WW <= SCREEN_W * SCALE && WY + WH <= SCREEN_H * SCALE)) ||
        fail "the chooser is at $WX,$WY ${WW}x$WH, not whole on the screen"
    ((WW >= want - 1 && WW <= want + 1)) || fail "the chooser is $WW pixels wide, not $want"
    CHOOSER=$id
}

# start_at_table: the game started and its only player chosen; the table shows.
start_at_table() {
    start_game
    choose_first_player
}

# Confirmation boxes ("Confirm", Yes and No). The terminate question and the double-up
# question differ only in their text; the scenario measures the terminate box once
# (calibrate_terminate_box) and tells them apart by width.
TERMINATE_WIDTH=""
calibrate_terminate_box() {
    local id
    click_panel "$EXIT_X" "$EXIT_Y"
    id=$(wait_window '^Confirm$')
    geometry "$id"
    TERMINATE_WIDTH=$WW
    key Escape
    wait_no_window '^Confirm$'
    note "the terminate question is $TERMINATE_WIDTH pixels wide"
}
is_terminate_box() {
    geometry "$1"
    [[ $WW == "$TERMINATE_WIDTH" ]]
}

# After a Deal click, Exit is clicked until a confirmation box shows. A close asked
# while cards are turning is held back until the turning has ended, so the terminate
# question marks the end of the Deal click; a win asks the double-up question first.
# A click with no box after a long watch is taken as lost and repeated; the watch is long
# so that a slow deal never gets a second close request that would ask again after the
# first box was answered. Prints the id of the first box.
exit_until_confirm() {
    local deadline=$(($(date +%s) + DEADLINE))
    while (($(date +%s) < deadline)); do
        click_panel "$EXIT_X" "$EXIT_Y"
        if watch_for 5 has_window '^Confirm$'; then
            windows_named '^Confirm$' | tail -n1
            return
        fi
    done
    fail "no confirmation box after clicking Exit for $DEADLINE s"
}

# settle_hand <answer to a double-up question: No|Yes-callback>: handles the boxes that
# follow a Deal click (see exit_until_confirm) and leaves the table with no box open.
# Sets ASKED_DOUBLE=1 when the double-up question came and LIT_WHEN_ASKED to the rows lit
# (by name) at that moment.
settle_hand() {
    local on_double=$1 id png=$WORK/settle.ppm
    ASKED_DOUBLE=0
    LIT_WHEN_ASKED=""
    id=$(exit_until_confirm)
    while true; do
        if is_terminate_box "$id"; then
            key Escape
            wait_until window_gone "$id" || fail "the terminate question did not close"
            # A box opened beneath it (a second close request) is answered the same way.
            id=$(windows_named '^Confirm$' | tail -n1)
            [[ -z $id ]] && return 0
            continue
        fi
        ((ASKED_DOUBLE == 0)) || fail "the double-up question came twice for one hand"
        ASKED_DOUBLE=1
        shot "$png"
        LIT_WHEN_ASKED=$(lit_rows "$png" names-only)
        "$on_double" "$id"
        wait_until window_gone "$id" || fail "the double-up question did not close"
        # The held-back close asks next, once the hand has been paid.
        id=$(wait_window '^Confirm$')
    done
}
decline_double() { key Escape; }

# play_declined_hand: deal and draw with nothing held, any win kept (the double-up
# declined); the table's picture is left in $WORK/drawn.ppm, its cards in the array
# `drawn` and their category in `category`.
play_declined_hand() {
    click_panel "$DEAL_X" "$DEAL_Y"
    settle_hand decline_double
    click_panel "$DEAL_X" "$DEAL_Y"
    settle_hand decline_double
    shot "$WORK/drawn.ppm"
    read -r -a drawn <<<"$(table_cards "$WORK/drawn.ppm")"
    category=$(category_of "${drawn[@]}")
}

# confirm_exit: Exit, answer Yes, wait for the program to end.
confirm_exit() {
    local id
    click_panel "$EXIT_X" "$EXIT_Y"
    id=$(wait_window '^Confirm$')
    is_terminate_box "$id" || fail "Exit did not ask the terminate question"
    key Return
    wait_game_exit
    ((GAME_STATUS == 0)) || fail "the game ended with status $GAME_STATUS"
}

# write_profile <name> <cash> <loans>: a profile file in the program folder.
write_profile() {
    # shellcheck disable=SC2059 # the format is the file's layout
    printf "$PROFILE_FORMAT" "$@" >"$PLAY_DIR/$1.qnt"
}

# expect_file_bytes <path> <printf format> [arguments...]: the file holds exactly those bytes.
expect_file_bytes() {
    local path=$1 got want
    shift
    [[ -f $path ]] || fail "$(basename "$path") is missing"
    got=$(od -An -c "$path" | tr -s ' \n' ' ')
    # shellcheck disable=SC2059 # the format is the expected text
    want=$(printf "$@" | od -An -c | tr -s ' \n' ' ')
    [[ $got == "$want" ]] || fail "$(basename "$path") holds:$got; expected:$want"
}
