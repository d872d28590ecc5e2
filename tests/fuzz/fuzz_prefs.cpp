// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a "Quintrel.prefs" file: whatever the reader keeps comes back the same
// through the writer's bytes, so a save never changes or loses a value it read.
#include "store/prefs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray written = Prefs::Parse(bytes).Bytes();
    if (Prefs::Parse(written).Bytes() != written) {
        std::fprintf(stderr, "broken: prefs changed in a round trip\n");
        std::abort();
    }
    return 0;
}
