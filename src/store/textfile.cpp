#include "store/textfile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char kEndOfText = 26; // Ctrl+Z

std::string SystemMessage(int error) {
    return std::generic_category().message(error);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// Reads the whole file through the system calls themselves, so that a failure
// carries the system's own errno and message.
QByteArray ReadWholeFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw IoError(SystemMessage(errno));
    QByteArray bytes;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw IoError(SystemMessage(error));
        }
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    ::close(fd);
    return bytes;
}

} // namespace

QString IoError::BoxText() const {
    return QString::fromUtf8(what()) + QLatin1Char('.');
}

LineReader::LineReader(const QString& path) : m_text(ReadWholeFile(path)) {
    const qsizetype end = m_text.indexOf(kEndOfText);
    if (end >= 0)
        m_text.truncate(end);
}

LineReader LineReader::FromBytes(const QByteArray& bytes) {
    LineReader reader;
    const qsizetype end = bytes.indexOf(kEndOfText);
    reader.m_text = end >= 0 ? bytes.left(end) : bytes;
    return reader;
}

void LineReader::SkipPastLineEnd() {
    const qsizetype cr = m_text.indexOf('\r', m_pos);
    if (cr < 0) {
        m_pos = m_text.size();
        return;
    }
    m_pos = cr + 1;
    if (m_pos < m_text.size() && m_text[m_pos] == '\n')
        ++m_pos;
}

QString LineReader::ReadLine() {
    if (m_pos >= m_text.size())
        return {};
    const qsizetype start = m_pos;
    const qsizetype cr = m_text.indexOf('\r', m_pos);
    const qsizetype end = cr < 0 ? m_text.size() : cr;
    SkipPastLineEnd();
    return QString::fromUtf8(m_text.constData() + start, end - start);
}

std::int32_t LineReader::ReadNumber() {
    const qsizetype size = m_text.size();
    while (m_pos < size && (IsBlank(m_text[m_pos]) || IsLineBreak(m_text[m_pos])))
        ++m_pos;
    if (m_pos >= size)
        return 0;

    const qsizetype start = m_pos;
    while (m_pos < size && !IsBlank(m_text[m_pos]) && !IsLineBreak(m_text[m_pos]))
        ++m_pos;
    const qsizetype end = m_pos;
    // The rest of the line goes, whether the number converts or not.
    SkipPastLineEnd();

    qsizetype i = start;
    const bool negative = m_text[i] == '-';
    if (m_text[i] == '-' || m_text[i] == '+')
        ++i;
    if (i == end)
        throw IoError("Invalid numeric format");
    // The magnitude is gathered in 64 bits; 11 digits or more never fit, so it cannot
    // overflow before the range check stops it.
    const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                        : std::int64_t{std::numeric_limits<std::int32_t>::max()};
    std::int64_t magnitude = 0;
    for (; i < end; ++i) {
        const char c = m_text[i];
        if (c < '0' || c > '9')
            throw IoError("Invalid numeric format");
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            throw IoError("Invalid numeric format");
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

QByteArray JoinLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

void WriteLines(const QString& path, const QStringList& lines) {
    const QByteArray bytes = JoinLines(lines);
    QSaveFile file(path);
    // Unbuffered, so that a short write shows in write()'s own result: Qt's file
    // engine reports a write that stopped half-way (a full disk, a file size limit)
    // as a shorter count without an error, and a commit after it would put the cut
    // file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw IoError(file.errorString().toStdString());
    errno = 0;
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        const int error = errno != 0 ? errno : EIO;
        file.cancelWriting();
        throw IoError(SystemMessage(error));
    }
    if (!file.commit())
        throw IoError(file.errorString().toStdString());
}
