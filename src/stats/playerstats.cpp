#include "stats/playerstats.h"

#include <QHash>
#include <QList>

#include <cmath>

namespace {

const QByteArray kTitle = "Quintrel statistics 1";
const QByteArray kEnd = "end";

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
        m_ok = m_ok && (word == "-" || out.isValid());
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
    for (const auto& [stake, count] : handsAtStake) {
        const auto shares = atStake(stake);
        if (!shares)
            return std::nullopt;
        for (int c = 0; c < 10; ++c)
            sum[c] += (*shares)[c] * static_cast<double>(count);
        counted += count;
    }
    if (counted <= 0)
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
            QString::fromLatin1(kEnd)};
}

std::optional<PlayerStats> ParseStats(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // A file cut short has no end line; one that goes on after it is no file of ours.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < 2 || lines.first() != kTitle || lines.last() != kEnd)
        return std::nullopt;
    QHash<QByteArray, QByteArray> values;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        if (eq <= 0 || values.contains(lines[i].left(eq)))
            return std::nullopt;
        values.insert(lines[i].left(eq), lines[i].mid(eq + 1));
    }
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
    std::int64_t categorySum = 0;
    for (int c = 0; c < 10; ++c) {
        categories.Int64(c, s.categories[c]);
        categorySum += s.categories[c];
    }

    bool stakesOk = true;
    std::int64_t stakeSum = 0;
    if (!values["stakes"].isEmpty()) {
        for (const QByteArray& pair : values["stakes"].split(' ')) {
            const QList<QByteArray> parts = pair.split(':');
            bool okStake = false;
            bool okCount = false;
            const std::int32_t stake = parts.value(0).toInt(&okStake);
            const std::int64_t count = parts.value(1).toLongLong(&okCount);
            stakesOk = stakesOk && parts.size() == 2 && okStake && okCount && count > 0;
            s.handsAtStake[stake] += count;
            stakeSum += count;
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

    // The figures must also agree with each other: every hand has one category and
    // one stake.
    const bool ok = hands.ok() && categories.ok() && stakesOk && biggest.ok() && best.ok() && bestOk &&
                    doubles.ok() && loans.ok() && advice.ok() && s.hands >= 0 && categorySum == s.hands &&
                    stakeSum == s.hands;
    if (!ok)
        return std::nullopt;
    return s;
}
