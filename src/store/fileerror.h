// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class IoError;

// The text of the error box for a file or folder that failed: the system's own word
// for it first (as IoError::BoxText), then the path, then what the player can do about
// it (the remedy given, or one that fits the error).
QString FileErrorText(const IoError& error, const QString& path, const QString& remedy = {});
