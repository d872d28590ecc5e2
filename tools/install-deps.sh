#!/bin/sh
# Installs the Debian packages the game needs, in two groups:
#   tools/install-deps.sh run    what building and playing need (the default)
#   tools/install-deps.sh test   the same, plus the test and packaging tools
# Only missing packages are installed; quiet when everything is already there.
set -e
# libqt6opengl6-dev: the charts' CMake package needs it, though qt6-charts-dev does not pull it in.
RUN="cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev \
libsdl2-mixer-dev libsdl2-dev libfluidsynth-dev libfontconfig-dev timgm6mb-soundfont fonts-liberation libgl-dev libx11-dev"
TEST="clang clang-format libclang-rt-14-dev xvfb xdotool imagemagick x11-utils xauth \
desktop-file-utils appstream dpkg-dev file man-db reuse lintian"
case "${1:-run}" in
run) PKGS="$RUN" ;;
test) PKGS="$RUN $TEST" ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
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
