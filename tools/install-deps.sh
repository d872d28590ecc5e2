#!/bin/sh
# Installs the Debian packages the game needs to build, run and test.
# Quiet when everything is already there.
set -e
# libqt6opengl6-dev: the charts' CMake package needs it, though qt6-charts-dev does not pull it in.
PKGS="cmake make g++ clang libclang-rt-14-dev pkg-config qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev \
libsdl2-mixer-dev libsdl2-dev timgm6mb-soundfont fonts-liberation \
xvfb xdotool imagemagick x11-utils xauth libgl-dev"
missing=""
for p in $PKGS; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $missing
