// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/fileerror.h"

#include "store/textfile.h"

#include <QDir>

#include <cerrno>

namespace {

QString RemedyFor(int error) {
    switch (error) {
    case 0:
        return QStringLiteral("Its contents are damaged: correct the file or move it away, then try again.");
    case EACCES:
    case EPERM:
        return QStringLiteral(
            "You may not use it: check its permissions and those of its folder, then try again.");
    case EROFS:
        return QStringLiteral("It is on a read-only disk: make the disk writable, then try again.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral(
            "A folder on its path is missing or is a file: create the folder or move the file away, then "
            "try again.");
    case EISDIR:
        return QStringLiteral("A folder stands in its place: move it away, then try again.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("The disk is full: make room, then try again.");
    default:
        return QStringLiteral("Check the file and its folder, then try again.");
    }
}

} // namespace

QString FileErrorText(const IoError& error, const QString& path, const QString& remedy) {
    return error.BoxText() + QStringLiteral("\n\n") + QDir::toNativeSeparators(path) + QLatin1Char('\n') +
           (remedy.isEmpty() ? RemedyFor(error.Errno()) : remedy);
}
