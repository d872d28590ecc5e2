// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

// Gives the keyboard back to the table whenever another window of the game closes and
// leaves no window of the game with it: without a window manager nobody else does, and
// the table's keys would be dead until the player clicked it.
class FocusKeeper : public QObject {
    Q_OBJECT
  public:
    // Watches every window of the application; the table is not owned.
    explicit FocusKeeper(QWidget* table);
    ~FocusKeeper() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void GiveBack();

    QPointer<QWidget> m_table;
    bool m_pending = false;
};
