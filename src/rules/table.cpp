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
    std::int32_t owed;
    std::int64_t above;
    std::int64_t atMost;
    std::int32_t repays;
    std::int32_t needs;
};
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
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void TableModel::RemoveListener(TableListener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

template <typename Call> void TableModel::Announce(Call call) {
    // A copy, so that a listener may add or remove listeners while it is told.
    const std::vector<TableListener*> listeners = m_listeners;
    for (TableListener* listener : listeners)
        call(*listener);
}

int TableModel::RandomCard() {
    return m_random.Next() + 1;
}

TableModel::ClickStart TableModel::BeginDealClick(std::int32_t bet) {
    Win = 0;
    Tag = 1;
    DealStep = static_cast<std::uint8_t>(DealStep + 1);
    if (DealStep != 1)
        return {Click::Draw, {}};
    Held = {};
    if (bet <= 0) {
        DealStep = 0;
        return {Click::NoBet, "You cannot play without bet"};
    }
    if (bet > Cash) {
        DealStep = 0;
        return {Click::ShortOfCash, QString("You don't have %1 $.").arg(bet)};
    }
    Stake = bet;
    Cash = SaturatingAdd(Cash, -bet);
    return {Click::Deal, {}};
}

void TableModel::DrawPosition(int position) {
    if (position < 0 || position > 4 || Held[position])
        return;
    DrawCard(hand.Cards, position, [this] { return m_random.Next(); });
}

void TableModel::DrawCards() {
    for (int position = 0; position < 5; ++position)
        DrawPosition(position);
    hand.Derive();
}

HandCategory TableModel::EndDealClick() {
    if (DealStep != 2) {
        Announce([&](TableListener& l) { l.HandDealt(hand.Cards, Stake); });
        return kNothing;
    }
    DealStep = 0;
    const HandCategory category = hand.EvaluateHand();
    Win = Payout(category, Stake);
    Announce([&](TableListener& l) { l.HandDrawn(hand.Cards, Held, category, Win); });
    return category;
}

void TableModel::OfferDoubleUp() {
    Announce([&](TableListener& l) { l.DoubleUpOffered(Win); });
}

void TableModel::DeclineDoubleUp() {
    Announce([&](TableListener& l) { l.DoubleUpDeclined(Win); });
}

bool TableModel::PlayDoubleUp(int lastCard) {
    const std::int32_t before = Win;
    const bool won = CardRank(lastCard) >= kDoubleUpWinningValue;
    Win = won ? SaturatingMul(Win, 2) : 0;
    Announce([&](TableListener& l) { l.DoubleUpPlayed(before, Win); });
    return won;
}

void TableModel::CompleteHand() {
    Cash = SaturatingAdd(Cash, Win);
    Announce([&](TableListener& l) { l.HandCompleted(Win, Cash, Loans); });
}

bool TableModel::ToggleHold(int position) {
    if (Tag != 1 || position < 0 || position > 4)
        return false;
    Held[position] ^= 1;
    if (HandOpen())
        Announce([&](TableListener& l) { l.HoldChanged(Held); });
    return true;
}

bool TableModel::SetHolds(const HandHolds& held) {
    if (Tag != 1 || !HandOpen())
        return false;
    for (int i = 0; i < 5; ++i)
        Held[i] = held[i] ? 1 : 0;
    Announce([&](TableListener& l) { l.HoldChanged(Held); });
    return true;
}

bool TableModel::MayBorrow() const {
    return Loans < kMaxLoans;
}

void TableModel::TakeLoan() {
    Loans = SaturatingAdd(Loans, 1);
    Cash = SaturatingAdd(Cash, kLoanAmount);
    Announce([&](TableListener& l) { l.LoanTaken(Cash, Loans); });
}

QStringList TableModel::SettleLoans() {
    const std::int32_t owed = Loans;
    QStringList messages;
    bool bankrupt = false;
    for (const SettleTier& tier : kSettleTiers) {
        if (tier.owed != owed || Loans < tier.needs || Cash <= tier.above || Cash > tier.atMost)
            continue;
        if (tier.repays == 0) {
            messages << "You're in bankrupt.Reset your player";
            Cash = 0;
            bankrupt = true;
            continue;
        }
        const std::int32_t amount = kLoanRepayment * tier.repays;
        Cash = SaturatingAdd(Cash, -amount);
        Loans -= tier.repays;
        messages << QString("%1 $ has been returned to the bank.").arg(amount);
    }
    Announce([&](TableListener& l) { l.LoansSettled(owed, Loans, Cash, bankrupt); });
    return messages;
}

void TableModel::AnnouncePlayerLoaded(const QString& file, const QString& name) {
    Announce([&](TableListener& l) { l.PlayerLoaded(file, name, Cash, Loans); });
}

void TableModel::AnnouncePlayerReset() {
    Announce([&](TableListener& l) { l.PlayerReset(Cash, Loans); });
}
