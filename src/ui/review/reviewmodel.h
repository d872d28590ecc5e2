// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "stats/review.h"

#include <QAbstractTableModel>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>
#include <unordered_set>
#include <vector>

// The review's rows for a table view: a thin adapter over review::Review. The whole
// history is indexed on a thread of its own; the hands played since are added on the
// UI thread (a few lines). The best holds of the rows shown are worked out a stake at
// a time between the view's paints.
class ReviewModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ReviewModel(review::Engine engine, QObject* parent = nullptr);
    ~ReviewModel() override;

    // Reads the history at path: the whole of it when it is new here or was cut short,
    // else the hands added since the last reading. An empty path shows no rows.
    void Refresh(const QString& path);
    // True while the whole history is being indexed.
    bool Loading() const { return m_thread.joinable(); }
    // Why the history could not be read, if it could not.
    const QString& Error() const { return m_error; }

    void SetMistakesOnly(bool only);
    review::Review& Core() { return m_review; }
    // True for the row of the first hand played after a reset of the player: its date
    // is marked.
    bool AfterReset(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts by the columns the index keeps; the others leave the order as it is.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  signals:
    // The whole history was indexed (or could not be read).
    void Loaded();
    // Hands were added after a hand.
    void Grown();

  private:
    void StartLoading(const QString& path);
    struct Built {
        review::Review review;
        QString error;
        bool cancelled = false;
        std::unordered_set<std::int64_t> afterReset;
        bool resetPending = false;
    };
    // Marks the first hand after each reset among the hands just read (entries, in the
    // order of the file, read from `from` on); a reset after the last of them waits for
    // the next hand.
    static void MarkResets(const HistoryReader& reader, std::int64_t from,
                           const std::vector<review::Entry>& entries,
                           std::unordered_set<std::int64_t>& afterReset, bool& resetPending);
    void Take(std::shared_ptr<Built> built, unsigned generation);
    void WorkOnBest();

    mutable review::Review m_review;
    std::unordered_set<std::int64_t> m_afterReset; // the offsets of the hands that follow a reset
    bool m_resetPending = false;                   // a reset after the last hand read
    QString m_path;
    QString m_error;
    QString m_wanted; // a path asked for while the history was being indexed
    unsigned m_generation = 0;
    QTimer m_bestTimer;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
};
