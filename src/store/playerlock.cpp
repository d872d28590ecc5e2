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
#include <unistd.h>

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

QString PlayerLock::LockPath(const QString& profilePath) {
    return PlayerFiles::OfProfile(profilePath).Path(PlayerFiles::Kind::Lock);
}

bool PlayerLock::Acquire(const QString& profilePath) {
    switch (Take(profilePath)) {
    case Taking::Held:
        return true;
    case Taking::InUse:
        return false;
    case Taking::Unmarked:
        break;
    }
    throw IoError::FromErrno(m_unmarkedError);
}

PlayerLock::Taking PlayerLock::Take(const QString& profilePath) {
    Release();
    const QByteArray lockPath = QFile::encodeName(LockPath(profilePath));
    for (;;) {
        struct stat named {};
        const bool existed = ::lstat(lockPath.constData(), &named) == 0;
        // Close-on-exec, so that a program started from the game (the help page's
        // browser) does not carry the lock on after the game has ended.
        UniqueFd fd;
        try {
            fd = OpenRegular(QFile::decodeName(lockPath), O_RDWR | O_CREAT);
        } catch (const IoError& error) {
            const int why = error.Errno();
            if (why != EACCES && why != EPERM && why != EROFS)
                throw;
            // A lock file that may not be written (its disk turned read-only) locks as
            // well when opened for reading; one that does not exist and cannot be made
            // leaves the player unmarked.
            if (::lstat(lockPath.constData(), &named) != 0) {
                m_unmarkedError = why;
                return Taking::Unmarked;
            }
            fd = OpenRegular(QFile::decodeName(lockPath), O_RDONLY);
        }
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                return Taking::InUse;
            if (errno == EINTR)
                continue;
            throw IoError::FromErrno(errno);
        }
        // A copy deleting this player unlinks the lock file while it holds the lock;
        // a lock taken on that unlinked file guards nothing, so it is taken again on
        // whatever file now has the name.
        struct stat held {};
        if (::fstat(fd.Get(), &held) != 0)
            throw IoError::FromErrno(errno);
        if (::lstat(lockPath.constData(), &named) == 0 && SameFile(held, named)) {
            m_fd = std::move(fd);
            m_profile = profilePath;
            m_made = !existed;
            return Taking::Held;
        }
    }
}

void PlayerLock::Abandon() {
    // Unlinked while still held, as a deletion does, so that no other copy can be
    // holding the file that goes.
    if (m_fd.Valid() && m_made)
        ::unlink(QFile::encodeName(LockPath(m_profile)).constData());
    Release();
}

void PlayerLock::Release() {
    m_fd.Reset();
    m_profile.clear();
    m_made = false;
}
