// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a player profile: the reader must neither crash nor misbehave, fail
// only with the numeric error, and whatever it reads must come back unchanged through
// the writer's bytes.
#include "store/playerfile.h"
#include "store/textfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Not copied: the sanitizer then sees the input's exact end, with no terminator
    // after it to hide a read past the last byte.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    PlayerRecord record;
    try {
        LineReader reader = LineReader::FromBytes(bytes);
        ReadPlayerLines(reader, record);
    } catch (const IoError& e) {
        Require(std::strcmp(e.what(), "Invalid numeric format") == 0, "unexpected error text");
        return 0;
    }
    Require(!record.name.contains(QLatin1Char('\r')), "name holds a carriage return");
    Require(!record.name.contains(QChar(26)), "name holds Ctrl+Z");

    PlayerRecord back{QStringLiteral("other"), -1, -1};
    LineReader again = LineReader::FromBytes(PlayerBytes(record));
    ReadPlayerLines(again, back);
    Require(back.name == record.name, "name changed in a round trip");
    Require(back.cash == record.cash, "cash changed in a round trip");
    Require(back.loans == record.loans, "loans changed in a round trip");
    return 0;
}
