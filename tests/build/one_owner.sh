#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every command that runs an asset generator or rcc runs in one target, or in targets
# that are built one after the other. Under Makefiles a custom command reached from
# several independent targets runs once per target, side by side, and the runs
# overwrite each other's files while the others read them.
# Usage: one_owner.sh BUILD_DIR
set -euo pipefail
build=$1
makefile2=$build/CMakeFiles/Makefile2
if [ ! -f "$makefile2" ]; then
    echo "not a Makefile build, nothing to check"
    exit 77
fi
generators='quintrel_soundgen|quintrel_art|quintrel_deck|quintrel_tunegen|/rcc '

# The target folder (relative to the build) of a build.make file.
target_of() { local dir=${1%/build.make}; echo "${dir#"$build"/}"; }
# True when target $1 waits for target $2 (a direct dependency in Makefile2).
waits_for() { grep -qxF "$1/all: $2/all" "$makefile2"; }

status=0
checked=0
while IFS= read -r line; do
    checked=$((checked + 1))
    # Only the targets of the present configuration (a reused build folder keeps the
    # build files of targets that no longer exist).
    mapfile -t files < <(grep -rlF --include=build.make -- "$line" "$build" | while read -r f; do
        grep -q "^$(target_of "$f")/all:" "$makefile2" && echo "$f"
    done)
    for ((i = 0; i < ${#files[@]}; i++)); do
        for ((j = i + 1; j < ${#files[@]}; j++)); do
            a=$(target_of "${files[i]}")
            b=$(target_of "${files[j]}")
            if ! waits_for "$a" "$b" && ! waits_for "$b" "$a"; then
                echo "runs side by side in $a and $b: $line"
                status=1
            fi
        done
    done
done < <(grep -rhE --include=build.make $'^\t.*('"$generators"')' "$build" | sort -u)
if [ "$checked" -eq 0 ]; then
    echo "no generator command found under $build"
    exit 1
fi
echo "$checked generator and rcc commands checked"
exit $status
