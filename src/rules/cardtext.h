// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The card notation of rules/cards.h ("Ah", "Td", "2c") in Qt's strings, for the
// history, the statistics and the windows.
#include "rules/cards.h"

#include <QString>
#include <QStringView>

// The two letters of a code 1..52, "Ah"; "??" for any other value.
QString CardText(int code);
// The code 1..52 a two-letter text names; 0 for any other text.
int CardFromText(QStringView text, LetterCase letters = LetterCase::Exact);
// Five codes as "Ah Kh 7s 2c Td".
QString CardsText(const HandCards& cards);
