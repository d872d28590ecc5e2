// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "stats/handrecord.h"
#include "store/uniquefd.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Reads a hand history a block at a time, from any line on or back from the end, so
// that neither time nor memory grows with the whole history when only part of it is
// wanted. Only the bytes the file held when it was opened are read: hands appended
// meanwhile wait for the next reader. A line ends at CR LF, LF or CR. A line longer than
// any hand's is passed over without being kept, as is a last line without its line end
// (torn by a crash).
class HistoryReader {
  public:
    // Opens the file without blocking; a file that is not there reads as empty. Throws
    // IoError when it cannot be opened or is not a regular file.
    explicit HistoryReader(const QString& path);

    // The bytes there are to read.
    std::int64_t Size() const { return m_size; }

    // Hears each whole line (without its line end) and the offset where it starts; false
    // stops the reading.
    using Line = std::function<bool(std::int64_t offset, QByteArrayView line)>;
    // Reads the lines from `from`, which is taken to be the start of a line, to the end.
    // False when the reading stopped early. Throws IoError.
    bool ForEachLine(std::int64_t from, const Line& line) const;
    // The last `limit` hands that read as hands, oldest first; the lines are read back
    // from the end and reading stops there. Throws IoError.
    std::vector<HandRecord> LastHands(std::size_t limit) const;

    // The longest line kept; a hand's line is about 120 bytes.
    static constexpr std::int64_t kLongestLine = 4096;
    // The bytes read at a time.
    static constexpr std::int64_t kBlock = 64 * 1024;

  private:
    // Reads [from, from + length) into buffer, which must hold that many bytes. Throws.
    void ReadAt(std::int64_t from, std::int64_t length, char* buffer) const;

    UniqueFd m_fd;
    std::int64_t m_size = 0;
};
