// Measures the table as a player meets it: the time from the start of the process to
// the table shown, the processor time a deal and a draw cost (ten card turns with
// their cues and real 0.1 s pauses), the resident memory, and what a hand-made
// profile whose name line is 50 MB costs: reading it, showing it in the player box and
// writing it back (as the game does after a hand that changed the cash).
#include "ui/main/tform1.h"
#include "ui/platform.h"
#include "ui/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// Boxes answered at once: No to every question.
class SilentDialogs : public Dialogs {
  public:
    void Information(const QString&) override {}
    bool Confirm(const QString&) override { return false; }
    void Error(const QString&) override {}
    std::optional<QString> Input(const QString&, const QString&, int) override { return std::nullopt; }
    std::optional<QString> OpenFile(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> SaveFile(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
};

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
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder with Quintimg.dll>\n", argv[0]);
        return 2;
    }
    QTemporaryDir dir;
    const QString programDir = dir.path() + "/";
    QFile::copy(QString(argv[1]) + "/Quintimg.dll", programDir + "Quintimg.dll");
    // Settings with the music off, so the figures are the table's own.
    QFile ini(programDir + "Quintrel.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[Music]\r\nFALSE\r\n\r\n[Sound]\r\nTRUE\r\n[Splash]\r\nFALSE\r\n[AltCards]\r\nFALSE\r\n");
    ini.close();

    SilentDialogs dialogs;
    const DesktopServices desktop;
    Services services = desktop.services();
    services.dialogs = &dialogs;
    TForm1 table(services, programDir);
    if (!table.FormCreate()) {
        std::fprintf(stderr, "the card library did not load\n");
        return 1;
    }
    table.PlayerName = "Bench";
    table.PlayerFile = programDir + "Bench.qnt";
    table.Cash = 1000000;
    table.show();
    table.FormShow();
    QApplication::processEvents();
    const double shownMs = sinceStart.nsecsElapsed() / 1e6;

    const int hands = 5;
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = CpuSeconds();
    for (int i = 0; i < hands; ++i) {
        table.SpeedButton1Click(); // deal: five turns
        table.SpeedButton1Click(); // draw: five turns
    }
    const double cpuMs = (CpuSeconds() - cpuBefore) * 1000 / hands;
    const double wallMs = wall.nsecsElapsed() / 1e6 / hands;

    std::printf("start to table shown: %.0f ms\n", shownMs);
    std::printf("deal + draw (ten card turns): %.1f ms of CPU, %.0f ms of wall time (mean of %d hands)\n",
                cpuMs, wallMs, hands);
    std::printf("resident memory: %.1f MiB\n", ResidentKiB() / 1024.0);

    const QString huge = programDir + "Huge.qnt";
    QFile file(huge);
    file.open(QIODevice::WriteOnly);
    file.write("[Name]\r\n" + QByteArray(50'000'000, 'W') + "\r\n[Money]\r\n5000\r\n[Loans]\r\n0\r\n");
    file.close();
    table.PlayerFile = huge;
    // Processor time, so that the figures do not depend on what else the machine runs.
    double at = CpuSeconds();
    const auto lap = [&at] {
        const double now = CpuSeconds();
        const double ms = (now - at) * 1000;
        at = now;
        return ms;
    };
    table.ReadPlayer();
    const double readMs = lap();
    table.ShowPlayer();
    const double shownMs50 = lap();
    table.WritePlayer(false, table.PlayerName);
    const double writtenMs = lap();
    std::printf("profile with a 50 MB name, ms of CPU: read %.0f, player box shown %.2f, written %.0f\n",
                readMs, shownMs50, writtenMs);
    return 0;
}
