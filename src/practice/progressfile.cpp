// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/progressfile.h"

#include "store/fileerror.h"
#include "store/playerfiles.h"
#include "store/setaside.h"
#include "store/textfile.h"
#include "store/uniquefd.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace practice {

namespace {

// Keeps a player's drill scores in a small text file and avoids writing over one it cannot use.
// The constructor takes the bytes from ReadSmall, then tests in turn for a plain file, write
// protection, a later version and damage; it ends with loaded scores, a fresh start or m_writable
// cleared. Lines writes what Parse reads back, apart from the rounding of the costs. Add changes
// memory only, so the scores reach the disk when Save is called, and Save does nothing unless
// Writable holds.
const QByteArray kTitle = "quintrel-practice ";
constexpr int kVersion = 1;
const QString kFirstLine = QString::fromLatin1(kTitle) + QString::number(kVersion);

// The version a progress file's first line names; 0 for a file without one.
int VersionOf(const QByteArray& bytes) {
    if (!bytes.startsWith(kTitle))
        return 0;
    qsizetype end = kTitle.size();
    // At most nine digits are taken, so the number fits an int whatever the file holds. A title
    // with no digit after it gives an empty text, which toInt turns into 0.
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9' && end - kTitle.size() < 9)
        ++end;
    return bytes.mid(kTitle.size(), end - kTitle.size()).toInt();
}

enum class Read { Missing, NotPlain, Failed, Read };

// The file's bytes, read without blocking and never more than kLargest + 1 of them.
Read ReadSmall(const QString& path, QByteArray& bytes) {
    // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before fstat could
    // tell that it is no plain file.
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid())
        return errno == ENOENT ? Read::Missing : Read::Failed;
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0)
        return Read::Failed;
    if (!S_ISREG(status.st_mode))
        return Read::NotPlain;
    // The one byte beyond the limit tells a file of exactly 65,536 bytes, which is accepted, from
    // a larger one, which fills all 65,537 and fails the constructor's size test.
    bytes.resize(ProgressFile::kLargest + 1);
    qsizetype done = 0;
    // A read may return less than asked for, so it is repeated until the end of the file or a full
    // buffer.
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd.Get(), bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Read::Failed;
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return Read::Read;
}

bool Plausible(const Score& s) {
    // No more hands than a player could check in a lifetime, the best among them, the
    // costs never negative.
    return s.hands >= 0 && s.hands < 1'000'000'000 && s.best >= 0 && s.best <= s.hands &&
           std::isfinite(s.cost) && s.cost >= 0 && std::isfinite(s.costPercent) && s.costPercent >= 0 &&
           (s.hands > 0 || (s.cost == 0 && s.costPercent == 0));
}

} // namespace

QString ProgressFile::PathFor(const QString& profile) {
    return PlayerFiles::OfProfile(profile).Path(PlayerFiles::Kind::Progress);
}

QStringList ProgressFile::SetAsideCopies(const QString& profile) {
    return PlayerFiles::OfProfile(profile).ProgressCopies();
}

ProgressFile::ProgressFile(const QString& profile, const Tell& tell) : m_path(PathFor(profile)) {
    const QString name = QFileInfo(profile).completeBaseName();
    QByteArray bytes;
    switch (ReadSmall(m_path, bytes)) {
    case Read::Missing:
        return;
    case Read::NotPlain:
        m_writable = false;
        if (tell)
            tell(
                "The practice progress of " + name + " is kept in \"" + QFileInfo(m_path).fileName() +
                "\", which is not a plain file. It was left alone, and this session's practice is not kept.");
        return;
    // A failed read yields no scores: bytes is then either still empty, which Parse refuses, or at
    // its full kLargest + 1, which the size tests refuse.
    case Read::Failed:
    case Read::Read:
        break;
    }
    // Tested before the version and the damage, so a read-only file is never set aside; if it does
    // not parse, the session starts from empty scores.
    if (IsReadOnlyFile(m_path)) {
        // The player's choice: read, and left as it is.
        m_writable = false;
        if (bytes.size() <= kLargest)
            if (auto parsed = Parse(bytes)) {
                // Only the scores and unknown lines are taken over, since the parsed object has an
                // empty m_path.
                m_scores = parsed->m_scores;
                m_unknown = parsed->m_unknown;
            }
        if (tell)
            tell("The practice progress of " + name + " in \"" + QDir::toNativeSeparators(m_path) +
                 "\" is read-only. It is left as it is, and this session's practice is not kept.");
        return;
    }
    // This has to come before Parse, which accepts only the current first line and would have a
    // later version's file set aside as damaged.
    if (VersionOf(bytes) > kVersion) {
        // A later version's progress: neither read nor written over.
        m_writable = false;
        if (tell)
            tell("The practice progress of " + name + " in \"" + QDir::toNativeSeparators(m_path) +
                 "\" was written by a later version of the game. It is left as it is, and this session's "
                 "practice is not kept.");
        return;
    }
    if (bytes.size() <= kLargest) {
        if (auto parsed = Parse(bytes)) {
            m_scores = parsed->m_scores;
            m_unknown = parsed->m_unknown;
            return;
        }
    }
    // Whatever the file holds is kept for a look, out of the way of the fresh progress.
    try {
        const QString aside =
            setaside::SetAside(m_path, PlayerFiles::OfProfile(profile).Stem(), kSetAsideExtension,
                               PlayerFiles::ProgressAsideFamily(), QDateTime::currentDateTimeUtc());
        if (tell)
            tell("The practice progress of " + name + " could not be read. It was set aside as \"" +
                 QFileInfo(aside).fileName() + "\", and new progress begins now.");
    } catch (const IoError& error) {
        // The damaged file is still in its place, so saving is turned off to keep Save from
        // replacing it.
        m_writable = false;
        if (tell)
            tell(
                FileErrorText(error, m_path, QString(),
                              "The practice progress of " + name +
                                  " could not be read, nor set aside. This session's practice is not kept."));
    }
}

std::optional<ProgressFile> ProgressFile::Parse(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    // A final line end leaves one empty piece after the split. Only that one is dropped; an empty
    // line elsewhere has one field instead of five and makes the file damaged.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ProgressFile progress;
    if (lines.isEmpty() || lines.first().trimmed() != kFirstLine.toLatin1())
        return std::nullopt;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 5)
            return std::nullopt;
        bool ok[4] = {};
        Score s;
        s.hands = f[1].toLongLong(&ok[0]);
        s.best = f[2].toLongLong(&ok[1]);
        s.cost = f[3].toDouble(&ok[2]);
        s.costPercent = f[4].toDouble(&ok[3]);
        // The numbers are checked before the drill's word, so a line of an unknown drill must also
        // have five fields and plausible figures.
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || !Plausible(s))
            return std::nullopt;
        const auto kind = DrillFromKey(f[0].toStdString());
        if (!kind) {
            // A later version's drill: kept, not understood.
            progress.m_unknown << QString::fromLatin1(line);
            continue;
        }
        // A second line for a known drill makes the whole file damaged, rather than one score
        // silently replacing the other.
        if (progress.m_scores.count(*kind))
            return std::nullopt;
        progress.m_scores[*kind] = s;
    }
    return progress;
}

QStringList ProgressFile::Lines() const {
    QStringList lines{kFirstLine};
    // Known drills come in the order of DrillKind, the map's key, and unknown lines follow. The
    // costs are rounded only in the text, so 125.504 is written as 125.50 while memory keeps the
    // full sum.
    for (const auto& [kind, s] : m_scores)
        lines << QString("%1 %2 %3 %4 %5")
                     .arg(QString::fromStdString(DrillKey(kind)))
                     .arg(s.hands)
                     .arg(s.best)
                     .arg(s.cost, 0, 'f', 2)
                     .arg(s.costPercent, 0, 'f', 3);
    return lines + m_unknown;
}

Score ProgressFile::For(DrillKind kind) const {
    // Looking up with find adds no entry, so asking for a drill never played does not put a line
    // of zeros in the file.
    const auto found = m_scores.find(kind);
    return found == m_scores.end() ? Score{} : found->second;
}

void ProgressFile::Add(DrillKind kind, const Check& check) {
    m_scores[kind].Add(check);
}

void ProgressFile::Save() const {
    if (!Writable())
        return;
    WriteLines(m_path, Lines());
}

} // namespace practice
