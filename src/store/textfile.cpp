// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/textfile.h"

#include "store/uniquefd.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kEndOfText = 26; // Ctrl+Z

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

UniqueFd OpenRegular(const QString& path, int flags, struct stat* status) {
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (writing)
        flags |= O_NOFOLLOW;
    UniqueFd fd(::open(QFile::encodeName(path).constData(), flags, 0666));
    if (!fd.Valid()) {
        // A pipe opened for writing with no reader; a link met by O_NOFOLLOW.
        if (errno == ENXIO)
            throw IoError::NotRegular(path);
        if (writing && errno == ELOOP)
            throw IoError::SymbolicLink(path);
        throw IoError::FromErrno(errno);
    }
    struct stat own {};
    struct stat& st = status ? *status : own;
    if (::fstat(fd.Get(), &st) != 0)
        throw IoError::FromErrno(errno);
    if (S_ISDIR(st.st_mode))
        throw IoError::FromErrno(EISDIR);
    if (!S_ISREG(st.st_mode))
        throw IoError::NotRegular(path);
    return fd;
}

bool IsReadOnlyFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0 || S_ISLNK(status.st_mode))
        return false;
    return ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EROFS);
}

// Through the system calls themselves, so that a failure carries the system's own
// errno and message.
QByteArray ReadBytes(const QString& path, qint64 maxBytes) {
    struct stat status {};
    const UniqueFd fd = OpenRegular(path, O_RDONLY, &status);
    if (maxBytes >= 0 && status.st_size > maxBytes)
        throw IoError::TooLarge(path);
    // With a limit, reserved at the size seen (a file that grows meanwhile is read as
    // far as the limit allows); without one, grown as it is read, so that a file too
    // large for memory fails as it fills it rather than at once.
    QByteArray bytes;
    if (maxBytes >= 0)
        bytes.reserve(qsizetype(status.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw IoError::FromErrno(errno);
        }
        if (got == 0)
            break;
        bytes.append(chunk, got);
        if (maxBytes >= 0 && bytes.size() > maxBytes)
            throw IoError::TooLarge(path);
    }
    return bytes;
}

namespace {

// The permissions a newly created file gets. The umask is read from the process's status
// file: umask() can only be read by setting it, and another thread (the statistics
// written behind play) may create a file at that moment, with the mask as set meanwhile.
// Only a system without that line (Linux before 4.7) reads it the old way.
mode_t NewFileMode() {
    unsigned mask = 0;
    bool found = false;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
    }
    if (!found) {
        mask = ::umask(0);
        ::umask(static_cast<mode_t>(mask));
    }
    return 0666 & ~static_cast<mode_t>(mask);
}

// The permissions the saved file is to have: those of a file already at target, which
// must be one this process may write (a folder or a read-only file is refused with the
// system's own word), or those of a new file.
mode_t ModeForSave(const QByteArray& target) {
    // Non-blocking, so that a pipe in the file's place cannot hang the game.
    const UniqueFd existing(::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!existing.Valid()) {
        // Nothing there (or a dangling link, which the save replaces): a new file.
        if (errno == ENOENT)
            return NewFileMode();
        // A pipe with nobody reading it.
        if (errno == ENXIO)
            throw IoError::NotRegular(QFile::decodeName(target));
        throw IoError::FromErrno(errno);
    }
    struct stat status {};
    if (::fstat(existing.Get(), &status) != 0)
        throw IoError::FromErrno(errno);
    // A pipe or a device is no file to replace: whatever made it keeps it.
    if (!S_ISREG(status.st_mode))
        throw IoError::NotRegular(QFile::decodeName(target));
    return status.st_mode & 07777;
}

// Writes every byte. The descriptor is unbuffered, so a write that stops half-way
// (a full disk, a file size limit) shows in its own result, and the next write gives
// the system's reason.
void WriteAll(int fd, QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            throw IoError::FromErrno(errno);
        }
        if (wrote == 0)
            throw IoError::FromErrno(EIO);
        done += wrote;
    }
}

} // namespace

IoError IoError::FromErrno(int error) {
    IoError made(std::generic_category().message(error));
    made.m_errno = error;
    return made;
}

IoError IoError::NotRegular(const QString& path) {
    IoError made(("\"" + path +
                  "\" is not a regular file (a named pipe, a device or a socket), so the game "
                  "leaves it alone. Move it away or remove it to go on")
                     .toStdString());
    made.m_refusal = Refusal::NotRegular;
    return made;
}

IoError IoError::SymbolicLink(const QString& path) {
    IoError made(
        ("\"" + path + "\" is a symbolic link, and the game never writes through one. Move it away to go on")
            .toStdString());
    made.m_refusal = Refusal::SymbolicLink;
    return made;
}

IoError IoError::TooLarge(const QString& path) {
    IoError made(("\"" + path + "\" is far larger than any the game writes").toStdString());
    made.m_refusal = Refusal::TooLarge;
    return made;
}

QString IoError::BoxText() const {
    return QString::fromUtf8(what()) + QLatin1Char('.');
}

LineReader::LineReader(const QString& path) : m_text(ReadBytes(path)) {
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
    return QString::fromUtf8(ReadLineBytes());
}

QByteArray LineReader::ReadLineBytes() {
    if (m_pos >= m_text.size())
        return {};
    const qsizetype start = m_pos;
    const qsizetype cr = m_text.indexOf('\r', m_pos);
    const qsizetype end = cr < 0 ? m_text.size() : cr;
    SkipPastLineEnd();
    return m_text.sliced(start, end - start);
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

ReplacingFile::ReplacingFile(const QString& path) : m_target(QFile::encodeName(path)) {
    const mode_t mode = ModeForSave(m_target);
    // The temporary file's name has a fixed length, so that any name the system takes
    // for the file itself can be saved.
    const qsizetype slash = m_target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : m_target.left(slash);
    m_temporary = folder + "/.quintrel-XXXXXX";
    m_fd = UniqueFd(::mkostemp(m_temporary.data(), O_CLOEXEC));
    if (!m_fd.Valid())
        throw IoError::FromErrno(errno);
    if (::fchmod(m_fd.Get(), mode) != 0) {
        const int error = errno;
        ::unlink(m_temporary.constData());
        throw IoError::FromErrno(error);
    }
}

ReplacingFile::~ReplacingFile() {
    m_fd.Reset();
    if (!m_committed)
        ::unlink(m_temporary.constData());
}

void ReplacingFile::Write(QByteArrayView bytes) {
    WriteAll(m_fd.Get(), bytes);
}

void ReplacingFile::Commit() {
    // On the disk before the rename, so that a crash leaves the old file or the new
    // one, never an empty one.
    if (::fsync(m_fd.Get()) != 0 || m_fd.Close() != 0)
        throw IoError::FromErrno(errno);
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        throw IoError::FromErrno(errno);
    m_committed = true;
}

void WriteLines(const QString& path, const QStringList& lines) {
    ReplacingFile file(path);
    file.Write(JoinLines(lines));
    file.Commit();
}
