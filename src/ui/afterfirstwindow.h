// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QObject>

#include <functional>

// Runs work once on the event loop, right after the program's first window has been put on
// the screen and drawn: what that window does not need waits until it is there.
class AfterFirstWindow final : public QObject {
  public:
    // Watches every event of the application from now on, until the first window shows.
    explicit AfterFirstWindow(std::function<void()> work);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> m_work;
};
