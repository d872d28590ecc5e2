#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# installed_files.sh <build folder> <program folder below the prefix>
# Installs the build into a scratch folder with the prefix /usr and checks what landed
# there as the desktop will see it. Skipped (77) where a validator is missing, except
# under CI, where that fails.
set -u
build=$1
progdir=$2
source "$(dirname "$0")/../support/skip.sh"
for tool in desktop-file-validate appstreamcli man; do
    command -v $tool > /dev/null || skip_test "$tool is not installed (tools/install-deps.sh test installs it)"
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! DESTDIR=$root cmake --install "$build" --prefix /usr > "$root.log" 2>&1; then
    cat "$root.log"
    rm -f "$root.log"
    echo "FAIL: cmake --install"
    exit 1
fi
rm -f "$root.log"
usr=$root/usr

# The program folder, and the commands in /usr/games, the first leading into it.
for f in quintrel libquintrel_audio.so Quintimg.dll quintrel.html mivel.mid; do
    [ -s "$usr/$progdir/$f" ] || fail "$f is missing from /usr/$progdir"
done
[ -x "$usr/$progdir/quintrel" ] || fail "the game is not executable"
link=$(readlink "$usr/games/quintrel")
case "$link" in
/*) fail "games/quintrel points to an absolute path ($link): it breaks when the tree moves" ;;
esac
[ "$(cd "$usr/games" && realpath -e "$link" 2> /dev/null)" = "$(realpath "$usr/$progdir/quintrel")" ] ||
    fail "games/quintrel does not lead to the game (it points to '$link')"
[ -x "$usr/games/quintrel-analyze" ] || fail "quintrel-analyze is not in /usr/games"
# Nothing lands in bin/: Debian keeps games' commands in games/ alone.
[ ! -e "$usr/bin" ] || fail "/usr/bin holds: $(ls "$usr/bin")"

# The menu entry: valid, naming an icon that is installed and a command that is.
desktop=$(ls "$usr"/share/applications/*.desktop 2> /dev/null)
[ "$(echo "$desktop" | grep -c .)" = 1 ] || fail "expected one menu entry, found: $desktop"
for d in $desktop; do
    out=$(desktop-file-validate "$d" 2>&1) || fail "desktop-file-validate failed"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    icon=$(sed -n 's/^Icon=//p' "$d")
    ls "$usr"/share/icons/hicolor/*/apps/"$icon".png > /dev/null 2>&1 || fail "icon '$icon' is not installed"
    exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$d")
    [ -e "$usr/games/$exec" ] || fail "Exec=$exec is not installed in /usr/games"
done

# The metainfo file: valid without the network, named by its id, launching the menu
# entry above.
metainfo=$(ls "$usr"/share/metainfo/*.metainfo.xml 2> /dev/null)
[ "$(echo "$metainfo" | grep -c .)" = 1 ] || fail "expected one metainfo file, found: $metainfo"
for m in $metainfo; do
    appstreamcli validate --no-net "$m" || fail "appstreamcli validate"
    id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$m")
    [ "$(basename "$m")" = "$id.metainfo.xml" ] || fail "metainfo file name does not match its id '$id'"
    launch=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$m")
    [ -f "$usr/share/applications/$launch" ] || fail "launchable '$launch' is not installed"
done

# The documentation a Debian package carries.
for f in copyright changelog.gz; do
    [ -s "$usr/share/doc/quintrel/$f" ] || fail "/usr/share/doc/quintrel/$f is missing"
done

# The manual pages render without a warning; each command has one, in the games' section.
pages=$(ls "$usr"/share/man/man*/*.gz 2> /dev/null)
for command in "$usr"/games/*; do
    name=$(basename "$command")
    [ -e "$usr/share/man/man6/$name.6.gz" ] || fail "$name has no manual page in section 6"
done
for p in $pages; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$p" 2>&1 > /dev/null)
    [ -z "$warnings" ] || fail "man $p: $warnings"
done

[ $failures = 0 ] || exit 1
echo "installed tree checked: $(cd "$root" && find . -type f -o -type l | wc -l) files"
