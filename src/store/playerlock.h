// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "store/uniquefd.h"

#include <QString>

// Marks a player as being played by this copy of the game for as long as the object
// holds it: an exclusive lock (flock) on the lock file beside the profile, "<name>.lck"
// for "<name>.qnt". The system drops the lock with the copy's last descriptor, so a copy
// that crashed or was killed leaves no stale lock behind; the file itself stays.
class PlayerLock {
  public:
    PlayerLock() = default;

    // The lock file that goes with a profile (playerfiles.h): ".qnt" at the end becomes
    // ".lck", so its name is exactly as long as the profile's.
    static QString LockPath(const QString& profilePath);

    // Takes the lock of the profile at profilePath, dropping any held before. False
    // when another holder has it, in this process or another. Throws IoError when the
    // lock file cannot be opened or created (a symbolic link, a pipe or a device in
    // its place is refused).
    bool Acquire(const QString& profilePath);

    enum class Taking {
        Held,     // the lock is held
        InUse,    // another holder has it
        Unmarked, // no lock file exists and none can be made (a read-only folder):
                  // nothing is held, and no other copy can mark the player either
    };
    // Acquire, but a lock file that does not exist and cannot be made for want of the
    // right to write (a read-only folder or disk) gives Unmarked instead of an error.
    // A lock file that exists but may not be written is locked through reading.
    Taking Take(const QString& profilePath);
    // Lets the lock go; the lock file goes too when this lock made it, so that a choice
    // that came to nothing leaves no file behind.
    void Abandon();
    void Release();
    // The system's reason the last Take gave Unmarked.
    int UnmarkedError() const { return m_unmarkedError; }
    bool Held() const { return m_fd.Valid(); }
    QString ProfilePath() const { return m_profile; }

  private:
    UniqueFd m_fd;
    QString m_profile;
    bool m_made = false;     // the lock file did not exist before it was taken
    int m_unmarkedError = 0; // why the last Take gave Unmarked
};
