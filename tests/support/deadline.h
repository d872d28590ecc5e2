// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How long a test waits for a state at most, in milliseconds: the one generous deadline
// set in tests/CMakeLists.txt for every test, for QTRY_*_WITH_TIMEOUT and
// QTest::qWaitFor*.
constexpr int kDeadlineMs = QUINTREL_TEST_DEADLINE * 1000;
