#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# spdx_headers.sh <tools/spdx-headers.sh>
# The header script on a small tree of each kind of file it meets: the header lands in
# the file's own comment style, after any line that has to stay first; a file that has
# a header, a data file and a link are left alone; the mode stays; a second run changes
# nothing; --check lists what lacks a header and says so in its status.
set -u
script=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# REUSE-IgnoreStart
tag="SPDX-License""-Identifier:"

# file | content | the first three lines expected after the run (\n between them)
cases=(
    "a.cpp|int a;|// SPDX-FileCopyrightText: 2026 The Quintrel developers\n// $tag GPL-3.0-or-later\n"
    "run|#!/bin/sh\necho|#!/bin/sh\n# SPDX-FileCopyrightText: 2026 The Quintrel developers\n# $tag GPL-3.0-or-later"
    "CMakeLists.txt|project(x)|# SPDX-FileCopyrightText: 2026 The Quintrel developers\n# $tag GPL-3.0-or-later\n"
    "page.html|<!DOCTYPE html>\n<html>|<!DOCTYPE html>\n<!--\nSPDX-FileCopyrightText: 2026 The Quintrel developers"
    "x.metainfo.xml|<?xml version=\"1.0\"?>\n<component/>|<?xml version=\"1.0\"?>\n<!--\nSPDX-FileCopyrightText: 2026 The Quintrel developers"
    "game.6|'\\\\\" t\n.TH X 6|'\\\\\" t\n.\\\\\" SPDX-FileCopyrightText: 2026 The Quintrel developers\n.\\\\\" $tag GPL-3.0-or-later"
    "tool.1|.TH T 1|.\\\\\" SPDX-FileCopyrightText: 2026 The Quintrel developers\n.\\\\\" $tag GPL-3.0-or-later\n.TH T 1"
    "has.h|// $tag MIT\nint h;|// $tag MIT\nint h;"
    "data.ini|[Music]|[Music]"
)
# REUSE-IgnoreEnd
for c in "${cases[@]}"; do
    IFS='|' read -r name content _ <<< "$c"
    printf '%b\n' "$content" > "$name"
done
chmod 750 run
ln -s a.cpp link.cpp
files=(a.cpp run CMakeLists.txt page.html x.metainfo.xml game.6 tool.1 has.h data.ini link.cpp)

listed=$(bash "$script" --check "${files[@]}")
[ $? = 1 ] || fail "--check does not fail while headers are missing"
[ "$(echo "$listed" | sort | tr '\n' ' ')" = "CMakeLists.txt a.cpp game.6 page.html run tool.1 x.metainfo.xml " ] ||
    fail "--check lists: $listed"
[ "$(head -n1 a.cpp)" = "int a;" ] || fail "--check changed a file"

bash "$script" "${files[@]}" > /dev/null || fail "the script failed"
for c in "${cases[@]}"; do
    IFS='|' read -r name _ expected <<< "$c"
    want=$(printf '%b' "$expected")
    got=$(head -n "$(printf '%s\n' "$want" | wc -l)" "$name")
    [ "$got" = "$want" ] || fail "$name starts with:
$got
instead of:
$want"
done
grep -q "$tag CC0-1.0" x.metainfo.xml || fail "the AppStream description is not under CC0-1.0"
[ "$(tail -n1 run)" = echo ] && [ "$(tail -n1 page.html)" = "<html>" ] || fail "the files' text after the header changed"
[ "$(stat -c %a run)" = 750 ] || fail "run lost its mode: $(stat -c %a run)"
[ -L link.cpp ] || fail "the link was replaced"

snapshot() { for f in "${files[@]}"; do sha256sum "$f"; done; }
before=$(snapshot)
bash "$script" "${files[@]}" > /dev/null || fail "the second run failed"
[ "$(snapshot)" = "$before" ] || fail "a second run changed the files"
bash "$script" --check "${files[@]}" > /dev/null || fail "--check fails once every file has its header"

[ $failures = 0 ] || exit 1
echo "header script checked on ${#files[@]} files"
