// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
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

namespace {

// The place within screen, clear of every obstacle and at least `least` large, that shows
// the most of a window of `wanted` size; an empty rect where there is none. Every such
// place is bounded by the screen's edges and the obstacles' sides, so those are the only
// edges tried.
QRect LargestClearPlace(QSize wanted, QSize least, const QRect& screen, const QList<QRect>& obstacles) {
    std::vector<int> lefts{screen.left()}, rights{screen.right() + 1};
    std::vector<int> tops{screen.top()}, bottoms{screen.bottom() + 1};
    QList<QRect> inside;
    for (const QRect& r : obstacles) {
        const QRect clipped = r.intersected(screen);
        if (clipped.isEmpty())
            continue;
        inside << clipped;
        lefts.push_back(clipped.right() + 1);
        rights.push_back(clipped.left());
        tops.push_back(clipped.bottom() + 1);
        bottoms.push_back(clipped.top());
    }
    const auto shown = [&wanted](const QRect& r) {
        return qint64(std::min(wanted.width(), r.width())) * std::min(wanted.height(), r.height());
    };
    QRect best;
    qint64 bestShown = 0;
    for (const int left : lefts)
        for (const int right : rights) {
            if (right - left < std::max(1, least.width()))
                continue;
            for (const int top : tops)
                for (const int bottom : bottoms) {
                    if (bottom - top < std::max(1, least.height()) || right - left < least.width())
                        continue;
                    const QRect place(left, top, right - left, bottom - top);
                    const qint64 area = shown(place);
                    if (area <= bestShown || !screen.contains(place) ||
                        std::any_of(inside.cbegin(), inside.cend(),
                                    [&](const QRect& r) { return r.intersects(place); }))
                        continue;
                    best = place;
                    bestShown = area;
                }
        }
    if (best.isEmpty())
        return best;
    return QRect(best.topLeft(), wanted.boundedTo(best.size()));
}

bool ShowsAtLeast(const QRect& place, QSize minimum) {
    return place.width() >= minimum.width() && place.height() >= minimum.height();
}

} // namespace

QRect PlaceOffTheTable(QSize wanted, QSize minimum, const QRect& screen, const QRect& felt,
                       const QList<QRect>& others, const QList<QRect>& keepClear) {
    const QSize least = minimum.boundedTo(wanted);
    const QRect band = PlaceInFreeBand(wanted, screen, QList<QRect>{felt} + others);
    const bool bandClear = !band.intersects(felt) && CoversNothing(screen, keepClear + others, band);
    if (bandClear && ShowsAtLeast(band, least))
        return band;
    // Over the felt, clear of the other windows where there is room, else over them.
    for (const QList<QRect>& obstacles : {keepClear + others, keepClear})
        if (const QRect over = LargestClearPlace(wanted, least, screen, obstacles); !over.isEmpty())
            return over;
    // Nowhere as large as the least room: the most of the window clear of the table.
    const QRect over = LargestClearPlace(wanted, QSize(), screen, keepClear);
    if (over.isEmpty() ||
        (bandClear && qint64(band.width()) * band.height() >= qint64(over.width()) * over.height()))
        return band;
    return over;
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

QList<QRect> TableKeepClear(const QWidget* table) {
    QList<QRect> parts;
    const auto add = [&parts](const QWidget* part) {
        if (part && part->isVisible())
            parts << ScreenRect(part);
    };
    for (const char* name :
         {"GroupBox1", "Edit1", "UpDown1", "Image1", "Image2", "Image3", "Image4", "Image5"})
        add(table->findChild<QWidget*>(name));
    if (const auto* felt = table->findChild<QWidget*>("Panel1", Qt::FindDirectChildrenOnly))
        for (const QAbstractButton* button :
             felt->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            add(button);
    return parts;
}

QWidget* GameTable() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("Form1"))
            return window;
    return nullptr;
}

void MoveIntoFreeBand(QWidget* window, const QWidget* table) {
    // The frame around the window is known once it has been shown: call again then.
    const QSize frame = window->frameGeometry().size() - window->size();
    QList<QRect> others = TakenBesideTable(table, window);
    const QRect felt = others.takeFirst();
    // A window that cannot be made as small as the least room needs more; its layout
    // knows its minimum only once activated.
    if (window->layout())
        window->layout()->activate();
    const QSize least = kLeastRoom.expandedTo(window->minimumSize()) + frame;
    const QRect place = PlaceOffTheTable(window->size() + frame, least, TableScreenArea(table), felt, others,
                                         TableKeepClear(table));
    window->resize(place.size() - frame);
    window->move(place.topLeft());
}
