// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QString>
#include <QStringList>

class PlayerLock;

// Every file the game keeps for a player, named here and nowhere else. Beside the
// profile "<name>.qnt" in the data folder lie the lock "<name>.lck" (playerlock.h), the
// statistics "<name>.qns" (written first to "<name>.qnw" and renamed), the hand history
// "<name>.qnh", the practice progress "<name>.qnp", the single set-aside statistics file
// of earlier versions "<name>.qnb", and the copies of damaged files set aside
// (setaside.h): "<name>.<yyyyMMdd-HHmmss>[-n]" with ".qnb" (statistics), ".qhb"
// (history) or ".qpb" (practice progress). No extension is longer than the profile's,
// so each file can be made whenever the profile can.
class PlayerFiles {
  public:
    enum class Kind { Profile, Lock, Stats, StatsWriting, History, Progress, OldStatsAside };
    static constexpr Kind kKinds[] = {Kind::Profile, Kind::Lock,     Kind::Stats,        Kind::StatsWriting,
                                      Kind::History, Kind::Progress, Kind::OldStatsAside};

    static inline const QString kProfileExtension = QStringLiteral(".qnt");
    // The copies set aside: the statistics and the history share one family (its newest
    // few kept together), the practice progress has its own.
    static inline const QString kStatsAside = QStringLiteral(".qnb");
    static inline const QString kHistoryAside = QStringLiteral(".qhb");
    static inline const QString kProgressAside = QStringLiteral(".qpb");
    static QStringList RecordAsideFamily() { return {kStatsAside, kHistoryAside}; }
    static QStringList ProgressAsideFamily() { return {kProgressAside}; }

    // The player `name` in folder (which may end in a separator).
    PlayerFiles(const QString& folder, const QString& name);
    // The player whose profile is at profilePath. A path without ".qnt" at its end (no
    // profile the game makes) is taken whole, and the other files' extensions added to it.
    static PlayerFiles OfProfile(const QString& profilePath);

    QString Path(Kind kind) const;
    QString Profile() const { return m_profile; }
    // What the copies set aside are named after: the profile's path without ".qnt".
    QString Stem() const { return m_stem; }
    // The copies set aside of the statistics and the history (the earlier versions'
    // single "<name>.qnb" first, when it is a file), and those of the practice progress;
    // oldest first.
    QStringList RecordCopies() const;
    QStringList ProgressCopies() const;
    // Every file of the player there is now, whatever its type (a folder, a link, a
    // pipe): the kinds in their order, then the copies set aside.
    QStringList Present() const;

    enum class Deletion {
        Deleted,      // the profile is gone, and so is every other file that could go
        InUse,        // another holder has the player's lock: nothing was touched
        ProfileStays, // the profile could not be deleted: the player's record stays too
    };
    // Deletes the player while holding the player's lock, taken with `lock` unless it
    // already holds this player: the profile first and, once it is gone, the player's
    // other files; the lock file goes last (also when the profile stays, as the next
    // choice of the player makes it again), and then the lock is let go. A file that
    // cannot be deleted stays, without a report; where no lock file can be made (a
    // read-only folder) the deletion is tried unlocked. Throws IoError as
    // PlayerLock::Take does when the lock file cannot be opened.
    Deletion Delete(PlayerLock& lock) const;

  private:
    struct Paths {
        QString profile;
        QString stem;
    };
    explicit PlayerFiles(Paths paths);

    QString m_profile;
    QString m_stem;
};
