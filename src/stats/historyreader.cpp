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

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

bool HistoryReader::ForEachLine(std::int64_t from, const Line& line) const {
    QByteArray block(kBlock, Qt::Uninitialized);
    QByteArray carried; // the start of a line that goes on in the next block
    bool tooLong = false;
    bool afterReturn = false; // the last line ended at a CR, whose LF may follow
    std::int64_t lineStart = from;
    for (std::int64_t at = from; at < m_size;) {
        const std::int64_t length = std::min(kBlock, m_size - at);
        ReadAt(at, length, block.data());
        const char* bytes = block.constData();
        qsizetype start = 0;
        for (qsizetype end = 0; end < length; ++end) {
            const char c = bytes[end];
            if (!IsLineEnd(c))
                continue;
            if (c == '\n' && afterReturn && end == start && carried.isEmpty() && !tooLong) {
                // The LF of a CR LF: one line end.
                afterReturn = false;
                start = end + 1;
                lineStart = at + start;
                continue;
            }
            QByteArrayView piece(bytes + start, end - start);
            if (!tooLong && carried.size() + piece.size() <= kLongestLine) {
                if (!carried.isEmpty())
                    piece = carried.append(piece);
                if (!line(lineStart, piece))
                    return false;
            }
            carried.clear();
            tooLong = false;
            afterReturn = c == '\r';
            start = end + 1;
            lineStart = at + start;
        }
        const QByteArrayView rest(bytes + start, length - start);
        if (!rest.isEmpty())
            afterReturn = false;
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
    // The line being put together from its end backwards; no value until the first line
    // end is met (what follows the last one is a torn line). A CR LF reads as a line end
    // with an empty line between, which is no hand.
    std::optional<QByteArray> line;
    bool tooLong = false;
    auto take = [&] {
        if (line && !tooLong)
            if (auto hand = ParseCsvLine(*line))
                hands.push_back(*hand);
        line = QByteArray();
        tooLong = false;
    };
    for (std::int64_t end = m_size; end > 0 && hands.size() < limit;) {
        const std::int64_t from = std::max<std::int64_t>(0, end - kBlock);
        ReadAt(from, end - from, block.data());
        const char* bytes = block.constData();
        qsizetype stop = end - from;
        for (;;) {
            qsizetype lineEnd = stop - 1;
            while (lineEnd >= 0 && !IsLineEnd(bytes[lineEnd]))
                --lineEnd;
            const QByteArrayView piece(bytes + lineEnd + 1, stop - lineEnd - 1);
            if (line && !tooLong) {
                if (line->size() + piece.size() > kLongestLine) {
                    tooLong = true;
                    line->clear();
                } else {
                    line->prepend(piece);
                }
            }
            if (lineEnd < 0)
                break;
            // The piece was the whole start of the line: it is complete.
            take();
            if (hands.size() == limit)
                break;
            stop = lineEnd;
        }
        end = from;
        if (end == 0 && hands.size() < limit)
            take(); // the first line of the file
    }
    std::reverse(hands.begin(), hands.end());
    return hands;
}
