// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one pseudo-random generator of the game, seeded once at start-up. The table
// draws its cards and the double-up its flips from it; tests drive it with a script
// or a fixed seed.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A uniform integer 0..51.
    virtual int Next() = 0;
};
