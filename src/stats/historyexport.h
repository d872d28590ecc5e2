// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Writes a hand history out as CSV (the header, then every line that reads as a hand)
// on a thread of its own, a block at a time, so that play goes on and memory stays the
// same whatever the history's length. The file at the path chosen is replaced only
// once the whole CSV is written: a cancelled or failed export leaves it as it was.
class HistoryExport {
  public:
    // Hears, on the export's thread, the hands written so far each time a piece of the
    // CSV has gone to the file.
    using Piece = std::function<void(std::int64_t hands)>;
    // Starts at once: `history` is the hand history, `path` the CSV file to write.
    HistoryExport(QString history, QString path, Piece piece = {});
    // Cancels an export still running and waits for its thread.
    ~HistoryExport();
    HistoryExport(const HistoryExport&) = delete;
    HistoryExport& operator=(const HistoryExport&) = delete;

    // The share of the history read so far, 0 to 1.
    double Progress() const;
    bool Finished() const { return m_finished.load(std::memory_order_acquire); }
    // Asks the export to stop; it leaves nothing at the path.
    void Cancel() { m_thread.request_stop(); }
    // Waits until the export has finished.
    void Wait();

    // Once finished: whether the CSV was written, and the hands it holds.
    bool Written() const { return Finished() && !m_error && !m_cancelled; }
    bool Cancelled() const { return Finished() && m_cancelled; }
    std::int64_t Hands() const { return m_hands.load(std::memory_order_relaxed); }
    // Once finished: why it failed, naming the file; no value when it did not.
    std::optional<QString> Error() const;

    // The name proposed for the export of a player's hands: "<name> hands.csv", with
    // the name cut short (at a character) where the whole would not fit in a file
    // name of the system's longest, 255 bytes.
    static QString FileName(const QString& player);

  private:
    void Run(std::stop_token stop);

    const QString m_history;
    const QString m_path;
    const Piece m_piece;
    std::atomic<std::int64_t> m_read{0};
    std::atomic<std::int64_t> m_size{0};
    std::atomic<std::int64_t> m_hands{0};
    std::atomic<bool> m_finished{false};
    // Set by the export's thread before m_finished.
    bool m_cancelled = false;
    std::optional<QString> m_error;
    std::mutex m_mutex;
    std::condition_variable_any m_done;
    std::jthread m_thread; // last: it stops and joins before the rest goes
};
