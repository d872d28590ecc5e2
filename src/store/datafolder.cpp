#include "store/datafolder.h"

#include "store/uniquefd.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

bool CanWriteIn(const QString& folder) {
    QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".quintrel-XXXXXX")));
    UniqueFd fd(::mkostemp(probe.data(), O_CLOEXEC));
    if (!fd.Valid())
        return false;
    fd.Reset();
    ::unlink(probe.constData());
    return true;
}

QString UserDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QLatin1Char('/');
}

QString ChooseDataDir(const QString& programDir) {
    if (CanWriteIn(programDir))
        return programDir;
    const QString user = UserDataDir();
    QDir().mkpath(user);
    return user;
}
