// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A player's practice over all drills, in "<name>.qnp" beside the profile: a first line
// "quintrel-practice 1", then one line a drill: its word, the hands, the holds among the
// best, the cost in dollars and the cost in % of the bet summed over the hands, e.g.
// "close 40 31 125.50 13.750". It goes with the player (deleted with them, kept across
// Reset Player) and is rewritten whole, through a temporary file, after every check.
#include "practice/drill.h"
#include "store/playerfiles.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace practice {

class ProgressFile {
  public:
    // Shows a text to the player (an information box in the game).
    using Tell = std::function<void(const QString& text)>;

    // The file that goes with a profile's path (store/playerfiles.h).
    static QString PathFor(const QString& profile);
    // A damaged file is set aside beside the profile as "<name>.<yyyyMMdd-HHmmss>.qpb"
    // (the time in UTC), the newest few kept; these are the copies there, oldest first.
    static inline const QString kSetAsideExtension = PlayerFiles::kProgressAside;
    static QStringList SetAsideCopies(const QString& profile);
    // A file larger than this is no progress file of ours.
    static constexpr qint64 kLargest = 64 * 1024;

    // No player: nothing is read or written.
    ProgressFile() = default;
    // Reads the player's progress. A missing file is a fresh start. A damaged or
    // impossible one is set aside and `tell` says so once; one that is no plain file (a
    // pipe, a folder) or was written by a later version of the game is left alone, told
    // once, and nothing is saved this time.
    ProgressFile(const QString& profile, const Tell& tell);

    Score For(DrillKind kind) const;
    void Add(DrillKind kind, const Check& check);
    // Writes the file. Throws IoError; does nothing without a player or when the file
    // in its place was left alone.
    void Save() const;
    bool Writable() const { return !m_path.isEmpty() && m_writable; }

    // The file's lines as Save writes them, and their reading; nullopt when damaged.
    QStringList Lines() const;
    static std::optional<ProgressFile> Parse(const QByteArray& bytes);

  private:
    QString m_path;
    bool m_writable = true;
    std::map<DrillKind, Score> m_scores;
    QStringList m_unknown; // lines of drills this version does not know, kept as they are
};

} // namespace practice
