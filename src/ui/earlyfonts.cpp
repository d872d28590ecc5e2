// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/earlyfonts.h"

#include <fontconfig/fontconfig.h>

namespace earlyfonts {

std::jthread ReadConfiguration() {
    // Qt asks for the same configuration when it first lists the fonts and finds it read;
    // a configuration that fails to load is left to Qt to report.
    return std::jthread([] { FcInit(); });
}

} // namespace earlyfonts
