// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The card notation, plain (rules/cards.h) and in Qt's strings (rules/cardtext.h).
#include "rules/cardtext.h"

#include <QStringList>

namespace {

constexpr std::string_view kFaces{kFaceLetters, 13};
constexpr std::string_view kSuits{kSuitLetters, 4};

bool IsCode(int code) {
    return code >= kFirstCard && code <= kLastCard;
}

} // namespace

int CardFromLetters(std::string_view text, LetterCase letters) {
    if (text.size() != 2)
        return 0;
    char face = text[0];
    char suit = text[1];
    if (letters == LetterCase::Either) {
        // The face letters are upper case and the suit letters lower case; digits stay.
        if (face >= 'a' && face <= 'z')
            face = static_cast<char>(face - 'a' + 'A');
        if (suit >= 'A' && suit <= 'Z')
            suit = static_cast<char>(suit - 'A' + 'a');
    }
    const auto value = kFaces.find(face);
    const auto run = kSuits.find(suit);
    if (value == std::string_view::npos || run == std::string_view::npos)
        return 0;
    // Both places count from 0, hence the + 1: "Ah" gives 1 * 13 + 0 + 1 = 14 and "2c" gives 3 *
    // 13 + 1 + 1 = 41.
    return static_cast<int>(run * 13 + value + 1);
}

std::string CardLetters(int code) {
    if (!IsCode(code))
        return "??";
    return {kFaces[CardValue(code) - 1], kSuits[CardSuit(code)]};
}

std::string CardSign(int code) {
    static constexpr const char* kValues[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                                "8", "9", "10", "J", "Q", "K"};
    static constexpr const char* kSuitSigns[4] = {"♠", "♥", "♦", "♣"}; // suit runs s h d c
    if (!IsCode(code))
        return "??";
    return std::string(kValues[CardValue(code) - 1]) + kSuitSigns[CardSuit(code)];
}

QString CardText(int code) {
    return QString::fromLatin1(CardLetters(code));
}

int CardFromText(QStringView text, LetterCase letters) {
    // Tested before the narrowing below, which keeps only the low byte: U+0141 would otherwise
    // turn into 0x41 and pass as "A".
    if (text.size() != 2 || text[0].unicode() > 0x7f || text[1].unicode() > 0x7f)
        return 0;
    const char letterPair[] = {static_cast<char>(text[0].unicode()), static_cast<char>(text[1].unicode())};
    return CardFromLetters(std::string_view(letterPair, 2), letters);
}

QString CardsText(const HandCards& cards) {
    QStringList parts;
    for (const auto code : cards)
        parts << CardText(code);
    return parts.join(' ');
}
