#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# lintian.sh <quintrel_*.deb, or the folder holding it>
# Debian's package checker finds no error and no warning in the package. The
# informational tags it still reports are printed, and each must be one the README
# lists with its reason. Skipped (77) where lintian is missing, except under CI,
# where that fails.
set -u
deb=$1
readme=$(dirname "${BASH_SOURCE[0]}")/../../README.md
source "$(dirname "$0")/../support/skip.sh"
command -v lintian > /dev/null || skip_test "lintian is not installed (tools/install-deps.sh test installs it)"
if [ -d "$deb" ]; then
    debs=("$deb"/quintrel_*.deb)
    if [ ${#debs[@]} != 1 ] || [ ! -f "${debs[0]}" ]; then
        echo "FAIL: not one quintrel_*.deb in $deb: ${debs[*]}"
        exit 1
    fi
    deb=${debs[0]}
fi
# Every tag, informational ones included, in the plain "X: package: tag details" form.
out=$(lintian --display-info --no-override --tag-display-limit 0 "$deb" 2>&1)
status=$?
echo "$out"
# 2: the package has errors, which the lines show; anything else but 0: lintian failed.
[ $status = 0 ] || [ $status = 2 ] || { echo "FAIL: lintian did not run ($status)"; exit 1; }
failures=0
if echo "$out" | grep -q '^[EW]: '; then
    echo "FAIL: lintian reports errors or warnings"
    failures=1
fi
# Each informational tag left is one the README explains.
for tag in $(echo "$out" | sed -n 's/^I: [^ ]* \([^ ]*\).*/\1/p' | sort -u); do
    grep -q -- "\`$tag\`" "$readme" || {
        echo "FAIL: informational tag $tag is not explained in the README"
        failures=1
    }
done
[ $failures = 0 ] || exit 1
echo "lintian: no error, no warning"
