// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "strategy/strategy.h"

#include <QString>

// Positions written as "10110" (1 = held, left to right) as a mask.
inline strategy::HoldMask Mask(const QString& marks) {
    strategy::HoldMask mask = 0;
    for (int i = 0; i < 5; ++i)
        if (marks[i] == '1')
            mask |= strategy::HoldMask(1u << i);
    return mask;
}
