// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class IoError;

// The text of every box about a file or folder that failed, worded here alone: the
// system's own word for it first (as IoError::BoxText), then the path, then what the
// player can do about it (the remedy given, or one chosen from what is actually wrong
// at the path now: its folder missing, the file missing, no right to it, a read-only or
// full disk), and last, when given, what came of it ("The game goes on.").
QString FileErrorText(const IoError& error, const QString& path, const QString& remedy = {},
                      const QString& outcome = {});
// The same for an errno value.
QString FileErrorText(int error, const QString& path, const QString& outcome);
