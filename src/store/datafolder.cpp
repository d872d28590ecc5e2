// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/datafolder.h"

#include "store/uniquefd.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <stdlib.h>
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
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/quintrel/");
}

QString ChooseDataDir(const QString& programDir) {
    if (CanWriteIn(programDir))
        return programDir;
    const QString user = UserDataDir();
    QDir().mkpath(user);
    return user;
}
