// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/viewmenu.h"

#include "media/cardlibrary.h"
#include "store/textfile.h"
#include "store/viewprefs.h"
#include "ui/main/tform1.h"
#include "ui/platform.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QFileInfo>
#include <QScreen>

namespace {

// Builds the table's view actions from the stored preferences and writes each later choice back.
// The constructor reads the preferences once, ticks the matching actions and only then listens to
// them. After that, a deck change reaches the card library and the table at once, while a zoom
// choice is merely stored and announced for the next start. Both paths save through Remember,
// which reports failures itself.
const char* const kZoomValues[4] = {"100", "150", "200", "fit"};
const char* const kZoomTexts[4] = {"Zoom 100 %", "Zoom 150 %", "Zoom 200 %", "Zoom to fit the screen"};

// The remembered choices; a file that cannot be read counts as no choice made. One far
// larger than the game writes is set aside, and the player told where it went.
Prefs LoadPrefs(const QString& dir, Dialogs& dialogs) {
    try {
        QString setAside;
        Prefs prefs = Prefs::LoadOrSetAside(dir, QDateTime::currentDateTimeUtc(), setAside);
        if (!setAside.isEmpty())
            dialogs.Information("\"" + dir + Prefs::kFileName +
                                "\" was far larger than any the game writes. It was set aside as \"" +
                                QFileInfo(setAside).fileName() + "\", and your view choices begin afresh.");
        return prefs;
    } catch (const IoError&) {
        return Prefs();
    }
}

} // namespace

ViewMenu::ViewMenu(TForm1& table, int runningPercent)
    : QObject(&table), m_table(table), m_runningPercent(runningPercent) {
    const Prefs prefs = LoadPrefs(table.DataDir, *table.services().dialogs);

    FourColour = new QAction("Four-colour deck", this);
    FourColour->setCheckable(true);
    FourColour->setShortcut(Qt::Key_F6);
    // Set before the connect below, so restoring the choice neither redraws the table nor writes
    // the preferences again; the library is therefore told directly.
    FourColour->setChecked(prefs.boolValue(viewprefs::kFourColourKey, false));
    table.services().cards->SetFourColour(FourColour->isChecked());
    connect(FourColour, &QAction::toggled, this, &ViewMenu::SetFourColour);
    table.AddTableAction(FourColour);

    auto* separator = new QAction(this);
    separator->setSeparator(true);
    table.AddTableAction(separator);

    m_zoomGroup = new QActionGroup(this);
    const QString chosen = prefs.value(viewprefs::kZoomKey, "100");
    for (int i = 0; i < 4; ++i) {
        Zoom[i] = new QAction(kZoomTexts[i], m_zoomGroup);
        Zoom[i]->setCheckable(true);
        Zoom[i]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        Zoom[i]->setChecked(chosen == kZoomValues[i]);
        // Unlike toggled, triggered does not fire on setChecked, so ticking the remembered zoom
        // stores nothing and shows no box.
        connect(Zoom[i], &QAction::triggered, this, [this, i] { ChooseZoom(i); });
        table.AddTableAction(Zoom[i]);
    }
    // A stored value that matches none of the four, such as "175", ticks 100 % without rewriting
    // the preferences.
    if (!m_zoomGroup->checkedAction())
        Zoom[0]->setChecked(true);
}

// The library must switch before the redraw, which would otherwise show the old deck. If saving
// fails, the new deck still stays for this run.
void ViewMenu::SetFourColour(bool on) {
    m_table.services().cards->SetFourColour(on);
    m_table.RedrawCards();
    Remember({{viewprefs::kFourColourKey, on ? "true" : "false"}});
}

void ViewMenu::ChooseZoom(int choice) {
    QList<QPair<QString, QString>> values{{viewprefs::kZoomKey, kZoomValues[choice]}};
    // "fit" is no number and gives 0 here; the branch for choice 3 replaces it.
    int percent = QString(kZoomValues[choice]).toInt();
    if (choice == 3) {
        const QScreen* screen = m_table.screen();
        const QRect area = screen->availableGeometry();
        // Qt reports the area in units scaled by the running zoom: 3840 pixels read as 1920 at 200
        // %, so that zoom is needed too.
        percent = viewprefs::FitZoomPercent(area.width(), area.height(), m_runningPercent);
        values.append({viewprefs::kZoomFitKey, QString::number(percent)});
    }
    // Saving comes first, so a failed save never promises a new zoom.
    if (Remember(values) && percent != m_runningPercent)
        m_table.services().dialogs->Information(kZoomLater);
}

bool ViewMenu::Remember(const QList<QPair<QString, QString>>& values) {
    try {
        Prefs prefs = Prefs::Load(m_table.DataDir);
        for (const auto& [key, value] : values)
            prefs.setValue(key, value);
        prefs.Save();
        return true;
    } catch (const IoError& error) {
        m_table.ShowIoError(error, m_table.DataDir + "Quintrel.prefs");
        return false;
    }
}
