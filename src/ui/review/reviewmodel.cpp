// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/review/reviewmodel.h"

#include "store/textfile.h"

#include <QFileInfo>

#include <algorithm>

using review::Column;

namespace {

// How soon the best holds are asked for again while a stake's engine is made.
constexpr int kEngineWaitMs = 15;

// The date of the first hand after a reset of the player, on the screen and when read out.
const QString kResetMark = QStringLiteral("\u21ba ");
const QString kResetWords = QStringLiteral("After a reset: ");

} // namespace

ReviewModel::ReviewModel(review::Engine engine, QObject* parent)
    : QAbstractTableModel(parent), m_review(std::move(engine)) {
    m_bestTimer.setSingleShot(true);
    connect(&m_bestTimer, &QTimer::timeout, this, &ReviewModel::WorkOnBest);
}

ReviewModel::~ReviewModel() {
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

void ReviewModel::Refresh(const QString& path) {
    if (Loading()) {
        m_wanted = path;
        return;
    }
    // No history (none yet, or cleared): no rows, and nothing that could not be read.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        beginResetModel();
        m_path = path;
        m_error.clear();
        m_review.Reset({});
        m_afterReset.clear();
        m_resetPending = false;
        endResetModel();
        emit Loaded();
        return;
    }
    if (path != m_path || !m_review.Reader()) {
        StartLoading(path);
        return;
    }
    // Only the hands played since: a few lines, read here.
    review::Index added = review::Build(path, m_review.End());
    if (!added.error.isEmpty() || (added.reader && added.reader->Size() < m_review.End())) {
        // Gone or cut short (cleared): read again from the start.
        StartLoading(path);
        return;
    }
    if (added.reader)
        MarkResets(*added.reader, m_review.End(), added.entries, m_afterReset, m_resetPending);
    if (added.entries.empty()) {
        m_review.Append(std::move(added));
        return;
    }
    // The rows come in where the order puts them, each announced on its own.
    const std::size_t count = added.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        review::Index one;
        one.reader = added.reader;
        one.end = i + 1 == count ? added.end : m_review.End();
        one.entries.push_back(added.entries[i]);
        const std::optional<int> row = m_review.Placing(added.entries[i]);
        if (row)
            beginInsertRows({}, *row, *row);
        m_review.Append(std::move(one));
        if (row)
            endInsertRows();
    }
    emit Grown();
}

void ReviewModel::StartLoading(const QString& path) {
    beginResetModel();
    m_path = path;
    m_error.clear();
    m_review.Reset({});
    m_afterReset.clear();
    m_resetPending = false;
    endResetModel();
    m_cancel = false;
    const unsigned generation = ++m_generation;
    // The rows are put in order there too, as they are shown now.
    auto built = std::make_shared<Built>(Built{review::Review(m_review.EngineOf()), {}, false, {}, false});
    built->review.Sort(m_review.SortColumn(), m_review.Descending());
    built->review.SetMistakesOnly(m_review.MistakesOnly());
    m_thread = std::thread([this, path, generation, built] {
        review::Index index = review::Build(path, 0, &m_cancel);
        built->error = index.error;
        built->cancelled = index.cancelled;
        if (!built->cancelled && index.reader)
            MarkResets(*index.reader, 0, index.entries, built->afterReset, built->resetPending);
        if (!built->cancelled)
            built->review.Reset(std::move(index));
        QMetaObject::invokeMethod(
            this, [this, built, generation] { Take(built, generation); }, Qt::QueuedConnection);
    });
}

void ReviewModel::Take(std::shared_ptr<Built> built, unsigned generation) {
    if (m_thread.joinable())
        m_thread.join();
    if (generation != m_generation || built->cancelled)
        return;
    beginResetModel();
    m_error = built->error;
    // The order or the filter chosen while the history was read.
    const review::Column column = m_review.SortColumn();
    const bool descending = m_review.Descending();
    const bool mistakes = m_review.MistakesOnly();
    m_review = std::move(built->review);
    m_afterReset = std::move(built->afterReset);
    m_resetPending = built->resetPending;
    if (column != m_review.SortColumn() || descending != m_review.Descending())
        m_review.Sort(column, descending);
    m_review.SetMistakesOnly(mistakes);
    endResetModel();
    emit Loaded();
    // A hand played meanwhile, or another player.
    if (!m_wanted.isEmpty()) {
        const QString wanted = std::exchange(m_wanted, QString());
        Refresh(wanted);
    }
}

void ReviewModel::MarkResets(const HistoryReader& reader, std::int64_t from,
                             const std::vector<review::Entry>& entries,
                             std::unordered_set<std::int64_t>& afterReset, bool& resetPending) {
    std::vector<std::int64_t> resets;
    try {
        reader.ForEachLine(from, [&resets](std::int64_t offset, QByteArrayView line) {
            if (IsResetLine(line))
                resets.push_back(offset);
            return true;
        });
    } catch (const IoError&) {
        // The hands were read; only their marks are missing.
    }
    auto next = entries.begin();
    if (resetPending && next != entries.end()) {
        afterReset.insert(next->offset);
        resetPending = false;
    }
    for (const std::int64_t reset : resets) {
        next = std::upper_bound(next, entries.end(), reset, [](std::int64_t at, const review::Entry& entry) {
            return at < entry.offset;
        });
        if (next == entries.end()) {
            resetPending = true;
            break;
        }
        afterReset.insert(next->offset);
    }
}

bool ReviewModel::AfterReset(int row) const {
    return row >= 0 && row < m_review.Rows() && m_afterReset.count(m_review.EntryAt(row).offset) > 0;
}

void ReviewModel::SetMistakesOnly(bool only) {
    beginResetModel();
    m_review.SetMistakesOnly(only);
    endResetModel();
}

int ReviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_review.Rows();
}

int ReviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : review::kColumns;
}

QVariant ReviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_review.Rows())
        return {};
    const auto column = static_cast<Column>(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        QString text = m_review.Text(index.row(), column);
        if (m_review.BestWaiting() && !m_bestTimer.isActive())
            const_cast<QTimer&>(m_bestTimer).start(0);
        if (column == Column::Date && AfterReset(index.row()))
            text = (role == Qt::DisplayRole ? kResetMark : kResetWords) + text;
        return text;
    }
    case Qt::ToolTipRole:
        if (column == Column::Date && AfterReset(index.row()))
            return QStringLiteral("The first hand after the player was reset");
        return {};
    case Qt::TextAlignmentRole:
        if (column == Column::Bet || column == Column::Cost || column == Column::Win)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ReviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= review::kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    const auto column = static_cast<Column>(section);
    if (role == Qt::DisplayRole)
        return review::ColumnName(column);
    // The first click on a heading shows the most first: the costliest hands, the best
    // final hands, the biggest wins and bets, the latest dates.
    if (role == Qt::InitialSortOrderRole)
        return static_cast<int>(Qt::DescendingOrder);
    if (role == Qt::ToolTipRole)
        return review::Sortable(column)
                   ? QString("Click to sort by %1").arg(review::ColumnName(column).toLower())
                   : QString("Not sortable: worked out only for the rows shown");
    return {};
}

void ReviewModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= review::kColumns || !review::Sortable(static_cast<Column>(column)))
        return;
    emit layoutAboutToBeChanged();
    m_review.Sort(static_cast<Column>(column), order == Qt::DescendingOrder);
    // No persistent index is kept across a sort: the rows are all new.
    const QModelIndexList kept = persistentIndexList();
    changePersistentIndexList(kept, QModelIndexList(kept.size()));
    emit layoutChanged();
}

void ReviewModel::WorkOnBest() {
    const bool worked = m_review.WorkOnBest();
    if (worked && m_review.Rows() > 0) {
        const int best = static_cast<int>(Column::Best);
        emit dataChanged(index(0, best), index(m_review.Rows() - 1, best), {Qt::DisplayRole});
    }
    if (m_review.BestWaiting())
        m_bestTimer.start(worked ? 0 : kEngineWaitMs);
}
