// The statistics window's place in the game: its menu entry and key, and the loading of
// the module that draws it. No charts here.
#include "ui/main/tform1.h"
#include "ui/platform.h"
#include "ui/stats/statswindow.h"

#include <QAction>
#include <QDir>
#include <QLibrary>
#include <QtGlobal>

#include <memory>

QAction* StatsWindow::AddToTable(TForm1& table, StatsRecorder& recorder, Dialogs& dialogs, Show show) {
    auto* action = new QAction("Statistics", &table);
    action->setShortcut(Qt::Key_F5);
    QObject::connect(action, &QAction::triggered, [&recorder, &dialogs, &table, show = std::move(show)] {
        show(recorder, dialogs, &table);
    });
    table.AddTableAction(action);
    return action;
}

StatsWindow::Show StatsWindow::FromModule(const QString& folder) {
    using Entry = void (*)(StatsRecorder&, Dialogs&, QWidget*);
    // Loaded at the first showing and kept for the run; a failed load is tried again at
    // the next.
    auto entry = std::make_shared<Entry>(nullptr);
    const QString path = QDir(folder).filePath(QString::fromLatin1(kModuleFileName));
    return [entry, path](StatsRecorder& recorder, Dialogs& dialogs, QWidget* parent) {
        if (*entry == nullptr) {
            QLibrary library(path);
            // Every symbol bound now: a module that does not fit this program is refused here.
            library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
            if (library.load())
                *entry = reinterpret_cast<Entry>(library.resolve("quintrel_stats_show"));
            if (*entry == nullptr)
                qWarning("No statistics window: %s", qPrintable(library.errorString()));
        }
        if (*entry == nullptr) {
            dialogs.Information("The statistics window could not be opened.");
            return;
        }
        (*entry)(recorder, dialogs, parent);
    };
}

StatsRecorder::Tell StatsWindow::TellThrough(Dialogs& dialogs) {
    return [&dialogs](const QString& text) { dialogs.Information(text); };
}
