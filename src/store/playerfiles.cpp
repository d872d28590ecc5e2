// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/playerfiles.h"

#include "store/playerlock.h"
#include "store/setaside.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Works out the names of a player's files and deletes them as a set. Two strings carry everything:
// the profile's path as given, and the stem that the other extensions are added to. Path builds
// names without touching the disk, Present keeps those that exist, and Delete goes through that
// list under the player's lock once the profile is gone.
const char* ExtensionOf(PlayerFiles::Kind kind) {
    switch (kind) {
    case PlayerFiles::Kind::Profile:
        return ".qnt";
    case PlayerFiles::Kind::Lock:
        return ".lck";
    case PlayerFiles::Kind::Stats:
        return ".qns";
    case PlayerFiles::Kind::StatsWriting:
        return ".qnw";
    case PlayerFiles::Kind::History:
        return ".qnh";
    case PlayerFiles::Kind::Progress:
        return ".qnp";
    case PlayerFiles::Kind::OldStatsAside:
        return ".qnb";
    }
    return "";
}

// True when there is an entry of that name, a dangling link included.
bool Exists(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace

// Paths wraps the two strings because a constructor taking two QStrings would clash with the
// public one for folder and name.
PlayerFiles::PlayerFiles(Paths paths) : m_profile(std::move(paths.profile)), m_stem(std::move(paths.stem)) {}

PlayerFiles::PlayerFiles(const QString& folder, const QString& name)
    : m_stem(folder.endsWith('/') ? folder + name : folder + '/' + name) {
    m_profile = m_stem + kProfileExtension;
}

// "/d/Ann.qnt" has the stem "/d/Ann"; "/d/Ann.txt" is its own stem, so its lock is
// "/d/Ann.txt.lck".
PlayerFiles PlayerFiles::OfProfile(const QString& profilePath) {
    const bool ours = profilePath.endsWith(kProfileExtension);
    return PlayerFiles(
        Paths{profilePath, ours ? profilePath.chopped(kProfileExtension.size()) : profilePath});
}

QString PlayerFiles::Path(Kind kind) const {
    return kind == Kind::Profile ? m_profile : m_stem + QLatin1String(ExtensionOf(kind));
}

QStringList PlayerFiles::RecordCopies() const {
    QStringList copies = setaside::Copies(m_stem, RecordAsideFamily());
    if (QFileInfo(Path(Kind::OldStatsAside)).isFile())
        copies.prepend(Path(Kind::OldStatsAside));
    return copies;
}

QStringList PlayerFiles::ProgressCopies() const {
    return setaside::Copies(m_stem, ProgressAsideFamily());
}

QStringList PlayerFiles::Present() const {
    QStringList present;
    for (const Kind kind : kKinds)
        if (Exists(Path(kind)))
            present << Path(kind);
    // RecordCopies is not used here: it can include the OldStatsAside file, which the loop over
    // kKinds has already listed.
    for (const QString& copy : setaside::Copies(m_stem, RecordAsideFamily()) + ProgressCopies())
        present << copy;
    return present;
}

PlayerFiles::Deletion PlayerFiles::Delete(PlayerLock& lock) const {
    // Where no lock file can be made (a read-only folder) nothing can be deleted
    // either; the attempt goes on unlocked and fails quietly.
    if ((!lock.Held() || lock.ProfilePath() != m_profile) &&
        lock.Take(m_profile) == PlayerLock::Taking::InUse)
        return Deletion::InUse;
    ::unlink(QFile::encodeName(m_profile).constData());
    // The entry's absence decides, not the result of unlink, so a profile that was already missing
    // still has its other files cleared away.
    const bool gone = !Exists(m_profile);
    if (gone) {
        for (const QString& path : Present())
            if (path != Path(Kind::Lock))
                QFile::remove(path);
    }
    ::unlink(QFile::encodeName(Path(Kind::Lock)).constData());
    // Released only after the unlink, so no other copy can hold the lock on the file while its
    // name is being removed.
    lock.Release();
    return gone ? Deletion::Deleted : Deletion::ProfileStays;
}
