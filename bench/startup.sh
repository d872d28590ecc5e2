#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Start-up of the game against a bare Qt Widgets window, both timed from exec to their
# first window mapped on a virtual X display, alternating, medians printed.
# The game runs from a copy of its program folder with the splash and the music off, so
# its first window is the player chooser (the table follows the chooser).
#   bench/startup.sh BUILD_FOLDER [RUNS]
set -e
BUILD=$(cd "$1" && pwd)
RUNS=${2:-15}
WORK=$(mktemp -d)
trap 'kill $XVFB 2> /dev/null || true; rm -rf "$WORK"' EXIT
cp -r "$BUILD/game" "$WORK/game"
rm -f "$WORK"/game/*.qn? "$WORK"/game/*.lck "$WORK"/game/Quintrel.prefs
printf '[Music]\r\nFalse\r\n%s\r\n[Sound]\r\nTrue\r\n[Splash]\r\nFalse\r\n[AltCards]\r\nFalse\r\n' \
    "$WORK/game/mivel.mid" > "$WORK/game/Quintrel.ini"
DISPLAY_NUMBER=$((90 + $$ % 100))
Xvfb ":$DISPLAY_NUMBER" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
XVFB=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do
    [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break
    sleep 0.2
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
export XDG_RUNTIME_DIR="$WORK"
DISPLAY=":$DISPLAY_NUMBER" SDL_AUDIODRIVER=dummy "$BUILD/bench/bench_startup" "$RUNS" \
    "$WORK" "$BUILD/bench/minimal_window" "$WORK/game" "$WORK/game/quintrel"
