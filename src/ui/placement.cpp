// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/placement.h"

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
