// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any bytes as a statistics file and as a hand history: the statistics reader accepts
// only figures play can produce, and what it accepts comes back the same through the
// writer. The same bytes as a history file go through the reader the game uses (lines
// back from the end and front to back, as the chart, the review and the drills read
// them): both find the same hands, and a hand it keeps is written the same after
// another round.
#include "stats/handrecord.h"
#include "stats/historyreader.h"
#include "stats/playerstats.h"
#include "store/textfile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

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
    // The history as a file of its own, in memory.
    static const int fd = ::memfd_create("history", 0);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
        Broken("no file in memory");
    const HistoryReader reader(QString("/proc/self/fd/%1").arg(fd));
    std::vector<HandRecord> forward;
    reader.ForEachLine(0, [&](std::int64_t, QByteArrayView line) {
        if (auto hand = ParseCsvLine(line))
            forward.push_back(*hand);
        return true;
    });
    if (reader.LastHands(SIZE_MAX) != forward)
        Broken("the history read backward and forward differ");
    for (const HandRecord& hand : forward) {
        const QByteArray line = CsvLine(hand);
        const auto again = ParseCsvLine(line);
        if (!again || CsvLine(*again) != line)
            Broken("a hand changed in a round trip");
    }
    return 0;
}
