// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

bool CoversNothing(const QRect& screen, const QList<QRect>& keepClear, const QRect& rect) {
    return screen.contains(rect) && std::none_of(keepClear.cbegin(), keepClear.cend(),
                                                 [&](const QRect& kept) { return kept.intersects(rect); });
}

namespace {

// The tallest free place (at most height high) in the column from x, width wide, as
// near the felt's top as it can be; nothing where no free stretch is minHeight high.
std::optional<QRect> FreeInColumn(const QRect& screen, const QList<QRect>& keepClear, int x, int width,
                                  int height, int minHeight, int preferredTop) {
    const QRect column(x, screen.top(), width, screen.height());
    std::vector<std::pair<int, int>> blocked; // [top, bottom] of each kept rect in the column
    for (const QRect& kept : keepClear)
        if (kept.intersects(column))
            blocked.emplace_back(kept.top(), kept.bottom());
    std::sort(blocked.begin(), blocked.end());
    std::optional<QRect> best;
    int top = screen.top();
    const auto consider = [&](int bottom) { // a free stretch [top, bottom]
        const int room = bottom - top + 1;
        if (room < minHeight)
            return;
        const int h = std::min(height, room);
        const int y = std::clamp(preferredTop, top, bottom + 1 - h);
        if (!best || h > best->height())
            best = QRect(x, y, width, h);
    };
    for (const auto& [from, to] : blocked) {
        consider(from - 1);
        top = std::max(top, to + 1);
    }
    consider(screen.bottom());
    return best;
}

} // namespace

QRect PlaceBesideTable(const QRect& screen, const QRect& felt, const QList<QRect>& keepClear, QSize wanted,
                       int minHeight, int gap) {
    const QSize size = wanted.boundedTo(screen.size());
    const int y = std::clamp(felt.top(), screen.top(), screen.bottom() + 1 - size.height());
    for (const int x : {felt.right() + 1 + gap, felt.left() - gap - size.width()}) {
        const QRect beside(QPoint(x, y), size);
        if (CoversNothing(screen, keepClear, beside))
            return beside;
    }
    // Over the felt: columns against the screen's edges and against each kept rect.
    std::vector<int> columns{screen.right() + 1 - size.width(), screen.left()};
    for (const QRect& kept : keepClear) {
        columns.push_back(kept.right() + 1);
        columns.push_back(kept.left() - size.width());
    }
    std::optional<QRect> best;
    for (const int x : columns) {
        if (x < screen.left() || x + size.width() > screen.right() + 1)
            continue;
        const auto place = FreeInColumn(screen, keepClear, x, size.width(), size.height(),
                                        std::min(minHeight, size.height()), felt.top());
        // The first tallest wins: the screen's edges are tried first.
        if (place && (!best || place->height() > best->height()))
            best = place;
    }
    if (best)
        return *best;
    return QRect(QPoint(screen.right() + 1 - size.width(), y), size);
}

QRect PlaceInFreeBand(QSize wanted, const QRect& screen, const QList<QRect>& taken) {
    QRect used;
    for (const QRect& r : taken)
        used |= r.intersected(screen);
    if (used.isEmpty())
        return QRect(screen.topLeft(), wanted.boundedTo(screen.size()));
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

QRect ScreenRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QRect TableScreenArea(const QWidget* table) {
    const QScreen* screen = table->screen() ? table->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

QRect TableFelt(const QWidget* table) {
    if (const auto* felt = table->findChild<QWidget*>("Panel1", Qt::FindDirectChildrenOnly))
        return ScreenRect(felt);
    return table->frameGeometry();
}

QList<QRect> TakenBesideTable(const QWidget* table, const QWidget* except) {
    QList<QRect> taken{TableFelt(table)};
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window != table && window != except && window->isVisible() && window->windowType() != Qt::Popup &&
            window->windowType() != Qt::ToolTip)
            taken << window->frameGeometry();
    return taken;
}

void MoveIntoFreeBand(QWidget* window, const QWidget* table) {
    // The frame around the window is known once it has been shown: call again then.
    const QSize frame = window->frameGeometry().size() - window->size();
    const QRect place =
        PlaceInFreeBand(window->size() + frame, TableScreenArea(table), TakenBesideTable(table, window));
    window->resize(place.size() - frame);
    window->move(place.topLeft());
}
