// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/afterfirstwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <utility>

AfterFirstWindow::AfterFirstWindow(std::function<void()> work) : m_work(std::move(work)) {
    qApp->installEventFilter(this);
}

bool AfterFirstWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched->isWindowType() &&
        static_cast<QWindow*>(watched)->isExposed()) {
        qApp->removeEventFilter(this);
        // Queued, so that the window paints on this very event first.
        QTimer::singleShot(0, this, m_work);
    }
    return false;
}
