// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/spoken.h"

// Builds the sentences spoken for cards, the player and the lit pay row. SpokenCardName returns an
// empty string for a code outside the card range, and SpokenCard takes that emptiness as its sign
// to say "face down", so the two must change together.
QString SpokenCardName(int code) {
    if (code < kFirstCard || code > kLastCard)
        return {};
    static constexpr const char* kValues[13] = {"ace", "2", "3",  "4",    "5",     "6",   "7",
                                                "8",   "9", "10", "jack", "queen", "king"};
    static constexpr const char* kSuits[4] = {"spades", "hearts", "diamonds", "clubs"};
    return QStringLiteral("%1 of %2").arg(kValues[CardValue(code) - 1], kSuits[CardSuit(code)]);
}

QString SpokenCard(int position, int code, bool held) {
    const QString card = SpokenCardName(code);
    // Positions count from 0 but are spoken from 1: position 2 is "Card 3".
    QString text = QStringLiteral("Card %1: %2").arg(position + 1).arg(card.isEmpty() ? "face down" : card);
    // A hold flag on a face-down card stays unspoken.
    if (held && !card.isEmpty())
        text += QStringLiteral(", held");
    return text;
}

QString SpokenPlayer(const QString& name, std::int32_t cash, std::int32_t loans) {
    return QStringLiteral("Player: %1, cash %2 $, loans %3").arg(name).arg(cash).arg(loans);
}

QString SpokenLitRow(HandCategory category) {
    if (category < kJacksOrBetter || category > kRoyalFlush)
        return QStringLiteral("No row lit");
    return QStringLiteral("Lit: %1").arg(PayRowName(category));
}
