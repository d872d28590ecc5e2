// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QObject>

#include <array>

class QAction;
class QActionGroup;
class TForm1;

// The table's right-click choices of how it is shown: the four-colour deck (F6), which
// redraws the cards at once, and the zoom (Ctrl+1 .. Ctrl+4: 100 %, 150 %, 200 % and
// the largest that fits the screen), which Qt applies as the program starts. Both are
// remembered in "Quintrel.prefs" in the table's data folder.
class ViewMenu : public QObject {
    Q_OBJECT
  public:
    static inline const QString kZoomLater =
        QStringLiteral("The new zoom takes effect when Quintrel is next started.");

    // runningPercent is the zoom this run was started with. Reads the remembered
    // choices, switches the card library to the deck chosen and adds the actions to
    // the table's menu.
    ViewMenu(TForm1& table, int runningPercent);

    QAction* FourColour = nullptr;
    // 100 %, 150 %, 200 %, fit to the screen.
    std::array<QAction*, 4> Zoom{};

  private:
    void SetFourColour(bool on);
    void ChooseZoom(int choice);
    // Stores the values in "Quintrel.prefs", read afresh so that the other features'
    // values written meanwhile are kept; a failure is shown in the error box.
    bool Remember(const QList<QPair<QString, QString>>& values);

    TForm1& m_table;
    int m_runningPercent;
    QActionGroup* m_zoomGroup = nullptr;
};
