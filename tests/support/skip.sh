# SPDX-FileCopyrightText: 2026 The Quintrel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# skip_test <reason>: a test that cannot run on this machine (a tool, a mount or a package
# is missing) ends as skipped (status 77), except under CI (CI=true), where it fails with
# the reason: a CI run must not pass by leaving a test out. Sourced by the test scripts.
skip_test() {
    if [[ ${CI:-} == true ]]; then
        echo "FAIL: cannot run under CI: $*" >&2
        exit 1
    fi
    echo "SKIP: $*"
    exit 77
}
