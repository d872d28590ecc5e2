#include "stats/statsrecorder.h"

#include "practice/progressfile.h"
#include "store/textfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kProfileExtension = QStringLiteral(".qnt");

QString Companion(const QString& profile, const char* extension) {
    const QString base =
        profile.endsWith(kProfileExtension) ? profile.chopped(kProfileExtension.size()) : profile;
    return base + QLatin1String(extension);
}

QString SystemMessage(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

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

// Opens path with the flags, writes the bytes and closes it; 0, or the errno of the
// failure.
int WriteFile(const QString& path, int flags, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Reads a whole file; empty when it does not exist. Throws IoError.
QByteArray ReadIfThere(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(file.errorString().toStdString());
    return file.readAll();
}

} // namespace

StatsRecorder::StatsRecorder(Tell tell, Clock clock) : m_tell(std::move(tell)), m_clock(std::move(clock)) {
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTimeUtc(); };
}

QString StatsRecorder::StatsPath(const QString& profile) {
    return Companion(profile, ".qns");
}

QString StatsRecorder::HistoryPath(const QString& profile) {
    return Companion(profile, ".qnh");
}

QString StatsRecorder::SetAsidePath(const QString& profile) {
    return Companion(profile, ".qnb");
}

QString StatsRecorder::WritingPath(const QString& profile) {
    return Companion(profile, ".qnw");
}

bool StatsRecorder::DeletePlayerFiles(const QString& profile) {
    QFile::remove(profile);
    if (QFileInfo::exists(profile))
        return false;
    for (const QString& path :
         {StatsPath(profile), HistoryPath(profile), SetAsidePath(profile), WritingPath(profile),
          practice::ProgressFile::PathFor(profile), practice::ProgressFile::SetAsidePath(profile)})
        QFile::remove(path);
    return true;
}

void StatsRecorder::TellOnce(const QString& text) {
    if (m_told)
        return;
    m_told = true;
    if (m_tell)
        m_tell(text);
}

void StatsRecorder::PlayerLoaded(const QString& file, const QString& name, std::int32_t cash, std::int32_t) {
    m_writer.Drain();
    m_profile = file;
    m_name = name;
    m_session = {};
    m_lifetime = {};
    m_told = false;
    m_dealt = m_drawn = false;
    m_loansSinceHand = 0;
    m_played = false;
    m_loadedCash = cash;
    LoadLifetime();
    RepairHistory();
}

void StatsRecorder::LoadLifetime() {
    const QString path = StatsPath(m_profile);
    if (!QFileInfo::exists(path))
        return;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        if (auto stats = ParseStats(file.readAll())) {
            m_lifetime = *stats;
            return;
        }
        file.close();
    }
    // Whatever the file holds is kept for a look, out of the way of the fresh figures.
    const QString aside = SetAsidePath(m_profile);
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        TellOnce("The statistics of " + m_name + " could not be read. They were set aside as \"" +
                 QFileInfo(aside).fileName() + "\", and new statistics begin now.");
    else
        TellOnce("The statistics of " + m_name + " could not be read, nor set aside (" + file.errorString() +
                 "). New statistics begin now.");
}

// A crash while appending can leave part of a line at the end of the history; it is
// cut off, so the next hand's line starts on a line of its own.
void StatsRecorder::RepairHistory() {
    QFile file(HistoryPath(m_profile));
    if (!file.exists() || file.size() == 0 || !file.open(QIODevice::ReadWrite))
        return;
    qint64 end = file.size();
    constexpr qint64 kChunk = 4096;
    while (end > 0) {
        const qint64 from = std::max<qint64>(0, end - kChunk);
        file.seek(from);
        const QByteArray chunk = file.read(end - from);
        if (chunk.size() != end - from)
            return;
        const qsizetype newline = chunk.lastIndexOf('\n');
        if (newline >= 0) {
            end = from + newline + 1;
            break;
        }
        end = from;
    }
    if (end != file.size())
        file.resize(end);
}

void StatsRecorder::PlayerReset(std::int32_t, std::int32_t) {
    ResetPlayer();
}

void StatsRecorder::ResetPlayer() {
    if (!HasPlayer())
        return;
    m_session = {};
    m_lifetime = {};
    m_dealt = m_drawn = false;
    m_loansSinceHand = 0;
    m_played = false;
    m_loadedCash = 0;
    m_writer.Drain();
    QFile::remove(HistoryPath(m_profile));
    QFile::remove(SetAsidePath(m_profile));
    QFile::remove(StatsPath(m_profile));
    if (QFileInfo::exists(HistoryPath(m_profile)) || QFileInfo::exists(StatsPath(m_profile)))
        TellOnce("The statistics of " + m_name + " could not be cleared.");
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
    m_writer.Drain();
}

// The figures go to a file of their own name's length, which then replaces the old
// one: a crash leaves the old file or the new one whole. It is not forced to the disk
// (that alone costs several milliseconds a hand); a file that a power cut leaves
// damaged is set aside at the next start like any other.
void StatsRecorder::Save() {
    const QString writing = WritingPath(m_profile);
    const QString path = StatsPath(m_profile);
    m_writer.Post(
        [writing, path, bytes = JoinLines(StatsLines(m_lifetime))] {
            int error = WriteFile(writing, O_CREAT | O_TRUNC, bytes);
            if (error == 0 &&
                ::rename(QFile::encodeName(writing).constData(), QFile::encodeName(path).constData()) != 0)
                error = errno;
            if (error != 0)
                QFile::remove(writing);
            return error;
        },
        [this, name = m_name](int error) {
            TellOnce("The statistics of " + name + " could not be saved (" + SystemMessage(error) +
                     "). The game goes on.");
        });
}

// One write of one whole line: a crash can cut only that line short, and a line cut
// short is left out when the history is read.
void StatsRecorder::Append(const HandRecord& record) {
    m_writer.Post([path = HistoryPath(m_profile),
                   line = CsvLine(record) + "\r\n"] { return WriteFile(path, O_CREAT | O_APPEND, line); },
                  [this, name = m_name](int error) {
                      TellOnce("The hand history of " + name + " could not be saved (" +
                               SystemMessage(error) + "). The game goes on.");
                  });
}

std::vector<HandRecord> StatsRecorder::RecentHands(std::size_t limit) const {
    if (!HasPlayer())
        return {};
    m_writer.Drain();
    try {
        return ParseHistory(ReadIfThere(HistoryPath(m_profile)), limit);
    } catch (const IoError&) {
        return {};
    }
}

void StatsRecorder::ExportHistory(const QString& path) const {
    QStringList lines{QString::fromLatin1(CsvHeader())};
    m_writer.Drain();
    if (HasPlayer())
        for (const HandRecord& record : ParseHistory(ReadIfThere(HistoryPath(m_profile))))
            lines << QString::fromLatin1(CsvLine(record));
    WriteLines(path, lines);
}
