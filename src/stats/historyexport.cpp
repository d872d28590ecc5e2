// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/historyexport.h"

#include "stats/handrecord.h"
#include "stats/historyreader.h"
#include "store/textfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sys/resource.h>

namespace {

// The CSV is handed to the file in pieces of about this size.
constexpr qsizetype kPiece = 256 * 1024;
// How many bytes a file name may take.
constexpr qsizetype kLongestName = 255;

} // namespace

HistoryExport::HistoryExport(QString history, QString path, Piece piece)
    : m_history(std::move(history)), m_path(std::move(path)), m_piece(std::move(piece)),
      m_thread([this](std::stop_token stop) { Run(std::move(stop)); }) {}

HistoryExport::~HistoryExport() {
    Cancel();
}

double HistoryExport::Progress() const {
    const std::int64_t size = m_size.load(std::memory_order_relaxed);
    if (Finished())
        return 1;
    return size > 0 ? static_cast<double>(m_read.load(std::memory_order_relaxed)) / static_cast<double>(size)
                    : 0;
}

void HistoryExport::Wait() {
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return Finished(); });
}

std::optional<QString> HistoryExport::Error() const {
    return Finished() ? m_error : std::nullopt;
}

void HistoryExport::Run(std::stop_token stop) {
    // Play comes first: the export has the time the table leaves over.
    ::setpriority(PRIO_PROCESS, 0, 10);
    QString failing = m_path;
    try {
        ReplacingFile file(m_path);
        failing = m_history;
        const HistoryReader reader(m_history);
        m_size.store(reader.Size(), std::memory_order_relaxed);
        QByteArray out = CsvHeader() + "\r\n";
        out.reserve(kPiece + 2 * HistoryReader::kLongestLine);
        std::int64_t hands = 0;
        reader.ForEachLine(0, [&](std::int64_t offset, QByteArrayView line) {
            // A hand's line goes out as it stands, with the CSV's line end.
            if (ParseCsvLine(line)) {
                out += line;
                out += "\r\n";
                ++hands;
            }
            if (out.size() >= kPiece) {
                failing = m_path;
                file.Write(out);
                out.clear();
                failing = m_history;
                m_read.store(offset + line.size() + 1, std::memory_order_relaxed);
                m_hands.store(hands, std::memory_order_relaxed);
                if (m_piece)
                    m_piece(hands);
            }
            return !stop.stop_requested();
        });
        if (!stop.stop_requested()) {
            failing = m_path;
            file.Write(out);
            file.Commit();
            m_hands.store(hands, std::memory_order_relaxed);
        }
        m_cancelled = stop.stop_requested();
    } catch (const IoError& error) {
        m_error =
            "The hand history could not be exported to \"" + QDir::toNativeSeparators(m_path) + "\"" +
            (failing == m_path ? QString() : " (reading \"" + QDir::toNativeSeparators(m_history) + "\")") +
            ": " + error.BoxText();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_finished.store(true, std::memory_order_release);
    }
    m_done.notify_all();
}

QString HistoryExport::FileName(const QString& player) {
    const QString tail = QStringLiteral(" hands.csv");
    // No character takes less than a byte.
    QString name = player.left(kLongestName);
    while (QFile::encodeName(name + tail).size() > kLongestName) {
        name.chop(1);
        // A character outside the basic plane is two halves: both go together.
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name + tail;
}
