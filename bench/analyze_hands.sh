#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# quintrel-analyze answering many hands in one run: the processor time of a run with no
# hands (the tables and, for --json, the chart) is taken from a run with HANDS hands, and
# what is left gives the hands answered per second, as text and as JSON.
#   bench/analyze_hands.sh BUILD_FOLDER [HANDS]
set -euo pipefail
BUILD=$(cd "${1:?build folder}" && pwd)
HANDS=${2:-100000}
ANALYZE="$BUILD/game/quintrel-analyze"
input=$(mktemp)
trap 'rm -f "$input"' EXIT
# Deterministic hands: five distinct cards from a small linear generator.
awk -v n="$HANDS" 'BEGIN {
    split("2 3 4 5 6 7 8 9 T J Q K A", r, " "); split("c d h s", s, " ");
    x = 12345;
    for (h = 0; h < n; ++h) {
        delete used; line = "";
        for (k = 0; k < 5; ) {
            x = (x * 1103515245 + 12345) % 2147483648;
            c = int(x / 65536) % 52;
            if (c in used) continue;
            used[c] = 1; line = line (k ? " " : "") r[c % 13 + 1] s[int(c / 13) + 1]; ++k;
        }
        print line;
    }
}' > "$input"

# Processor time (user + system) of one run, in seconds.
cpu() {
    local out
    out=$( { /usr/bin/time -f '%U %S' "$@" > /dev/null; } 2>&1 | tail -1)
    awk -v t="$out" 'BEGIN { split(t, a, " "); printf "%.3f", a[1] + a[2] }'
}

for mode in text json; do
    flag=()
    [[ $mode == json ]] && flag=(--json)
    base=$(cpu "$ANALYZE" hand "${flag[@]}" - < /dev/null)
    full=$(cpu "$ANALYZE" hand "${flag[@]}" - < "$input")
    awk -v m="$mode" -v b="$base" -v f="$full" -v n="$HANDS" 'BEGIN {
        printf "quintrel-analyze hand - (%s): %d hands in %.2f s after %.2f s of set-up: %.0f hands/s\n",
               m, n, f - b, b, n / (f - b) }'
done
