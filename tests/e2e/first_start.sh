#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The first start in an empty program folder: the default settings file, the splash,
# a new player made in the chooser, the table, Options and About, one hand dealt and
# drawn, and the profile written at Exit. Leaves table.png, chooser.png, options.png
# and about.png in the output folder.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools
start_display
load_card_signatures
fresh_folder

# --- the splash, over the table, for about two seconds ---------------------------------
start_map_log
start_game
splash=$(wait_window '^About Quintrel$')
note "splash after $(elapsed "$GAME_STARTED") s"
expect_file_bytes "$PLAY_DIR/Quintrel.ini" "$DEFAULT_SETTINGS_FORMAT" "$PLAY_DIR"
geometry "$splash"
[[ "$WW x $WH at $WX,$WY" == "450 x 270 at 287,249" ]] || fail "splash is $WW x $WH at $WX,$WY"
has_window '^Players$' && fail "the chooser is up while the splash shows"
wait_no_window '^About Quintrel$'
wait_until bash -c "grep -q UnmapNotify '$WORK/xev.log'" || fail "the splash's unmapping was not logged"
splash_time=$(time_on_screen "$splash")
note "splash shown for $splash_time s"
awk -v t="$splash_time" 'BEGIN { exit !(t >= 1.5 && t <= 3.5) }' || fail "splash shown for $splash_time s"

# --- the chooser: New, a name, then select it and confirm -----------------------------
players=$(wait_window '^Players$')
geometry "$players"
[[ "$WW x $WH at $WX,$WY" == "249 x 282 at 387,243" ]] || fail "chooser is $WW x $WH at $WX,$WY"
px=$WX py=$WY
click_in "$players" $((88 + 37)) $((248 + 12)) # New
wait_window '^Your name is\.\.\.$' >/dev/null
xdotool type --delay 20 'Ann'
key Return
wait_until test -f "$PLAY_DIR/Ann.qnt" || fail "New did not write Ann.qnt"
expect_file_bytes "$PLAY_DIR/Ann.qnt" "$PROFILE_FORMAT" Ann 5000 0
wait_no_window '^Your name is\.\.\.$'
# The list shows the new file in its first row (dark text on white).
listed() {
    shot "$WORK/chooser.ppm"
    (($(convert "$WORK/chooser.ppm" -crop "200x16+$((px + 10))+$((py + 9))" +repage \
        -fx 'r < 0.4' -format '%[fx:round(mean*w*h)]' info:) > 20))
}
wait_until listed || fail "the chooser does not list the new player"
[[ $(pixel "$WORK/chooser.ppm" $((px + 3)) $((py + 120))) == "#000000" ]] || fail "the chooser is not black"
[[ $(pixel "$WORK/chooser.ppm" $((px + 120)) $((py + 150))) == "#ffffff" ]] || fail "the list is not white"
keep chooser "$WORK/chooser.ppm" -crop "249x282+$px+$py" +repage
click_in "$players" 60 16    # the entry "Ann.qnt"
click_in "$players" 45 260   # OK
wait_no_window '^Players$'

# --- the table ------------------------------------------------------------------------
wait_until backs_shown || fail "the table does not show five card backs"
# The music (on at a first start) and the cues play through the module beside the game.
grep -q "/libquintrel_audio.so" "/proc/$GAME_PID/maps" || fail "the game did not load its audio module"
table=$WORK/table.ppm
shot "$table"
[[ $(table_cards "$table") == "54 54 54 54 54" ]] || fail "the backs are not the alternative back: $(table_cards "$table")"
for at in "5 5" "1018 762" "$((PANEL_X - 1)) $((PANEL_Y - 1))" "$((PANEL_X + 640)) $((PANEL_Y + 480))" "100 400"; do
    read -r x y <<<"$at"
    [[ $(pixel "$table" "$x" "$y") == "#000000" ]] || fail "not black around the table at $at"
done
[[ $(pixel "$table" "$PANEL_X" "$PANEL_Y") != "#000000" ]] || fail "no panel bevel at $PANEL_X,$PANEL_Y"
[[ $(pixel "$table" $((PANEL_X + 12)) $((PANEL_Y + 12))) == "#008000" ]] || fail "the panel is not green"
[[ -z $(lit_rows "$table") ]] || fail "a pay-table row is lit before any hand"
keep table "$table"

# --- About: the oval window over the table; outside the ellipse the table shows -------
# Opened by its key, Alt+A, before anything on the table was clicked: the keyboard
# and the buttons' shortcuts reach the table as soon as the chooser has closed.
key alt+a
about=$(wait_window '^About Quintrel$')
geometry "$about"
ax=$WX ay=$WY
shot "$WORK/about.ppm"
for corner in "$((ax + 1)) $((ay + 1))" "$((ax + 448)) $((ay + 1))" "$((ax + 1)) $((ay + 268))" "$((ax + 448)) $((ay + 268))"; do
    read -r x y <<<"$corner"
    [[ $(pixel "$WORK/about.ppm" "$x" "$y") == "$(pixel "$table" "$x" "$y")" ]] ||
        fail "the About window covers its corner at $corner"
done
for inside in "$((ax + 225)) $((ay + 3))" "$((ax + 3)) $((ay + 135))" "$((ax + 446)) $((ay + 135))"; do
    read -r x y <<<"$inside"
    [[ $(pixel "$WORK/about.ppm" "$x" "$y") == "#000000" ]] || fail "the About window is not black at $inside"
done
# Saved with the outside of the oval transparent, as the window is shaped.
keep about "$WORK/about.ppm" -crop "450x270+$ax+$ay" +repage \
    \( -size 450x270 xc:black -fill white -draw "ellipse 224.5,134.5 225.5,135.5 0,360" \) \
    -alpha off -compose CopyOpacity -composite
click_in "$about" $((64 + 90)) $((40 + 97)) # the picture closes it
wait_no_window '^About Quintrel$'

# --- Options, then Cancel: the settings file stays as it was ---------------------------
click_panel "$OPTIONS_X" "$OPTIONS_Y"
options=$(wait_window '^Options$')
geometry "$options"
[[ "$WW x $WH at $WX,$WY" == "349 x 135 at 337,316" ]] || fail "Options is $WW x $WH at $WX,$WY"
ox=$WX oy=$WY
shot "$WORK/options.ppm"
[[ $(pixel "$WORK/options.ppm" $((ox + 3)) $((oy + 50))) == "#000000" ]] || fail "Options is not black"
for box in "8 16" "8 64" "120 64" "232 64"; do
    read -r bx by <<<"$box"
    (($(convert "$WORK/options.ppm" -crop "97x17+$((ox + bx))+$((oy + by))" +repage \
        -fx 'r > 0.9 && g > 0.9 && b > 0.9' -format '%[fx:round(mean*w*h)]' info:) > 15)) ||
        fail "no white check box text at $box"
done
keep options "$WORK/options.ppm" -crop "349x135+$ox+$oy" +repage
click_in "$options" $((248 + 44)) $((96 + 12)) # Cancel
wait_no_window '^Options$'
expect_file_bytes "$PLAY_DIR/Quintrel.ini" "$DEFAULT_SETTINGS_FORMAT" "$PLAY_DIR"

# --- one hand: deal, hold the first card (by key), draw ------------------------------
calibrate_terminate_box
click_panel "$DEAL_X" "$DEAL_Y"
settle_hand decline_double
((ASKED_DOUBLE == 0)) || fail "the deal asked the double-up question"
shot "$WORK/dealt.ppm"
read -r -a dealt <<<"$(table_cards "$WORK/dealt.ppm")"
note "dealt ${dealt[*]}"
[[ $(printf '%s\n' "${dealt[@]}" | sort -u | grep -c '^\([1-9]\|[1-4][0-9]\|5[0-2]\)$') == 5 ]] ||
    fail "the deal does not show five different faces: ${dealt[*]}"
[[ -z $(lit_rows "$WORK/dealt.ppm") ]] || fail "a row is lit after the deal"

held_mark() {
    shot "$WORK/held.ppm"
    (($(red_pixels "$WORK/held.ppm" $((PANEL_X + 58)) $((PANEL_Y + 288)) 40 17) > 20))
}
# The number keys hold cards as clicks do: 1 holds the first.
key 1
wait_until held_mark || fail "no red Held mark above the first card after the key 1"

click_panel "$DEAL_X" "$DEAL_Y"
settle_hand decline_double
shot "$WORK/drawn.ppm"
read -r -a drawn <<<"$(table_cards "$WORK/drawn.ppm")"
note "drawn ${drawn[*]}"
((drawn[0] == dealt[0])) || fail "the held card was replaced: ${dealt[0]} became ${drawn[0]}"
category=$(category_of "${drawn[@]}")
lit=$(lit_rows "$WORK/drawn.ppm")
expected_lit=""
((category > 0)) && expected_lit=$category
[[ $lit == "$expected_lit" ]] || fail "the cards ${drawn[*]} make category $category, the lit row is '$lit'"
if ((category > 0)); then
    ((ASKED_DOUBLE == 1)) || fail "a win without the double-up question"
    [[ $LIT_WHEN_ASKED == "$category" ]] || fail "row '$LIT_WHEN_ASKED' was lit when the question came"
else
    ((ASKED_DOUBLE == 0)) || fail "the double-up question after a hand that pays nothing"
fi
cash=$((5000 - 250 + $(payout "$category" 250)))
note "category $category, cash $cash"

# --- Exit: Yes writes the profile -----------------------------------------------------
confirm_exit
expect_file_bytes "$PLAY_DIR/Ann.qnt" "$PROFILE_FORMAT" Ann "$cash" 0
expect_file_bytes "$PLAY_DIR/Quintrel.ini" "$DEFAULT_SETTINGS_FORMAT" "$PLAY_DIR"
note "passed"
