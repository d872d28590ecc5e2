// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QTest>
#include <QtGlobal>

// Skips a test that cannot run on this machine (a tool, a mount or a package is missing),
// except under CI (CI=true), where the test fails with the reason: a CI run must not pass
// by leaving a test out.
#define SKIP_UNLESS_CI(reason)                                                                               \
    do {                                                                                                     \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))                                             \
            QFAIL("cannot run under CI: " reason);                                                           \
        QSKIP(reason);                                                                                       \
    } while (false)
