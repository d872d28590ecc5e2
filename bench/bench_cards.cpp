// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures the card library: the processor time of a load on the loading thread (the
// whole file read and checked, the decoding handed to the library's own thread), of the
// decoding on that thread, of the first fetch on the loading thread (which waits for the
// decoding and makes the pixmaps), the time of a later fetch, and the memory the decoded
// pictures of this screen's pixel ratio hold. Run with QT_SCALE_FACTOR=2 for a 2x screen.
#include "media/cardlibrary.h"

#include "measure.h"

#include <QGuiApplication>

#include <cstdio>
#include <ctime>

namespace {} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder with Quintimg.dll>\n", argv[0]);
        return 2;
    }
    const QString programDir = QString(argv[1]) + "/";
    auto library = MakeFileCardLibrary();
    const long before = ResidentKiB();
    constexpr int kLoads = 5;
    double loadCpu = 0;
    double decodeCpu = 0;
    double firstFetchCpu = 0;
    for (int i = 0; i < kLoads; ++i) {
        library->Release();
        const double start = CpuSeconds();
        const double threadStart = ThreadCpuSeconds();
        if (!library->Load(programDir)) {
            std::fprintf(stderr, "the card library did not load\n");
            return 1;
        }
        const double loaded = ThreadCpuSeconds();
        if (library->Fetch(QStringLiteral("CARD_53")).isNull()) {
            std::fprintf(stderr, "the card library holds no back\n");
            return 1;
        }
        const double threadEnd = ThreadCpuSeconds();
        loadCpu += loaded - threadStart;
        firstFetchCpu += threadEnd - loaded;
        // Whatever the process spent beside this thread went into the decoding.
        decodeCpu += (CpuSeconds() - start) - (threadEnd - threadStart);
    }
    const long after = ResidentKiB();

    constexpr int kFetches = 100000;
    qint64 sum = 0; // keeps the fetches from being optimised away
    const double start = CpuSeconds();
    for (int i = 0; i < kFetches; ++i)
        sum += library->Fetch(QStringLiteral("CARD_%1").arg(i % 54 + 1)).width();
    const double fetchCpu = CpuSeconds() - start;

    std::printf("card library at pixel ratio %.0f\n", app.devicePixelRatio());
    std::printf("load (file read and checked, decoding started): %.1f ms of the loading thread's CPU "
                "(mean of %d)\n",
                loadCpu * 1000 / kLoads, kLoads);
    std::printf("decoding (every picture of this ratio, on the library's thread): %.1f ms of CPU\n",
                decodeCpu * 1000 / kLoads);
    std::printf("first fetch after the load (waits for the decoding, makes the pixmaps): %.2f ms of the "
                "loading thread's CPU\n",
                firstFetchCpu * 1000 / kLoads);
    std::printf("fetch: %.2f us of CPU (mean of %d, widths summing to %lld)\n", fetchCpu * 1e6 / kFetches,
                kFetches, static_cast<long long>(sum));
    std::printf("resident memory of the loaded library: %.1f MiB\n", (after - before) / 1024.0);
    return 0;
}
