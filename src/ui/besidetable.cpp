// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/besidetable.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

// Works out a free spot on the screen for a window and moves the window there. PlaceBesideTable
// adds the window's frame to its size, lets TakenBesideTable gather the rectangles to keep clear,
// and hands both to BesideTable, which is geometry alone and touches no widget. Rectangles are in
// screen coordinates and include the frame until the final resize takes it off again.
QRect BesideTable(QSize wanted, const QRect& screen, const QVector<QRect>& taken) {
    QRect used;
    for (const QRect& r : taken)
        used |= r.intersected(screen);
    // Nothing taken lies on this screen; rectangles on another one were cut to nothing above.
    if (used.isEmpty())
        return QRect(screen.topLeft(), wanted.boundedTo(screen.size()));
    // QRect corners are inclusive, hence the steps of one: used from 400 to 1399 on a screen from
    // 0 to 1919 leaves 0 to 399 and 1400 to 1919.
    const QRect bands[] = {
        QRect(QPoint(screen.left(), screen.top()), QPoint(used.left() - 1, screen.bottom())),
        QRect(QPoint(used.right() + 1, screen.top()), QPoint(screen.right(), screen.bottom())),
        QRect(QPoint(screen.left(), screen.top()), QPoint(screen.right(), used.top() - 1)),
        QRect(QPoint(screen.left(), used.bottom() + 1), QPoint(screen.right(), screen.bottom())),
    };
    // The band that shows the most of the window; the first of equals.
    const QRect* best = nullptr;
    qint64 shown = 0;
    for (const QRect& band : bands) {
        if (band.isEmpty())
            continue;
        const QSize fit = wanted.boundedTo(band.size());
        const qint64 area = qint64(fit.width()) * fit.height();
        if (area > shown) {
            shown = area;
            best = &band;
        }
    }
    if (!best)
        return QRect(screen.topLeft(), wanted.boundedTo(screen.size()));
    const QSize fit = wanted.boundedTo(best->size());
    // Against the table's side of the band, centred along it.
    QPoint at(best->left() + (best->width() - fit.width()) / 2,
              best->top() + (best->height() - fit.height()) / 2);
    // With a band from 0 to 399 and a fitted width of 300, x becomes 100 and the window ends at
    // 399, touching the used area.
    if (best == &bands[0])
        at.setX(best->right() + 1 - fit.width());
    else if (best == &bands[1])
        at.setX(best->left());
    else if (best == &bands[2])
        at.setY(best->bottom() + 1 - fit.height());
    else
        at.setY(best->top());
    return QRect(at, fit);
}

QVector<QRect> TakenBesideTable(const QWidget* table, const QWidget* except) {
    QVector<QRect> taken;
    if (const auto* felt = table->findChild<QWidget*>("Panel1", Qt::FindDirectChildrenOnly))
        taken << QRect(felt->mapToGlobal(QPoint(0, 0)), felt->size());
    else
        taken << table->frameGeometry();
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window != table && window != except && window->isVisible() && window->windowType() != Qt::Popup &&
            window->windowType() != Qt::ToolTip)
            taken << window->frameGeometry();
    return taken;
}

void PlaceBesideTable(QWidget* window, const QWidget* table) {
    const QScreen* screen = table->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The frame around the window is known once it has been shown: call again then.
    const QSize frame = window->frameGeometry().size() - window->size();
    const QRect place =
        BesideTable(window->size() + frame, screen->availableGeometry(), TakenBesideTable(table, window));
    // resize takes the size without the frame, move the position with it.
    window->resize(place.size() - frame);
    window->move(place.topLeft());
}
