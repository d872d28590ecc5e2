// Measures the card library: the processor time of a load (the whole file checked and
// every picture decoded), the time of a fetch, and the memory the decoded pictures of
// this screen's pixel ratio hold. Run with QT_SCALE_FACTOR=2 for a 2x screen.
#include "media/cardlibrary.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <ctime>

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

long ResidentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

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
    for (int i = 0; i < kLoads; ++i) {
        library->Release();
        const double start = CpuSeconds();
        if (!library->Load(programDir)) {
            std::fprintf(stderr, "the card library did not load\n");
            return 1;
        }
        loadCpu += CpuSeconds() - start;
    }
    const long after = ResidentKiB();

    constexpr int kFetches = 100000;
    qint64 sum = 0; // keeps the fetches from being optimised away
    const double start = CpuSeconds();
    for (int i = 0; i < kFetches; ++i)
        sum += library->Fetch(QStringLiteral("CARD_%1").arg(i % 54 + 1)).width();
    const double fetchCpu = CpuSeconds() - start;

    std::printf("card library at pixel ratio %.0f\n", app.devicePixelRatio());
    std::printf("load (file checked, every picture decoded): %.1f ms of CPU (mean of %d)\n",
                loadCpu * 1000 / kLoads, kLoads);
    std::printf("fetch: %.2f us of CPU (mean of %d, widths summing to %lld)\n", fetchCpu * 1e6 / kFetches,
                kFetches, static_cast<long long>(sum));
    std::printf("resident memory of the loaded library: %.1f MiB\n", (after - before) / 1024.0);
    return 0;
}
