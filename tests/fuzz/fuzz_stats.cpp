// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any bytes as a statistics file and as a hand history: the statistics reader accepts
// only figures play can produce, and what it accepts comes back the same through the
// writer; a hand the history reader keeps is written the same after another round.
#include "stats/handrecord.h"
#include "stats/playerstats.h"
#include "store/textfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Broken(const char* what) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto stats = ParseStats(bytes)) {
        if (stats->hands < 0 || stats->staked < stats->hands || stats->staked > stats->hands * kHighestStake)
            Broken("impossible figures accepted");
        const auto again = ParseStats(JoinLines(StatsLines(*stats)));
        if (!again || !(*again == *stats))
            Broken("statistics changed in a round trip");
    }
    for (const HandRecord& hand : ParseHistory(bytes)) {
        const QByteArray line = CsvLine(hand);
        const auto again = ParseCsvLine(line);
        if (!again || CsvLine(*again) != line)
            Broken("a hand changed in a round trip");
    }
    return 0;
}
