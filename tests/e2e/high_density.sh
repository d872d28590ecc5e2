#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A high-density screen: the game under a display scale of 2 on a 2048 x 1536 screen.
# The table is twice the size, and a card dealt is the deck's picture drawn at twice the
# resolution, pixel for pixel, not the ordinary picture stretched. Leaves table@2x.png
# (the table, cut from the screen) in the output folder.
SCALE=2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
prepare_game Ann False True False True # no music, sound, no splash, alternative back

# Screen pixels of a point of the panel.
sx() { echo $((SCALE * (PANEL_X + $1))); }
sy() { echo $((SCALE * (PANEL_Y + $1))); }
readonly CARD_W=$((71 * SCALE)) CARD_H=$((96 * SCALE)) INSET=$((5 * SCALE))

# The deck's 2x pictures, recognised by their inside (the corners are transparent).
declare -A CARD2X=()
files=()
for code in $(seq 1 54); do files+=("$CARDS_DIR/CARD_$code@2x.png"); done
while read -r name sig; do
    name=${name#CARD_}
    CARD2X[$sig]=${name%@2x}
done < <(convert "${files[@]}" -alpha off -crop "$((CARD_W - 2 * INSET))x$((CARD_H - 2 * INSET))+$INSET+$INSET" +repage \
    -format '%t %#\n' info:)
((${#CARD2X[@]} == 54)) || fail "the 54 2x pictures in $CARDS_DIR are not all different"
# cards2x <png>: the codes of the five cards on the table, 0 where no 2x picture is.
cards2x() {
    local i crops=() sig codes=()
    for i in 0 1 2 3 4; do
        crops+=(\( -clone 0 -crop "$((CARD_W - 2 * INSET))x$((CARD_H - 2 * INSET))+$(($(sx "${CARD_LEFTS[i]}") + INSET))+$(($(sy "$CARD_TOP") + INSET))" +repage \))
    done
    while read -r sig; do codes+=("${CARD2X[$sig]:-0}"); done < <(convert "$1" -alpha off "${crops[@]}" -delete 0 -format '%#\n' info:)
    echo "${codes[@]}"
}
faces_dealt() {
    shot "$WORK/table.ppm"
    local codes
    read -r -a codes < <(cards2x "$WORK/table.ppm")
    for c in "${codes[@]}"; do ((c >= 1 && c <= 52)) || return 1; done
}
backs2x() {
    shot "$WORK/table.ppm"
    [[ $(cards2x "$WORK/table.ppm") == "54 54 54 54 54" ]]
}

export QT_SCALE_FACTOR=2
start_game
players=$(wait_window '^Players$')
geometry "$players"
((WW > 400)) || fail "the chooser is $WW pixels wide: not drawn at scale 2"
click_at $((WX + SCALE * 60)) $((WY + SCALE * 16))  # the entry
click_at $((WX + SCALE * 45)) $((WY + SCALE * 260)) # OK
wait_no_window '^Players$'
wait_until backs2x || fail "the table does not show five 2x card backs: $(cards2x "$WORK/table.ppm")"

click_at "$(sx "$DEAL_X")" "$(sy "$DEAL_Y")"
wait_until faces_dealt || fail "no five 2x card faces after the deal: $(cards2x "$WORK/table.ppm")"
read -r -a dealt < <(cards2x "$WORK/table.ppm")
note "dealt ${dealt[*]}"

# The whole first card: the 2x picture laid on the felt beside the card gives every
# pixel the screen shows there, exactly where the picture is opaque and within the
# rounding of blending (1 %) at its anti-aliased round corners; the ordinary picture
# stretched twice does not.
x=$(sx "${CARD_LEFTS[0]}") y=$(sy "$CARD_TOP")
felt=$(pixel "$WORK/table.ppm" $((x - 2)) $((y + CARD_H / 2)))
[[ $felt == "#008000" ]] || fail "the felt beside the first card is $felt"
convert "$WORK/table.ppm" -crop "${CARD_W}x${CARD_H}+$x+$y" +repage "$WORK/card.png"
differ() { compare -metric AE -fuzz "$2" "$WORK/card.png" "$1" null: 2>&1 || true; }
convert -size "${CARD_W}x${CARD_H}" "xc:$felt" "$CARDS_DIR/CARD_${dealt[0]}@2x.png" -composite -depth 8 "$WORK/sharp.png"
convert -size "${CARD_W}x${CARD_H}" "xc:$felt" \( "$CARDS_DIR/CARD_${dealt[0]}.png" -filter point -resize 200% \) \
    -composite -depth 8 "$WORK/stretched.png"
# The picture is opaque inside its corner radius.
inner="$((CARD_W - 2 * INSET))x$((CARD_H - 2 * INSET))+$INSET+$INSET"
opaque=$(convert "$CARDS_DIR/CARD_${dealt[0]}@2x.png" -crop "$inner" +repage -alpha extract -format '%[fx:minima]' info:)
[[ $opaque == 1 ]] || fail "the 2x picture is not opaque inside its corners"
exact=$(compare -metric AE "$WORK/card.png" "$WORK/sharp.png" null: 2>&1 || true)
inside=$(convert "$WORK/card.png" "$WORK/sharp.png" -crop "$inner" +repage miff:- | compare -metric AE - null: 2>&1 || true)
sharp=$(differ "$WORK/sharp.png" 1%) stretched=$(differ "$WORK/stretched.png" 1%)
note "card ${dealt[0]} against its 2x picture: $inside pixels differ inside the corners, $exact in all (rounding at" \
    "the corners), $sharp beyond 1 %; against the stretched picture: $stretched beyond 1 %"
[[ $inside == 0 && $sharp == 0 ]] || {
    cp "$WORK/card.png" "$WORK/sharp.png" "$OUT_DIR/"
    fail "the card on screen is not the 2x picture: $inside pixels differ inside, $sharp beyond 1 %"
}
((stretched > 0)) || fail "the stretched picture cannot be told from the 2x one"

keep 'table@2x' "$WORK/table.ppm" -crop "$((640 * SCALE))x$((480 * SCALE))+$(sx 0)+$(sy 0)" +repage

click_at "$(sx "$EXIT_X")" "$(sy "$EXIT_Y")"
wait_window '^Confirm$' >/dev/null
key Return
wait_game_exit
((GAME_STATUS == 0)) || fail "the game ended with status $GAME_STATUS"
note "scale 2: the table and its cards drawn from the 2x pictures"
