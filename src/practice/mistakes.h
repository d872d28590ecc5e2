// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hands of the player's history whose hold cost the most, for the "my mistakes" drill.
#include "practice/drill.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace practice {

// At most `limit` hands of a history whose hold played cost more than a cent against the
// best, costliest first (equal costs: the earlier hand first). Hands without the advisor's
// figures, a hold worth more than the best, and every line the history's reader refuses
// (damaged, torn, or impossible: repeated cards, a stake the table does not take) are
// passed over. The file is read a piece at a time through the reader the review uses,
// so memory stays bounded whatever its size; a path that is no plain file (a pipe, a
// folder) or cannot be read gives no hands.
std::vector<PastHand> CostliestHands(const QString& historyPath, std::size_t limit);

} // namespace practice
