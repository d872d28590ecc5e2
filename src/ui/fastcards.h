// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>

class QAction;
class TForm1;

// Fast mode for experienced players: "Fast cards" in the table's right-click menu turns
// the cards without the pauses between them. Off by default; remembered in
// "Quintrel.prefs" in the table's data folder.
class FastCards : public QObject {
    Q_OBJECT
  public:
    static inline const QString kKey = QStringLiteral("table.fast");

    // Reads the remembered choice, sets the table's pace and adds the action to its menu.
    explicit FastCards(TForm1& table);

    QAction* Action = nullptr;

  private:
    void Set(bool on);

    TForm1& m_table;
};
