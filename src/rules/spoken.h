// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "rules/cards.h"

#include <QString>

#include <cstdint>

// The texts a screen reader reads out for the table, which shows these things only as
// pictures and colours.

// "queen of hearts", "ace of spades", "10 of clubs"; code in 1..52, else "".
QString SpokenCardName(int code);
// A card on the table at position 0..4: "Card 3: queen of hearts, held", or for a back
// (or no card yet) "Card 3: face down".
QString SpokenCard(int position, int code, bool held);
// The player box: "Player: Ann, cash 5000 $, loans 0".
QString SpokenPlayer(const QString& name, std::int32_t cash, std::int32_t loans);
// The pay table's lit row: "Lit: Two Pair", or "No row lit" for category 0.
QString SpokenLitRow(HandCategory category);
