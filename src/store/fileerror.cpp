// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/fileerror.h"

#include "store/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace {

// Builds the text shown when work on a file fails, joining the error's own wording with advice on
// what to do next. Both public functions end in the IoError one, which takes the caller's advice
// or has RemedyFor choose some by errno. For missing files and refused rights the path is looked
// up again, so the advice follows the disk as it is when the text is built, not when the operation
// failed.
bool Entry(const QString& path, struct stat& status) {
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Why the system could not find path: the folder it should be in, or the file itself.
QString MissingRemedy(const QString& path) {
    // A relative path is resolved against the current directory; "/a/b/x.qnt" gives "/a/b".
    const QString folder = QFileInfo(path).absolutePath();
    struct stat status {};
    // The folder comes before the file: with the folder missing, the lookup of the file would fail
    // too, and the advice would be to put back a file that has nowhere to go.
    if (!Entry(folder, status))
        return QStringLiteral("Its folder %1 is missing: create the folder, then try again.")
            .arg(QDir::toNativeSeparators(folder));
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("A file stands where its folder should be: move it away, then try again.");
    if (!Entry(path, status))
        return QStringLiteral("The file is gone (moved, renamed or deleted): put it back, or choose another, "
                              "then try again.");
    // Both entries exist now. Either the file came back since the error, or it is a link whose
    // target is missing: lstat finds the link itself.
    return QStringLiteral("Check the file and its folder, then try again.");
}

QString RemedyFor(int error, const QString& path) {
    struct stat status {};
    switch (error) {
    case 0:
        return QStringLiteral("Its contents are damaged: correct the file or move it away, then try again.");
    case EACCES:
    case EPERM:
        // The same errno covers two cases: an entry that is there may not be used, while a missing
        // one could not be created in its folder.
        return Entry(path, status)
                   ? QStringLiteral(
                         "You may not use it: give yourself the right to read and write it, then try "
                         "again.")
                   : QStringLiteral("You may not make files in its folder: give yourself the right to write "
                                    "there, then try again.");
    case EROFS:
        return QStringLiteral("It is on a read-only disk: make the disk writable, then try again.");
    case ENOENT:
        return MissingRemedy(path);
    case ENOTDIR:
        return QStringLiteral("A file stands where a folder of its path should be: move it away, then try "
                              "again.");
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

QString FileErrorText(const IoError& error, const QString& path, const QString& remedy,
                      const QString& outcome) {
    // A file refused for what it is (a pipe, a link, far too large) has no errno.
    const QString fitting = error.Refused() != IoError::Refusal::None
                                ? QStringLiteral("Move it away, then try again.")
                                : RemedyFor(error.Errno(), path);
    QString text = error.BoxText() + QStringLiteral("\n\n") + QDir::toNativeSeparators(path) +
                   QLatin1Char('\n') + (remedy.isEmpty() ? fitting : remedy);
    // An empty outcome adds nothing, so the text then ends with the advice and no trailing blank
    // line.
    if (!outcome.isEmpty())
        text += QStringLiteral("\n\n") + outcome;
    return text;
}

QString FileErrorText(int error, const QString& path, const QString& outcome) {
    return FileErrorText(IoError::FromErrno(error), path, QString(), outcome);
}
