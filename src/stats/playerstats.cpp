// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/playerstats.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <cmath>

namespace {

// The title carries the file's version: a file of a later version is not this
// version's to read or to write.
const QByteArray kTitlePrefix = "Quintrel statistics ";
constexpr int kVersion = 1;
const QByteArray kTitle = kTitlePrefix + QByteArray::number(kVersion);
const QByteArray kEnd = "end";

// More hands than a hand a second would reach in 30,000 years: every sum the figures
// make of them (stakes, payouts) stays far from the 64-bit limit.
constexpr std::int64_t kMaxHands = 1'000'000'000'000;

bool Within(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

// Whether play could have produced the figures: every count within what the hands
// allow, every stake one the table takes, and the figures in agreement with each other.
bool Possible(const PlayerStats& s) {
    if (!Within(s.hands, 0, kMaxHands))
        return false;
    // Every hand has one category; the best is the highest reached.
    std::int64_t categorySum = 0;
    HandCategory highest = -1;
    for (int c = 0; c < 10; ++c) {
        if (!Within(s.categories[c], 0, s.hands))
            return false;
        categorySum += s.categories[c];
        if (s.categories[c] > 0)
            highest = c;
    }
    if (categorySum != s.hands || s.bestCategory != highest)
        return false;
    // Every hand has one stake; the stakes and the most the pay table could have paid
    // for them bound what was staked and paid.
    std::int64_t stakeSum = 0;
    std::int64_t staked = 0;
    std::int64_t mostPaid = 0;
    for (const auto& [stake, count] : s.handsAtStake) {
        if (!Within(stake, kLowestStake, kHighestStake) || !Within(count, 1, s.hands))
            return false;
        stakeSum += count;
        staked += count * stake;
        std::int64_t top = 0;
        for (HandCategory c = kNothing; c <= kRoyalFlush; ++c)
            top = std::max<std::int64_t>(top, Payout(c, stake));
        mostPaid += count * top;
    }
    if (stakeSum != s.hands || s.staked != staked || !Within(s.paid, 0, mostPaid))
        return false;
    if (s.biggestWin < 0 || (s.hands == 0 && s.biggestWin != 0))
        return false;
    // A double-up is offered once a hand at most, and each taken is won or lost; it adds
    // or takes away at most the hand's win, so all of them together at most what the
    // pay table paid.
    if (!Within(s.doubleOffered, 0, s.hands) || !Within(s.doubleTaken, 0, s.doubleOffered) ||
        !Within(s.doubleWon, 0, s.doubleTaken) || !Within(s.doubleLost, 0, s.doubleTaken) ||
        s.doubleWon + s.doubleLost != s.doubleTaken || !Within(s.doubleNet, -s.paid, s.paid))
        return false;
    if (!Within(s.loansTaken, 0, kMaxHands) || !Within(s.loansRepaid, 0, kMaxHands) ||
        !Within(s.bankruptcies, 0, kMaxHands) || !Within(s.resets, 0, kMaxHands))
        return false;
    return Within(s.advisedHands, 0, s.hands) && Within(s.bestHolds, 0, s.advisedHands) &&
           Within(s.advisedStaked, s.advisedHands, std::min(s.staked, s.advisedHands * kHighestStake)) &&
           s.holdCost >= 0;
}

QString Numbers(std::initializer_list<std::int64_t> values) {
    QStringList parts;
    for (const auto v : values)
        parts << QString::number(v);
    return parts.join(' ');
}

QString Time(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QStringLiteral("-");
}

// Splits a value into its words and converts those that must be whole numbers.
class Fields {
  public:
    explicit Fields(const QByteArray& value) : m_words(value.split(' ')) {}
    qsizetype size() const { return m_words.size(); }
    void Int64(qsizetype i, std::int64_t& out) {
        bool ok = false;
        out = m_words.value(i).toLongLong(&ok);
        m_ok = m_ok && ok;
    }
    void Int32(qsizetype i, std::int32_t& out) {
        bool ok = false;
        out = m_words.value(i).toInt(&ok);
        m_ok = m_ok && ok;
    }
    void Double(qsizetype i, double& out) {
        bool ok = false;
        out = m_words.value(i).toDouble(&ok);
        m_ok = m_ok && ok && std::isfinite(out);
    }
    // "-" for a time never set.
    void Time(qsizetype i, QDateTime& out) {
        const QByteArray word = m_words.value(i);
        out =
            word == "-" ? QDateTime() : QDateTime::fromString(QString::fromLatin1(word), Qt::ISODate).toUTC();
        // Written in whole seconds: a fraction is no file of ours.
        m_ok = m_ok && (word == "-" || (out.isValid() && out.time().msec() == 0));
    }
    const QByteArray& Word(qsizetype i) const { return m_words[i]; }
    bool ok() const { return m_ok; }

  private:
    QList<QByteArray> m_words;
    bool m_ok = true;
};

} // namespace

void PlayerStats::Add(const HandRecord& hand) {
    ++hands;
    staked += hand.stake;
    paid += hand.win;
    ++categories[hand.category];
    ++handsAtStake[hand.stake];
    if (hand.winAfterDouble > biggestWin) {
        biggestWin = hand.winAfterDouble;
        biggestWinTime = hand.time;
    }
    if (hand.category > bestCategory) {
        bestCategory = hand.category;
        bestTime = hand.time;
        bestCards = hand.drawn;
    }
    if (hand.doubleUp != HandRecord::DoubleUp::NotOffered)
        ++doubleOffered;
    if (hand.doubleUp == HandRecord::DoubleUp::Won || hand.doubleUp == HandRecord::DoubleUp::Lost) {
        ++doubleTaken;
        ++(hand.doubleUp == HandRecord::DoubleUp::Won ? doubleWon : doubleLost);
        doubleNet += std::int64_t{hand.winAfterDouble} - hand.win;
    }
    if (hand.bestValue && hand.chosenValue) {
        ++advisedHands;
        advisedStaked += hand.stake;
        const double cost = *hand.bestValue - *hand.chosenValue;
        // A hold the advisor counts among the best costs nothing, whatever the rounding.
        if (cost <= 1e-9)
            ++bestHolds;
        else
            holdCost += cost;
    }
}

std::optional<double> PlayerStats::ReturnPercent() const {
    if (staked <= 0)
        return std::nullopt;
    return 100.0 * static_cast<double>(paid) / static_cast<double>(staked);
}

std::optional<CategoryShares> PlayerStats::Shares() const {
    if (hands <= 0)
        return std::nullopt;
    CategoryShares shares{};
    for (int c = 0; c < 10; ++c)
        shares[c] = static_cast<double>(categories[c]) / static_cast<double>(hands);
    return shares;
}

std::optional<CategoryShares> PlayerStats::PerfectShares(
    const std::function<std::optional<CategoryShares>(std::int32_t stake)>& atStake) const {
    if (hands <= 0 || !atStake)
        return std::nullopt;
    CategoryShares sum{};
    std::int64_t counted = 0;
    bool missing = false;
    // Every stake is asked for, so that those still unknown are all worked out at once.
    for (const auto& [stake, count] : handsAtStake) {
        const auto shares = atStake(stake);
        if (!shares) {
            missing = true;
            continue;
        }
        for (int c = 0; c < 10; ++c)
            sum[c] += (*shares)[c] * static_cast<double>(count);
        counted += count;
    }
    if (missing || counted <= 0)
        return std::nullopt;
    for (double& share : sum)
        share /= static_cast<double>(counted);
    return sum;
}

std::optional<double> PlayerStats::HoldCostPercent() const {
    if (advisedStaked <= 0)
        return std::nullopt;
    return 100.0 * holdCost / static_cast<double>(advisedStaked);
}

QStringList StatsLines(const PlayerStats& s) {
    QStringList stakes;
    for (const auto& [stake, count] : s.handsAtStake)
        stakes << QString("%1:%2").arg(stake).arg(count);
    QStringList categories;
    for (const auto count : s.categories)
        categories << QString::number(count);
    QStringList best{QString::number(s.bestCategory), Time(s.bestTime)};
    if (s.bestCategory >= 0)
        best << CardsText(s.bestCards);
    return {QString::fromLatin1(kTitle),
            "hands=" + Numbers({s.hands, s.staked, s.paid}),
            "categories=" + categories.join(' '),
            "stakes=" + stakes.join(' '),
            "biggest_win=" + QString::number(s.biggestWin) + ' ' + Time(s.biggestWinTime),
            "best_hand=" + best.join(' '),
            "double_up=" + Numbers({s.doubleOffered, s.doubleTaken, s.doubleWon, s.doubleLost, s.doubleNet}),
            "loans=" + Numbers({s.loansTaken, s.loansRepaid, s.bankruptcies}),
            "advice=" + Numbers({s.advisedHands, s.advisedStaked, s.bestHolds}) + ' ' +
                QString::number(s.holdCost, 'g', 17),
            "resets=" + QString::number(s.resets) + ' ' + Time(s.lastReset),
            QString::fromLatin1(kEnd)};
}

bool IsNewerStatsFile(const QByteArray& text) {
    const qsizetype end = text.indexOf('\n');
    QByteArray title = end < 0 ? text : text.left(end);
    if (title.endsWith('\r'))
        title.chop(1);
    if (!title.startsWith(kTitlePrefix))
        return false;
    bool ok = false;
    const int version = title.mid(kTitlePrefix.size()).toInt(&ok);
    return ok && version > kVersion;
}

std::optional<PlayerStats> ParseStats(const QByteArray& text) {
    if (text.size() > kMaxStatsFileBytes)
        return std::nullopt;
    // The lines are taken one at a time, so that a file of blank lines costs no more
    // memory than its own bytes; blank lines after the end line are forgiven.
    QHash<QByteArray, QByteArray> values;
    qsizetype pos = 0;
    int line = 0;
    bool ended = false;
    while (pos < text.size()) {
        qsizetype next = text.indexOf('\n', pos);
        if (next < 0)
            next = text.size();
        QByteArrayView current = QByteArrayView(text).sliced(pos, next - pos);
        pos = next + 1;
        if (current.endsWith('\r'))
            current.chop(1);
        if (ended) {
            // A file that goes on after its end line is no file of ours.
            if (!current.isEmpty())
                return std::nullopt;
            continue;
        }
        if (line++ == 0) {
            if (current != kTitle)
                return std::nullopt;
            continue;
        }
        if (current == kEnd) {
            ended = true;
            continue;
        }
        const qsizetype eq = current.indexOf('=');
        const QByteArray key = current.first(std::max<qsizetype>(eq, 0)).toByteArray();
        if (eq <= 0 || values.contains(key))
            return std::nullopt;
        values.insert(key, current.sliced(eq + 1).toByteArray());
    }
    // A file cut short has no end line.
    if (!ended)
        return std::nullopt;
    const QByteArrayList keys{"hands",     "categories", "stakes", "biggest_win",
                              "best_hand", "double_up",  "loans",  "advice"};
    for (const QByteArray& key : keys)
        if (!values.contains(key))
            return std::nullopt;

    PlayerStats s;
    Fields hands(values["hands"]);
    hands.Int64(0, s.hands);
    hands.Int64(1, s.staked);
    hands.Int64(2, s.paid);

    Fields categories(values["categories"]);
    for (int c = 0; c < 10; ++c)
        categories.Int64(c, s.categories[c]);

    bool stakesOk = true;
    if (!values["stakes"].isEmpty()) {
        for (const QByteArray& pair : values["stakes"].split(' ')) {
            const QList<QByteArray> parts = pair.split(':');
            bool okStake = false;
            bool okCount = false;
            const std::int32_t stake = parts.value(0).toInt(&okStake);
            const std::int64_t count = parts.value(1).toLongLong(&okCount);
            stakesOk = stakesOk && parts.size() == 2 && okStake && okCount && !s.handsAtStake.contains(stake);
            if (!stakesOk)
                break;
            s.handsAtStake[stake] = count;
        }
    }

    Fields biggest(values["biggest_win"]);
    biggest.Int32(0, s.biggestWin);
    biggest.Time(1, s.biggestWinTime);

    Fields best(values["best_hand"]);
    best.Int32(0, s.bestCategory);
    best.Time(1, s.bestTime);
    bool bestOk = s.bestCategory >= -1 && s.bestCategory <= kRoyalFlush;
    if (bestOk && s.bestCategory >= 0) {
        bestOk = best.size() == 7;
        for (int i = 0; bestOk && i < 5; ++i) {
            const int code = CardFromText(QString::fromLatin1(best.Word(2 + i)));
            s.bestCards[i] = static_cast<std::uint8_t>(code);
            bestOk = code != 0;
        }
    }

    Fields doubles(values["double_up"]);
    doubles.Int64(0, s.doubleOffered);
    doubles.Int64(1, s.doubleTaken);
    doubles.Int64(2, s.doubleWon);
    doubles.Int64(3, s.doubleLost);
    doubles.Int64(4, s.doubleNet);

    Fields loans(values["loans"]);
    loans.Int64(0, s.loansTaken);
    loans.Int64(1, s.loansRepaid);
    loans.Int64(2, s.bankruptcies);

    Fields advice(values["advice"]);
    advice.Int64(0, s.advisedHands);
    advice.Int64(1, s.advisedStaked);
    advice.Int64(2, s.bestHolds);
    advice.Double(3, s.holdCost);

    // Files of versions that did not mark resets have none.
    bool resetsOk = true;
    if (values.contains("resets")) {
        Fields resets(values["resets"]);
        resets.Int64(0, s.resets);
        resets.Time(1, s.lastReset);
        resetsOk = resets.ok() && resets.size() == 2;
    }

    const bool read = hands.ok() && categories.ok() && stakesOk && biggest.ok() && best.ok() && bestOk &&
                      doubles.ok() && loans.ok() && advice.ok() && resetsOk;
    if (!read || !Possible(s))
        return std::nullopt;
    return s;
}
