// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// Files the game could not use are set aside, never deleted: renamed beside where they
// were to "<stem>.<yyyyMMdd-HHmmss><extension>" (the time in UTC, "-2", "-3"... added
// when that name is taken), so that each copy keeps a name of its own. The names sort in
// the order the copies were set aside, whatever the clock did meanwhile: a copy is never
// given a time before the newest copy's (it takes that time and the next counter). Of the
// copies that share a stem, only the kKept set aside last stay.
namespace setaside {

constexpr int kKept = 5;

// Renames path as a copy of stem (a path without extension; a stem whose name would
// make the copy's too long for the system is cut short), then removes the oldest of
// stem's copies with any of the extensions in family beyond the newest kKept. Returns
// the copy's path. Throws IoError when the file cannot be renamed.
QString SetAside(const QString& path, const QString& stem, const QString& extension,
                 const QStringList& family, const QDateTime& now);

// The paths of stem's copies with any of the extensions, oldest first.
QStringList Copies(const QString& stem, const QStringList& family);

} // namespace setaside
