// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/focuskeeper.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

FocusKeeper::FocusKeeper(QWidget* table) : QObject(table), m_table(table) {
    qApp->installEventFilter(this);
}

FocusKeeper::~FocusKeeper() {
    qApp->removeEventFilter(this);
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Hide || !watched->isWidgetType() || m_pending)
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    // Menus and tips come and go over a window that keeps the keyboard.
    const Qt::WindowType type = widget->windowType();
    if (!widget->isWindow() || widget == m_table || type == Qt::Popup || type == Qt::ToolTip)
        return false;
    // Only a window that had the keyboard, or left it with nobody, hands it back.
    const QWidget* active = QApplication::activeWindow();
    if (active && active != widget)
        return false;
    // Once the hiding is done: the window that closed may still hold the keyboard now.
    m_pending = true;
    QTimer::singleShot(0, this, [this] { GiveBack(); });
    return false;
}

void FocusKeeper::GiveBack() {
    m_pending = false;
    if (!m_table || !m_table->isVisible() || m_table->isMinimized() || QApplication::activeModalWidget())
        return;
    const QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return; // a window of the game has the keyboard already: it keeps it
    m_table->activateWindow();
}
