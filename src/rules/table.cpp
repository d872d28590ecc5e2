// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/table.h"

#include "rules/money.h"

#include <algorithm>
#include <limits>

namespace {

// The settlement at closing, one row per tier, tried in order for the count of loans
// owed when it starts. A row applies when the cash at that moment lies in
// (above, atMost] and at least `needs` loans are still outstanding; it repays `repays`
// loans, or, with none to repay, declares the player bankrupt.
struct SettleTier {
    // Matched against the count saved before the loop, so a repayment cannot move the player into
    // another group of rows.
    std::int32_t owed;
    // Exclusive: with one loan, a cash of 1100 misses the row and 1101 meets it.
    std::int64_t above;
    std::int64_t atMost;
    std::int32_t repays;
    // Matched against the loans left at that moment, which keeps later rows from applying once a
    // repayment has been made.
    std::int32_t needs;
};
// One above the largest 32-bit amount, so no cash exceeds it. It is 64-bit so that this value, and
// the bankrupt row's bound below the lowest cash, can be held at all.
constexpr std::int64_t kNoLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
constexpr SettleTier kSettleTiers[] = {
    {1, 1100, kNoLimit, 1, 1},
    {2, 2200, kNoLimit, 2, 2},
    {2, 1100, 2200, 1, 1},
    {3, 3300, kNoLimit, 3, 3},
    {3, 2200, 3300, 2, 2},
    {3, 1099, 2200, 1, 1}, // with three loans one is repaid from 1100 on
    // Every cash below 1100 goes bankrupt, the lowest a profile can hold included.
    {3, -kNoLimit - 1, 1099, 0, 3},
};

// The double-up's last card wins from this value on, the ace counting 14.
constexpr int kDoubleUpWinningValue = 9;

} // namespace

const QString TableModel::kLoanQuestion = "Do you REALLY want to borrow 1000 $ ? You will pay back 1100 $";
const QString TableModel::kLoanRefusal =
    "We don't trust you anymore.(Reset your player with the Options button)";

TableModel::TableModel(RandomSource& random) : m_random(random) {}

void TableModel::AddListener(TableListener* listener) {
    // A second registration is ignored, so a listener hears each event once.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void TableModel::RemoveListener(TableListener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

template <typename Call> void TableModel::Announce(Call call) {
    // A copy, so that a listener may add or remove listeners while it is told.
    const std::vector<TableListener*> listeners = m_listeners;
    // A listener removed during the round still hears this event if its turn is yet to come; one
    // added hears only later events.
    for (TableListener* listener : listeners)
        call(*listener);
}

int TableModel::RandomCard() {
    // The generator counts from 0 and the card codes from 1.
    return m_random.Next() + 1;
}

TableModel::ClickStart TableModel::BeginDealClick(std::int32_t bet) {
    m_win = 0;
    m_tag = 1;
    // Counted before the bet is checked, so each refusal below has to set it back to 0; otherwise
    // the next click would be taken for the draw.
    m_dealStep = static_cast<std::uint8_t>(m_dealStep + 1);
    // The draw leaves here, before the holds are cleared and the bet is looked at: it keeps the
    // player's holds and the stake taken at the deal.
    if (m_dealStep != 1)
        return {Click::Draw, {}};
    m_held = {};
    if (bet <= 0) {
        m_dealStep = 0;
        return {Click::NoBet, "You cannot play without bet"};
    }
    if (bet > m_cash) {
        m_dealStep = 0;
        return {Click::ShortOfCash, QString("You don't have %1 $.").arg(bet)};
    }
    m_stake = bet;
    // The checks above leave 0 < bet <= cash, so the cash cannot fall below 0 here.
    m_cash = SaturatingAdd(m_cash, -bet);
    Announce([&](TableListener& l) { l.StakeTaken(m_stake, m_cash, m_loans); });
    return {Click::Deal, {}};
}

void TableModel::DrawPosition(int position) {
    if (position < 0 || position > 4 || m_held[position])
        return;
    DrawCard(m_hand.Cards, position, [this] { return m_random.Next(); });
}

void TableModel::DrawCards() {
    for (int position = 0; position < 5; ++position)
        DrawPosition(position);
    m_hand.Derive();
}

HandCategory TableModel::EndDealClick() {
    // After a deal the step stays at 1, which keeps the hand open for holds and lets the next
    // click count up to 2, the draw.
    if (m_dealStep != 2) {
        Announce([&](TableListener& l) { l.HandDealt(m_hand.Cards, m_stake); });
        return kNothing;
    }
    // Closed before the announcement, so a listener told of the draw already finds HandOpen()
    // false.
    m_dealStep = 0;
    const HandCategory category = m_hand.EvaluateHand();
    m_win = Payout(category, m_stake);
    Announce([&](TableListener& l) { l.HandDrawn(m_hand.Cards, m_held, category, m_win); });
    return category;
}

void TableModel::OfferDoubleUp() {
    Announce([&](TableListener& l) { l.DoubleUpOffered(m_win); });
}

void TableModel::DeclineDoubleUp() {
    Announce([&](TableListener& l) { l.DoubleUpDeclined(m_win); });
}

bool TableModel::PlayDoubleUp(int lastCard) {
    const std::int32_t before = m_win;
    const bool won = CardRank(lastCard) >= kDoubleUpWinningValue;
    // Win only changes here and is not yet paid: 50 won twice in a row goes to 100 and then 200,
    // and one loss brings it to 0.
    m_win = won ? SaturatingMul(m_win, 2) : 0;
    Announce([&](TableListener& l) { l.DoubleUpPlayed(before, m_win); });
    return won;
}

void TableModel::CompleteHand() {
    // Call this once a hand: Win stays set until the next Deal click, so a second call would pay
    // it again.
    m_cash = SaturatingAdd(m_cash, m_win);
    Announce([&](TableListener& l) { l.HandCompleted(m_win, m_cash, m_loans); });
}

bool TableModel::ToggleHold(int position) {
    if (m_tag != 1 || position < 0 || position > 4)
        return false;
    m_held[position] ^= 1;
    // Between hands the flip is made but not announced, and the next deal clears it.
    if (HandOpen())
        Announce([&](TableListener& l) { l.HoldChanged(m_held); });
    return true;
}

bool TableModel::SetHolds(const HandHolds& held) {
    if (m_tag != 1 || !HandOpen())
        return false;
    // Stored as 0 or 1 because ToggleHold flips the lowest bit; a 2 would become 3 and still count
    // as held.
    for (int i = 0; i < 5; ++i)
        m_held[i] = held[i] ? 1 : 0;
    Announce([&](TableListener& l) { l.HoldChanged(m_held); });
    return true;
}

bool TableModel::MayBorrow() const {
    return m_loans < kMaxLoans;
}

void TableModel::TakeLoan() {
    // The limit is not tested here, so MayBorrow() has to be asked first.
    m_loans = SaturatingAdd(m_loans, 1);
    m_cash = SaturatingAdd(m_cash, kLoanAmount);
    Announce([&](TableListener& l) { l.LoanTaken(m_cash, m_loans); });
}

QStringList TableModel::SettleLoans() {
    const std::int32_t owed = m_loans;
    QStringList messages;
    bool bankrupt = false;
    for (const SettleTier& tier : kSettleTiers) {
        // Cash and loans are read afresh for each row. With three loans and 5000 $, the first row
        // for three repays 3300 $ and leaves 1700 $; that cash fits the one-loan row, but no loan
        // is left to meet its `needs`. With 2500 $, two loans are repaid, and the 300 $ left does
        // not mean bankruptcy, because that row needs all three loans outstanding.
        if (tier.owed != owed || m_loans < tier.needs || m_cash <= tier.above || m_cash > tier.atMost)
            continue;
        if (tier.repays == 0) {
            messages << "You're in bankrupt.Reset your player";
            m_cash = 0;
            bankrupt = true;
            continue;
        }
        const std::int32_t amount = kLoanRepayment * tier.repays;
        m_cash = SaturatingAdd(m_cash, -amount);
        m_loans -= tier.repays;
        messages << QString("%1 $ has been returned to the bank.").arg(amount);
    }
    Announce([&](TableListener& l) { l.LoansSettled(owed, m_loans, m_cash, bankrupt); });
    return messages;
}

void TableModel::AnnouncePlayerLoaded(const QString& file, const QString& name) {
    Announce([&](TableListener& l) { l.PlayerLoaded(file, name, m_cash, m_loans); });
}

void TableModel::LoadPlayer(std::int32_t cash, std::int32_t loans) {
    m_cash = cash;
    m_loans = loans;
}

void TableModel::ResetPlayer(std::int32_t cash, std::int32_t loans) {
    m_cash = cash;
    m_loans = loans;
    Announce([&](TableListener& l) { l.PlayerReset(m_cash, m_loans); });
}
