// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <thread>

// The system's font configuration, which the first text measured waits for.
namespace earlyfonts {

// Reads the font configuration (several dozen files of rules) on a thread of its own, to be
// started before the application object is made and joined once it is, before any text is
// measured. The first text measured then finds it read.
std::jthread ReadConfiguration();

} // namespace earlyfonts
