// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/historyreader.h"

#include "store/textfile.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

HistoryReader::HistoryReader(const QString& path) {
    m_fd =
        UniqueFd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!m_fd.Valid()) {
        if (errno == ENOENT)
            return;
        throw IoError::FromErrno(errno);
    }
    struct stat status {};
    if (::fstat(m_fd.Get(), &status) != 0)
        throw IoError::FromErrno(errno);
    if (!S_ISREG(status.st_mode))
        throw IoError("Not a regular file");
    m_size = status.st_size;
}

void HistoryReader::ReadAt(std::int64_t from, std::int64_t length, char* buffer) const {
    std::int64_t done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(m_fd.Get(), buffer + done, static_cast<size_t>(length - done), from + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw IoError::FromErrno(errno);
        // Shorter than when it was opened: someone else cut it, and what is gone is
        // read as nothing.
        if (got == 0) {
            std::fill(buffer + done, buffer + length, '\n');
            return;
        }
        done += got;
    }
}

bool HistoryReader::ForEachLine(std::int64_t from, const Line& line) const {
    QByteArray block(kBlock, Qt::Uninitialized);
    QByteArray carried; // the start of a line that goes on in the next block
    bool tooLong = false;
    std::int64_t lineStart = from;
    for (std::int64_t at = from; at < m_size;) {
        const std::int64_t length = std::min(kBlock, m_size - at);
        ReadAt(at, length, block.data());
        const QByteArrayView bytes(block.constData(), length);
        qsizetype start = 0;
        for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', start)) {
            QByteArrayView piece = bytes.sliced(start, end - start);
            if (!tooLong && carried.size() + piece.size() <= kLongestLine) {
                if (!carried.isEmpty())
                    piece = carried.append(piece);
                if (!line(lineStart, piece))
                    return false;
            }
            carried.clear();
            tooLong = false;
            start = end + 1;
            lineStart = at + start;
        }
        const QByteArrayView rest = bytes.sliced(start);
        if (carried.size() + rest.size() > kLongestLine) {
            tooLong = true;
            carried.clear();
        } else if (!tooLong) {
            carried += rest;
        }
        at += length;
    }
    return true;
}

std::vector<HandRecord> HistoryReader::LastHands(std::size_t limit) const {
    std::vector<HandRecord> hands;
    QByteArray block(kBlock, Qt::Uninitialized);
    // The line being put together from its end backwards, with its line end; empty
    // until the first line end is met (what follows the last one is a torn line).
    QByteArray line;
    bool tooLong = false;
    auto take = [&] {
        if (!tooLong && !line.isEmpty())
            if (auto hand = ParseCsvLine(line))
                hands.push_back(*hand);
        line.clear();
        tooLong = false;
    };
    for (std::int64_t end = m_size; end > 0 && hands.size() < limit;) {
        const std::int64_t from = std::max<std::int64_t>(0, end - kBlock);
        ReadAt(from, end - from, block.data());
        const QByteArrayView bytes(block.constData(), end - from);
        qsizetype stop = bytes.size();
        for (;;) {
            const qsizetype newline = stop > 0 ? bytes.lastIndexOf('\n', stop - 1) : -1;
            const QByteArrayView piece = bytes.sliced(newline + 1, stop - newline - 1);
            if (!line.isEmpty() && !tooLong) {
                if (line.size() + piece.size() > kLongestLine + 1) {
                    tooLong = true;
                    line.clear();
                    line += '\n'; // still a line that has its end
                } else {
                    line.prepend(piece);
                }
            }
            if (newline < 0)
                break;
            // The piece was the whole start of the line: it is complete.
            take();
            if (hands.size() == limit)
                break;
            line += '\n';
            stop = newline;
        }
        end = from;
        if (end == 0 && hands.size() < limit)
            take(); // the first line of the file
    }
    std::reverse(hands.begin(), hands.end());
    return hands;
}
