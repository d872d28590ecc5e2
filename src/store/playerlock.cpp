// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/playerlock.h"

#include "store/playerfiles.h"
#include "store/textfile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

QString PlayerLock::LockPath(const QString& profilePath) {
    return PlayerFiles::OfProfile(profilePath).Path(PlayerFiles::Kind::Lock);
}

bool PlayerLock::Acquire(const QString& profilePath) {
    Release();
    const QByteArray lockPath = QFile::encodeName(LockPath(profilePath));
    for (;;) {
        // Close-on-exec, so that a program started from the game (the help page's
        // browser) does not carry the lock on after the game has ended.
        UniqueFd fd = OpenRegular(QFile::decodeName(lockPath), O_RDWR | O_CREAT);
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                return false;
            if (errno == EINTR)
                continue;
            throw IoError::FromErrno(errno);
        }
        // A copy deleting this player unlinks the lock file while it holds the lock;
        // a lock taken on that unlinked file guards nothing, so it is taken again on
        // whatever file now has the name.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd.Get(), &held) != 0)
            throw IoError::FromErrno(errno);
        if (::lstat(lockPath.constData(), &named) == 0 && SameFile(held, named)) {
            m_fd = std::move(fd);
            m_profile = profilePath;
            return true;
        }
    }
}

void PlayerLock::Release() {
    m_fd.Reset();
    m_profile.clear();
}
