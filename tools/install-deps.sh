#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages the game needs, in two groups:
#   tools/install-deps.sh run    what building and playing need (the default)
#   tools/install-deps.sh test   the same, plus the test and packaging tools
# Only missing packages are installed; quiet when everything is already there.
set -e
# libqt6opengl6-dev: the charts' CMake package needs it, though qt6-charts-dev does not pull it in.
RUN="cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev \
libsdl2-mixer-dev libsdl2-dev libfluidsynth-dev libfontconfig-dev timgm6mb-soundfont fonts-liberation libgl-dev libx11-dev"
TEST="clang clang-format xvfb xdotool imagemagick x11-utils xauth \
desktop-file-utils appstream dpkg-dev file man-db reuse lintian"
case "${1:-run}" in
run) PKGS="$RUN" ;;
test) PKGS="$RUN $TEST" ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
updated=""
# install_missing PACKAGES...: installs those of them that are missing.
install_missing() {
    missing=""
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    [ -n "$updated" ] || $SUDO apt-get update -qq
    updated=1
    $SUDO apt-get install -y -qq --no-install-recommends $missing
}
install_missing $PKGS
# The sanitizers' runtime for the clang that is installed, whichever version it is.
if [ "${1:-run}" = test ]; then
    install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
fi
