// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/datafolder.h"

#include "store/uniquefd.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

int WriteProblemIn(const QString& folder) {
    QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".quintrel-XXXXXX")));
    UniqueFd fd(::mkostemp(probe.data(), O_CLOEXEC));
    if (!fd.Valid())
        return errno;
    fd.Reset();
    ::unlink(probe.constData());
    return 0;
}

bool CanWriteIn(const QString& folder) {
    return WriteProblemIn(folder) == 0;
}

QString UserDataDir() {
    // The same folder as the application data location under the name "quintrel", but
    // without renaming the application: its name also titles windows that have none.
    // Without a home folder the location starts at the root ("//.local/share" as given):
    // cleaned, it has one separator between each part.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/quintrel")) +
           QLatin1Char('/');
}

namespace {

// The game's own temporary names: ".quintrel-" and the six characters mkostemp picks.
bool TemporaryName(const QString& name) {
    static const QString prefix = QStringLiteral(".quintrel-");
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    for (const QChar c : QStringView(name).sliced(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// True when no process has the file open: a write lease is granted only then. Where the
// file system grants no leases at all, the file counts as held.
bool NotHeld(int fd) {
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0)
        return false;
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return true;
}

} // namespace

int RemoveLeftTemporaries(const QString& folder, const QDateTime& now, std::chrono::seconds stale) {
    int removed = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!TemporaryName(name))
            continue;
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        UniqueFd fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        const QDateTime changed = QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec);
        if (changed.secsTo(now) < stale.count() || !NotHeld(fd.Get()))
            continue;
        // Still the file examined, not one made under the same name meanwhile.
        struct stat named {};
        if (::lstat(path.constData(), &named) != 0 || named.st_ino != status.st_ino ||
            named.st_dev != status.st_dev)
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

QString ChooseDataDir(const QString& programDir) {
    if (CanWriteIn(programDir))
        return programDir;
    const QString user = UserDataDir();
    QDir().mkpath(user);
    return user;
}
