// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "media/cardlibrary.h"
#include "stats/statsadvice.h"
#include "store/datafolder.h"
#include "ui/aboutpas/tform4.h"
#include "ui/advisor/advisorwindow.h"
#include "ui/afterfirstwindow.h"
#include "ui/chart/chartwindow.h"
#include "ui/double/tform3.h"
#include "ui/earlyfonts.h"
#include "ui/fastcards.h"
#include "ui/main/tform1.h"
#include "ui/options/tform2.h"
#include "ui/player/tplayers.h"
#include "ui/practice/practicewindow.h"
#include "ui/services.h"
#include "ui/sessionbus.h"
#include "ui/stats/statswindow.h"
#include "ui/viewmenu.h"
#include "ui/zoomstart.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <functional>
#include <optional>

namespace {

// The program's folder, ending in a separator. It is known before the application
// object exists (which the zoom needs) from the link the system keeps to the program.
QString ProgramFolder(const char* argv0) {
    QFileInfo program(QStringLiteral("/proc/self/exe"));
    if (!program.exists())
        program = QFileInfo(QString::fromLocal8Bit(argv0));
    return QDir::toNativeSeparators(QFileInfo(program.canonicalFilePath()).absolutePath() + "/");
}

// The icon at every size it is drawn at, so that each screen gets a sharp one; the
// windows already shown take it too.
void SetWindowIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/images/icon-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

} // namespace

int main(int argc, char** argv) {
    const QString programDir = ProgramFolder(argv[0]);
    const QString dataDir = ChooseDataDir(programDir);
    const int zoom = zoomstart::Apply(dataDir);
    // Where no session bus can be found or started, the search for one is not made at all.
    sessionbus::SkipSearchIfNone();
    // The font configuration is read beside the making of the application object.
    std::jthread readFonts = earlyfonts::ReadConfiguration();

    QApplication app(argc, argv);
    readFonts.join();
    // A zoom this screen cannot take starts the game again at one it can.
    zoomstart::CheckScreen(dataDir, zoom, argv);
    QApplication::setApplicationName("Quintrel");

    DesktopServices desktop;
    const Services services = desktop.services();
    // The card library is read and checked beside the making of the table; the table's
    // creation still waits for the verdict at its own step.
    services.cards->Preload(programDir);

    // The statistics listen to the table from the first player loaded to the loans settled
    // at closing, so they outlive the table. The shares of perfect play are worked out
    // beside the game for every stake dealt and every stake the statistics window shows,
    // never while the table waits, and not before the first window is on the screen.
    StatsRecorder stats(StatsWindow::TellThrough(*services.dialogs));
    stats.WriteBehindPlay();
    HoldJudge judge(*services.analyzers);
    PerfectPlayWorker perfect(PerfectPlayWorker::Starting::WhenAsked);
    stats.SetHoldAdvisor(std::ref(judge));
    stats.SetPerfectPlay([&perfect](std::int32_t stake) { return perfect.Shares(stake); });
    // The review of the history shares the judge's analysers.
    stats.SetReviewEngine([&judge](std::int32_t stake) { return judge.Ready(stake); });
    TForm1 form1(services, programDir);
    // A start that fails (the card library missing or damaged; the message was shown)
    // ends with a failure status.
    if (!form1.FormCreate())
        return 1;
    TPlayers players(form1);
    TForm2 form2(form1);
    TForm3 form3(form1);
    TForm4 form4(form1);
    form1.SetWindows(&players, &form2, &form3, &form4);
    ViewMenu viewMenu(form1, zoom);
    new FastCards(form1);
    form1.Model().AddListener(&stats);
    form1.Model().AddListener(&perfect);
    form1.Model().AddListener(&judge);
    // The windows beside the table are made once the first window, the splash or the
    // chooser, is on the screen (about 7 ms of the start-up's processor time), which is
    // before the table shows; their keys and menu entries come in this order.
    std::optional<AdvisorWindow> advisor;
    std::optional<PracticeWindow> practice;
    std::optional<ChartWindow> chart;
    const auto makeWindowsBeside = [&] {
        if (advisor)
            return;
        // The strategy advisor: its keys and menu entries on the table, its window beside it.
        advisor.emplace(form1);
        // Practice without money: F8 and the menu open it; it touches none of the player's play.
        practice.emplace(form1);
        // The strategy chart (F7), worked out in the background for the bet shown.
        chart.emplace(form1, *advisor);
        // Practice names the chart's line of each hand checked, as the advisor does.
        chart->FeedPractice(*practice);
        StatsWindow::AddToTable(form1, stats, *services.dialogs, &StatsWindow::ShowFor);
    };

    // Reading the icons (and loading the image plugins that sniff their format), decoding
    // the card pictures, loading the audio module and building the strategy engine's
    // tables (which takes every processor for a few tenths of a second) wait until the
    // first window, the splash or the chooser, is on the screen; the player takes longer
    // to choose than they take. Left to the table's first cue, the audio module's loading
    // would hold up the table's first paint.
    const AfterFirstWindow afterFirstWindow([&perfect, &desktop, &makeWindowsBeside, cards = services.cards] {
        makeWindowsBeside();
        sessionbus::RestoreEnvironment();
        SetWindowIcon();
        cards->StartDecoding();
        desktop.StartAudio();
        perfect.Start();
    });
    // The table shows itself once the splash and the chooser are done and its displays
    // filled; until then the closing splash is no last window that ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!form1.FormShow())
        return form1.StartFailed() ? 1 : 0;
    QApplication::setQuitOnLastWindowClosed(true);
    makeWindowsBeside();
    advisor->Restore();
    // The shares of perfect play at the stakes of the player's past (a second's work a
    // stake) are worked out when the statistics window shows them, not at every start.
    return app.exec();
}
