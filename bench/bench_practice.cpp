// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The practice window's pace: for every drill, the time from the Enter that asks for
// the next hand to that hand painted in the window (the deal, its analysis where the
// drill needs one, the five card pictures and the repaint), over many hands; and the
// time a drill takes to start, which builds the engine of its pay table the first time.
// The target is a next hand under 50 ms.
#include "practice/drill.h"
#include "ui/main/tform1.h"
#include "ui/platform.h"
#include "ui/practice/practicewindow.h"
#include "ui/services.h"

#include "measure.h"
#include "silentdialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder with Quintimg.dll>\n", argv[0]);
        return 2;
    }
    QTemporaryDir dir;
    const QString programDir = dir.path() + "/";
    QFile::copy(QString(argv[1]) + "/Quintimg.dll", programDir + "Quintimg.dll");
    QFile ini(programDir + "Quintrel.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[Music]\r\nFALSE\r\n" + (programDir + "mivel.mid").toUtf8() +
              "\r\n[Sound]\r\nFALSE\r\n[Splash]\r\nFALSE\r\n[AltCards]\r\nFALSE\r\n");
    ini.close();

    SilentDialogs dialogs;
    const DesktopServices desktop(argv[1]);
    Services services = desktop.services();
    services.dialogs = &dialogs;
    TForm1 table(services, programDir);
    if (!table.FormCreate()) {
        std::fprintf(stderr, "the card library did not load\n");
        return 1;
    }
    table.PlayerName = "Bench";
    table.PlayerFile = programDir + "Bench.qnt";
    table.Model().LoadPlayer(5000, 0);
    PracticeWindow window(table);
    window.Open();
    QApplication::processEvents();

    constexpr int kHands = 200;
    std::printf("practice: next hand after Enter, painted, %d hands a drill (target < 50 ms)\n", kHands);
    auto* kinds = window.findChild<QComboBox*>("Drill");
    for (int k = 0; k < kinds->count(); ++k) {
        if (static_cast<practice::DrillKind>(kinds->itemData(k).toInt()) == practice::DrillKind::Mistakes)
            continue; // its hands come from a history; the random drills are the work
        QElapsedTimer start;
        start.start();
        const double cpuStart = ThreadCpuSeconds();
        kinds->setCurrentIndex(k);
        window.repaint();
        const double startMs = Ms(start);
        const double startCpu = (ThreadCpuSeconds() - cpuStart) * 1e3;
        std::vector<double> wall;
        std::vector<double> cpu;
        std::vector<double> checks;
        int tries = 0;
        for (int hand = 0; hand < kHands; ++hand) {
            window.ToggleHold(hand % 5);
            QElapsedTimer check;
            check.start();
            window.Enter(); // the check
            window.repaint();
            checks.push_back(Ms(check));
            QElapsedTimer next;
            next.start();
            const double cpu0 = ThreadCpuSeconds();
            window.Enter(); // the next hand
            window.repaint();
            wall.push_back(Ms(next));
            cpu.push_back((ThreadCpuSeconds() - cpu0) * 1e3);
            tries += window.Drill()->LastTries();
            QApplication::processEvents();
        }
        const double firstCheck = checks.front();
        std::sort(checks.begin(), checks.end());
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("  %-13s start %7.1f ms (cpu %7.1f)   next hand: median %5.2f ms, 99th %6.2f, max %6.2f "
                    "(cpu median %5.2f, max %6.2f)",
                    qPrintable(kinds->itemText(k)), startMs, startCpu, wall[kHands / 2],
                    wall[kHands * 99 / 100], wall.back(), cpu[kHands / 2], cpu.back());
        if (tries > 0)
            std::printf("   deals tried a hand: %.1f", double(tries) / kHands);
        std::printf(
            "\n  %-13s check after Enter: first %.1f ms (the drill's engine built), then median %5.2f ms, "
            "max %6.2f\n",
            "", firstCheck, checks[kHands / 2], checks.back());
    }
    return 0;
}
