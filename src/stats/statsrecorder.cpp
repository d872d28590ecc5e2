// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/statsrecorder.h"

#include "stats/historyreader.h"
#include "store/fileerror.h"
#include "store/playerfiles.h"
#include "store/setaside.h"
#include "store/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Companion(const QString& profile, PlayerFiles::Kind kind) {
    return PlayerFiles::OfProfile(profile).Path(kind);
}

const QByteArray kHistoryTitlePrefix = "Quintrel history ";
constexpr int kHistoryVersion = 1;

// Writes all the bytes to an open file; 0, or the errno of the failure.
int WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return wrote < 0 ? errno : EIO;
        done += wrote;
    }
    return 0;
}

// The errno that stands for a refusal on the writer's thread, which reports numbers.
int ErrnoOf(const IoError& error) {
    switch (error.Refused()) {
    case IoError::Refusal::SymbolicLink:
        return ELOOP;
    case IoError::Refusal::NotRegular:
        return ENXIO;
    default:
        return error.Errno() != 0 ? error.Errno() : EIO;
    }
}

// Opens path for writing with the flags (never through a link, never a pipe), writes
// the bytes and closes it; 0, or the errno of the failure.
int WriteFile(const QString& path, int flags, const QByteArray& bytes) {
    UniqueFd fd;
    try {
        fd = OpenRegular(path, flags | O_WRONLY);
    } catch (const IoError& error) {
        return ErrnoOf(error);
    }
    int error = WriteAll(fd.Get(), bytes);
    if (fd.Close() != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

// The history's lines not yet in its file, oldest first: those of a hand whose append
// failed wait here for the next append. Only the writer's jobs touch it (one at a time),
// or the game's thread once the writer is drained.
struct StatsRecorder::Backlog {
    QString path;
    QByteArray lines;
};

namespace {

// Appends the backlog's lines to its history, whole or not at all: a write cut short (a
// full disk) is cut back to where it began and the lines stay in the backlog for the
// next append; a file that does not end a line (cut short by someone else) gets a line
// end first, so no hand is glued to the torn line; a file still empty gets the title
// first. 0, or the errno of the failure.
int AppendBacklog(StatsRecorder::Backlog& backlog, const QByteArray& title) {
    if (backlog.lines.isEmpty())
        return 0;
    struct stat status {};
    UniqueFd fd;
    try {
        fd = OpenRegular(backlog.path, O_RDWR | O_CREAT | O_APPEND, &status);
    } catch (const IoError& error) {
        return ErrnoOf(error);
    }
    QByteArray bytes;
    if (status.st_size == 0) {
        bytes = title;
    } else {
        char last = 0;
        if (::pread(fd.Get(), &last, 1, status.st_size - 1) == 1 && last != '\r' && last != '\n')
            bytes = "\r\n";
    }
    bytes += backlog.lines;
    int error = WriteAll(fd.Get(), bytes);
    if (error != 0)
        (void)::ftruncate(fd.Get(), status.st_size);
    if (fd.Close() != 0 && error == 0)
        error = errno;
    if (error == 0)
        backlog.lines.clear();
    return error;
}

// The version a history's first line names; 0 for a history without one.
int HistoryVersion(QByteArrayView firstLine) {
    if (!firstLine.startsWith(kHistoryTitlePrefix))
        return 0;
    bool ok = false;
    const int version = firstLine.sliced(kHistoryTitlePrefix.size()).toByteArray().toInt(&ok);
    return ok ? version : 0;
}

// A line of the history this version understands: a hand, a reset, the title.
bool Readable(QByteArrayView line) {
    if (line.count(',') == 14)
        return ParseCsvLine(line).has_value();
    return IsResetLine(line) || HistoryVersion(line) > 0;
}

// Longer than any line the history holds.
constexpr qsizetype kLongestLine = 4096;

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// What a look at a history from its end finds: where its last whole line ends, and
// whether it holds anything this version reads.
struct HistoryScan {
    qint64 wholeEnd = 0;
    bool readable = false;
};

// Reads the file backward in blocks: the last line end is near the end, and so is the
// last hand of a sound history, so only a history with nothing readable is read whole.
HistoryScan ScanHistory(int fd, qint64 size) {
    constexpr qint64 kBlock = 65536;
    HistoryScan scan;
    bool foundEnd = false;
    QByteArray tail; // the start of the line the blocks read so far begin inside
    qint64 from = size;
    while (from > 0 && !scan.readable) {
        const qint64 start = std::max<qint64>(0, from - kBlock);
        QByteArray block(start == from ? 0 : from - start, Qt::Uninitialized);
        if (::pread(fd, block.data(), size_t(block.size()), start) != block.size())
            return {size, true}; // unreadable now: left as it is
        from = start;
        if (!foundEnd) {
            for (qsizetype i = block.size() - 1; i >= 0; --i)
                if (IsLineEnd(block[i])) {
                    scan.wholeEnd = start + i + 1;
                    foundEnd = true;
                    block.truncate(i + 1);
                    break;
                }
            if (!foundEnd)
                continue;
        }
        QByteArray text = block + tail;
        // Whole lines lie after the first line end; what is before it joins the next block.
        qsizetype first = 0;
        while (first < text.size() && !IsLineEnd(text[first]))
            ++first;
        qsizetype end = text.size();
        while (end > first && !scan.readable) {
            qsizetype begin = end;
            while (begin > first && !IsLineEnd(text[begin - 1]))
                --begin;
            const QByteArrayView line = QByteArrayView(text).sliced(begin, end - begin);
            scan.readable = Readable(line);
            end = begin > first ? begin - 1 : first;
        }
        tail = text.left(first);
        // No line that long is one of ours: a mark of it is enough.
        if (tail.size() > kLongestLine)
            tail = "#";
    }
    if (!scan.readable && foundEnd && !tail.isEmpty())
        scan.readable = Readable(tail);
    return scan;
}

} // namespace

StatsRecorder::StatsRecorder(Tell tell, Clock clock)
    : m_tell(std::move(tell)), m_clock(std::move(clock)), m_backlog(std::make_shared<Backlog>()) {
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTimeUtc(); };
}

QString StatsRecorder::StatsPath(const QString& profile) {
    return Companion(profile, PlayerFiles::Kind::Stats);
}

QString StatsRecorder::HistoryPath(const QString& profile) {
    return Companion(profile, PlayerFiles::Kind::History);
}

QString StatsRecorder::WritingPath(const QString& profile) {
    return Companion(profile, PlayerFiles::Kind::StatsWriting);
}

QStringList StatsRecorder::SetAsideCopies(const QString& profile) {
    return PlayerFiles::OfProfile(profile).RecordCopies();
}

QByteArray StatsRecorder::HistoryTitle() {
    return kHistoryTitlePrefix + QByteArray::number(kHistoryVersion);
}

QString StatsRecorder::SetAsideFile(const QString& path, const QString& extension) {
    return setaside::SetAside(path, PlayerFiles::OfProfile(m_profile).Stem(), extension,
                              PlayerFiles::RecordAsideFamily(), m_clock());
}

void StatsRecorder::TellOnce(const QString& text) {
    if (m_told)
        return;
    m_told = true;
    if (m_tell)
        m_tell(text);
}

void StatsRecorder::PlayerLoaded(const QString& file, const QString& name, std::int32_t cash, std::int32_t) {
    // The last player's hands still waiting get a last chance.
    RetryBacklog();
    m_writer.Drain();
    m_profile = file;
    m_name = name;
    m_session = {};
    m_lifetime = {};
    m_told = false;
    m_writeStats = m_writeHistory = true;
    m_dealt = m_drawn = false;
    m_loansSinceHand = 0;
    m_played = false;
    m_loadedCash = cash;
    LoadLifetime();
    CheckHistory();
}

void StatsRecorder::LoadLifetime() {
    const QString path = StatsPath(m_profile);
    QByteArray bytes;
    try {
        bytes = ReadBytes(path, kMaxStatsFileBytes);
    } catch (const IoError& error) {
        if (error.Errno() == ENOENT)
            return;
        if (error.Refused() != IoError::Refusal::TooLarge) {
            // Not ours to replace (a pipe, a device, a folder) or not readable now: left
            // as it is, and not written over this time.
            m_writeStats = false;
            TellOnce(FileErrorText(error, path, QString(),
                                   "The statistics of " + m_name +
                                       " could not be read. They are not kept this time."));
            return;
        }
    }
    if (IsReadOnlyFile(path)) {
        // The player's choice: read, and left as it is.
        m_writeStats = false;
        if (auto stats = ParseStats(bytes))
            m_lifetime = *stats;
        TellOnce("The statistics of " + m_name + " in \"" + QDir::toNativeSeparators(path) +
                 "\" are read-only. They are left as they are and not kept this time.");
        return;
    }
    if (IsNewerStatsFile(bytes)) {
        m_writeStats = false;
        TellOnce("The statistics of " + m_name +
                 " were written by a later version of the game. They are left as they are and not kept "
                 "this time.");
        return;
    }
    if (auto stats = ParseStats(bytes)) {
        m_lifetime = *stats;
        return;
    }
    // Whatever the file holds is kept for a look, out of the way of the fresh figures.
    try {
        const QString aside = SetAsideFile(path, PlayerFiles::kStatsAside);
        TellOnce("The statistics of " + m_name + " could not be read. They were set aside as \"" +
                 QFileInfo(aside).fileName() + "\", and new statistics begin now.");
    } catch (const IoError& error) {
        m_writeStats = false;
        TellOnce("The statistics of " + m_name + " could not be read, nor set aside (" +
                 QString::fromUtf8(error.what()) + "). They are not kept this time.");
    }
}

// A crash while appending can leave part of a line at the end of the history; it is
// cut off, so the next hand's line starts on a line of its own. Nothing else is ever
// cut: lines this version does not read stay where they are. A history with nothing
// readable at all is set aside as the statistics are.
void StatsRecorder::CheckHistory() {
    const QString path = HistoryPath(m_profile);
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return;
    if (IsReadOnlyFile(path)) {
        m_writeHistory = false;
        TellOnce("The hand history of " + m_name + " in \"" + QDir::toNativeSeparators(path) +
                 "\" is read-only. It is left as it is and not kept this time.");
        return;
    }
    UniqueFd fd;
    try {
        fd = OpenRegular(path, O_RDWR, &status);
    } catch (const IoError& error) {
        if (error.Refused() != IoError::Refusal::None) {
            m_writeHistory = false;
            TellOnce(FileErrorText(error, path, QString(),
                                   "The hand history of " + m_name + " is not kept this time."));
        }
        // Otherwise (no permission) the first hand's line tells.
        return;
    }
    if (status.st_size == 0)
        return;
    QByteArray first(64, Qt::Uninitialized);
    const ssize_t got = ::pread(fd.Get(), first.data(), size_t(first.size()), 0);
    first.truncate(std::max<ssize_t>(got, 0));
    for (qsizetype i = 0; i < first.size(); ++i)
        if (IsLineEnd(first[i])) {
            first.truncate(i);
            break;
        }
    if (HistoryVersion(first) > kHistoryVersion) {
        m_writeHistory = false;
        TellOnce("The hand history of " + m_name +
                 " was written by a later version of the game. It is left as it is and not kept this time.");
        return;
    }
    const HistoryScan scan = ScanHistory(fd.Get(), status.st_size);
    const qint64 tail = status.st_size - scan.wholeEnd;
    if (tail > kLongestLine) {
        // No torn hand but something else that lacks its line end: it stays, ended, so
        // that the next hand starts a line of its own.
        (void)::pwrite(fd.Get(), "\r\n", 2, status.st_size);
    } else if (tail > 0) {
        (void)::ftruncate(fd.Get(), scan.wholeEnd);
    }
    if (scan.readable || (scan.wholeEnd == 0 && tail <= kLongestLine))
        return;
    fd.Reset();
    try {
        const QString aside = SetAsideFile(path, PlayerFiles::kHistoryAside);
        TellOnce("The hand history of " + m_name + " could not be read. It was set aside as \"" +
                 QFileInfo(aside).fileName() + "\", and a new history begins now.");
    } catch (const IoError& error) {
        m_writeHistory = false;
        TellOnce("The hand history of " + m_name + " could not be read, nor set aside (" +
                 QString::fromUtf8(error.what()) + "). It is not kept this time.");
    }
}

void StatsRecorder::PlayerReset(std::int32_t cash, std::int32_t loans) {
    MarkReset(cash, loans);
}

void StatsRecorder::MarkReset(std::int32_t cash, std::int32_t loans) {
    if (!HasPlayer())
        return;
    // A hand open across the reset is not recorded.
    m_dealt = m_drawn = false;
    m_loansSinceHand = 0;
    m_played = false;
    m_loadedCash = cash;
    const QDateTime now = QDateTime::fromSecsSinceEpoch(m_clock().toSecsSinceEpoch(), Qt::UTC);
    for (PlayerStats* stats : {&m_session, &m_lifetime}) {
        ++stats->resets;
        stats->lastReset = now;
    }
    Save();
    // A line the history's readers pass over, as they pass over any line that is no hand.
    AppendLine(ResetLine(now, cash, loans));
}

bool StatsRecorder::ClearPlayer() {
    if (!HasPlayer())
        return true;
    m_session = {};
    m_lifetime = {};
    m_dealt = m_drawn = false;
    m_loansSinceHand = 0;
    m_writer.Drain();
    m_backlog->lines.clear();
    bool cleared = true;
    if (m_writeHistory)
        QFile::remove(HistoryPath(m_profile));
    if (m_writeStats)
        QFile::remove(StatsPath(m_profile));
    for (const QString& path : {HistoryPath(m_profile), StatsPath(m_profile)}) {
        struct stat status {};
        cleared = cleared && ::lstat(QFile::encodeName(path).constData(), &status) != 0;
    }
    return cleared;
}

void StatsRecorder::HandDealt(const HandCards& cards, std::int32_t stake) {
    if (!HasPlayer())
        return;
    m_hand = {};
    m_hand.dealt = cards;
    m_hand.stake = stake;
    m_dealt = true;
    m_drawn = false;
}

void StatsRecorder::HandDrawn(const HandCards& finalCards, const HandHolds& held, HandCategory category,
                              std::int32_t win) {
    if (!m_dealt || category < kNothing || category > kRoyalFlush)
        return;
    m_hand.drawn = finalCards;
    m_hand.held = held;
    m_hand.category = category;
    m_hand.win = win;
    m_hand.winAfterDouble = win;
    if (m_advisor) {
        if (const auto advice = m_advisor(m_hand.dealt, held, m_hand.stake)) {
            m_hand.bestValue = advice->best;
            // A hold the advisor counts among the best costs nothing, whatever the rounding.
            m_hand.chosenValue = advice->chosenIsBest ? advice->best : advice->chosen;
        }
    }
    m_drawn = true;
}

void StatsRecorder::DoubleUpOffered(std::int32_t) {
    if (m_drawn)
        m_hand.doubleUp = HandRecord::DoubleUp::Declined;
}

void StatsRecorder::DoubleUpDeclined(std::int32_t) {
    if (m_drawn)
        m_hand.doubleUp = HandRecord::DoubleUp::Declined;
}

void StatsRecorder::DoubleUpPlayed(std::int32_t before, std::int32_t after) {
    if (m_drawn)
        m_hand.doubleUp = after > before ? HandRecord::DoubleUp::Won : HandRecord::DoubleUp::Lost;
}

void StatsRecorder::HandCompleted(std::int32_t win, std::int32_t cash, std::int32_t loans) {
    if (!m_drawn)
        return;
    const QDateTime now = m_clock().toUTC();
    m_hand.time = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch(), Qt::UTC);
    m_hand.winAfterDouble = win;
    m_hand.cash = cash;
    m_hand.loans = loans;
    m_hand.loansTaken = m_loansSinceHand;
    m_loansSinceHand = 0;
    m_dealt = m_drawn = false;
    m_played = true;
    m_session.Add(m_hand);
    m_lifetime.Add(m_hand);
    Append(m_hand);
    Save();
}

void StatsRecorder::LoanTaken(std::int32_t, std::int32_t) {
    if (!HasPlayer())
        return;
    ++m_session.loansTaken;
    ++m_lifetime.loansTaken;
    ++m_loansSinceHand;
    m_played = true;
    Save();
}

void StatsRecorder::LoansSettled(std::int32_t loansBefore, std::int32_t loansAfter, std::int32_t,
                                 bool bankrupt) {
    if (!HasPlayer())
        return;
    const std::int32_t repaid = std::max(0, loansBefore - loansAfter);
    m_session.loansRepaid += repaid;
    m_lifetime.loansRepaid += repaid;
    const bool declared = bankrupt && (m_played || m_loadedCash != 0);
    if (declared) {
        ++m_session.bankruptcies;
        ++m_lifetime.bankruptcies;
    }
    // The figures were saved after every hand and loan: a closing that changed nothing
    // leaves no file behind (a player who never played has none).
    if (repaid > 0 || declared)
        Save();
    // The closing's files are written, or their failure told, before the game ends.
    RetryBacklog();
    m_writer.Drain();
}

// The figures go to a file of their own name's length, which then replaces the old
// one: a crash leaves the old file or the new one whole. It is not forced to the disk
// (that alone costs several milliseconds a hand); a file that a power cut leaves
// damaged is set aside at the next start like any other.
void StatsRecorder::Save() {
    if (!m_writeStats)
        return;
    const QString writing = WritingPath(m_profile);
    const QString path = StatsPath(m_profile);
    m_writer.Post(
        [writing, path, bytes = JoinLines(StatsLines(m_lifetime))] {
            // Made read-only meanwhile: the rename would not ask.
            if (IsReadOnlyFile(path))
                return EACCES;
            int error = WriteFile(writing, O_CREAT | O_TRUNC, bytes);
            if (error == 0 &&
                ::rename(QFile::encodeName(writing).constData(), QFile::encodeName(path).constData()) != 0)
                error = errno;
            if (error != 0)
                QFile::remove(writing);
            return error;
        },
        [this, name = m_name, path](int error) {
            TellOnce(FileErrorText(error, path,
                                   "The statistics of " + name + " could not be saved. The game goes on."));
        });
}

void StatsRecorder::Append(const HandRecord& record) {
    AppendLine(CsvLine(record));
}

// One write of the lines waiting and the new one: a crash can cut only that write short,
// and a line cut short is left out when the history is read. A failed append leaves the
// file as it was and its lines waiting for the next, told once.
void StatsRecorder::AppendLine(const QByteArray& line) {
    if (!m_writeHistory)
        return;
    const QString path = HistoryPath(m_profile);
    m_writer.Post(
        [path, line = line + "\r\n", backlog = m_backlog] {
            if (backlog->path != path)
                *backlog = {path, {}};
            // Bounded: beyond it, the newest hands are the ones not kept.
            if (backlog->lines.size() + line.size() <= kBacklogBytes)
                backlog->lines += line;
            return AppendBacklog(*backlog, StatsRecorder::HistoryTitle() + "\r\n");
        },
        [this, path, name = m_name](int error) {
            TellOnce(
                FileErrorText(error, path,
                              "The hand history of " + name +
                                  " could not be saved. The hands not saved are kept and written with the "
                                  "next hand, if the file then takes them. The game goes on."));
        });
}

void StatsRecorder::RetryBacklog() {
    m_writer.Post(
        [backlog = m_backlog] { return AppendBacklog(*backlog, StatsRecorder::HistoryTitle() + "\r\n"); },
        [](int) {});
}

std::vector<HandRecord> StatsRecorder::RecentHands(std::size_t limit) const {
    if (!HasPlayer())
        return {};
    m_writer.Drain();
    try {
        return HistoryReader(HistoryPath(m_profile)).LastHands(limit);
    } catch (const IoError&) {
        return {};
    }
}

QString StatsRecorder::HistoryFile() const {
    if (!HasPlayer())
        return {};
    m_writer.Drain();
    return HistoryPath(m_profile);
}

std::unique_ptr<HistoryExport> StatsRecorder::ExportHistory(const QString& path) const {
    // The hands given to the writer are in the file before the export looks at it.
    m_writer.Drain();
    return std::make_unique<HistoryExport>(HasPlayer() ? HistoryPath(m_profile) : QString(), path);
}
