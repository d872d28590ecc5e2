// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Cards as the tests write them, in the game's notation (rules/cardtext.h): "Ah Kh Qh Jh
// Th". The letters may be in either case, so "AS KD" names the cards "As Kd" does. Core only.
#include "rules/cardtext.h"

#include <QString>
#include <QStringList>

// The code of one card; a text that names none stops the test.
inline int Card(const QString& text) {
    const int code = CardFromText(text, LetterCase::Either);
    if (code == 0)
        qFatal("no card: %s", qPrintable(text));
    return code;
}

// Five cards in table order; anything but five cards stops the test.
inline HandCards Deal(const QString& text) {
    const QStringList parts = text.split(' ', Qt::SkipEmptyParts);
    if (parts.size() != 5)
        qFatal("five cards wanted: %s", qPrintable(text));
    HandCards cards{};
    for (int i = 0; i < 5; ++i)
        cards[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(Card(parts[i]));
    return cards;
}
