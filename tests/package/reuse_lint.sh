#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# reuse_lint.sh <source folder>
# Every file of the checkout names its copyright and licence, in a header of its own
# or in .reuse/dep5, and every licence named has its text in LICENSES/. Files git
# ignores (the build folders) are not looked at. Skipped (77) where reuse is missing,
# except under CI, where that fails.
set -u
source_dir=$1
source "$(dirname "$0")/../support/skip.sh"
command -v reuse > /dev/null || skip_test "reuse is not installed (tools/install-deps.sh test installs it)"
# Outside a git checkout reuse would read the build folders as well.
if ! git -C "$source_dir" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    skip_test "$source_dir is not a git checkout: reuse cannot tell the sources from what was built"
fi
if ! out=$(reuse --root "$source_dir" lint 2>&1); then
    echo "$out"
    echo "FAIL: reuse lint (tools/spdx-headers.sh adds the missing headers; data files belong in .reuse/dep5)"
    exit 1
fi
echo "$out" | tail -n 4
