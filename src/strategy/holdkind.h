// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A hold described in words, as the advisor lists it. Plain C++, no Qt.
#include "strategy/strategy.h"

#include <string>

namespace strategy {

// What the held cards of a dealt hand are, in the words a player uses:
// "draw five"; made hands kept whole as "pat royal flush", "pat straight", ...,
// "pat high pair" (jacks or better), "all five, nothing";
// groups of a rank as "4 of a kind", "3 of a kind + kicker", "two pair", "high pair",
// "low pair + 2 kickers"; suited or connected cards as "N to a royal" (ten to ace of a
// suit), "N to a straight flush", "N to a flush", "4 to an open straight" (two ranks
// complete it), "4 to an inside straight" (one rank does), "3 to a straight"; anything
// else counted as "2 high cards" (jack to ace), "1 low card", "1 high + 2 low cards".
// The ace is high only, as the game counts it. dealt holds five distinct codes 1..52.
std::string HoldKind(const Cards5& dealt, HoldMask held);

// The held cards in table order, e.g. "A♥ K♥ 10♥", or "—" when nothing is held.
std::string HeldCardsText(const Cards5& dealt, HoldMask held);

} // namespace strategy
