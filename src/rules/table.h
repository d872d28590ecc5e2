// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The game played at the table, without any window: the player's cash and loans, the
// hand in play and every rule of a hand, a loan and the settlement at closing. The
// table window (ui/main) only calls these steps in order and adds what a player sees
// and hears: the cues, the pauses, the card pictures and the boxes. Listeners
// (tableevents.h) hear every event of play after the state has changed.
#include "rules/cards.h"
#include "rules/randomsource.h"
#include "rules/tableevents.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TableModel {
  public:
    // The bank lends 1000 $ a time and is paid back 1100 $ a loan, up to this many loans.
    static constexpr std::int32_t kLoanAmount = 1000;
    static constexpr std::int32_t kLoanRepayment = 1100;
    static constexpr std::int32_t kMaxLoans = 3;
    // The texts of the loan question and of the bank's refusal.
    static const QString kLoanQuestion;
    static const QString kLoanRefusal;

    // The generator is not owned and must outlive the model.
    explicit TableModel(RandomSource& random);

    // --- state: read by the table window and its other windows, changed only by the
    // steps below, each announcing what is an event of play ---
    std::int32_t Cash() const { return m_cash; }
    // Outstanding loans; the bank lends only below kMaxLoans. Saturates like the cash.
    std::int32_t Loans() const { return m_loans; }
    // Winnings of the hand in play, paid into the cash when the hand completes.
    std::int32_t Win() const { return m_win; }
    // The bet taken at the deal; the draw pays on it whatever the bet shows meanwhile.
    std::int32_t Stake() const { return m_stake; }
    // 0 until the first Deal click of the run, then 1: holds toggle only at 1.
    int Tag() const { return m_tag; }
    // Deal clicks of the hand in play: 0 between hands, 1 after the deal.
    std::uint8_t DealStep() const { return m_dealStep; }
    const HandHolds& Held() const { return m_held; }
    const Hand& hand() const { return m_hand; }

    bool HandOpen() const { return m_dealStep != 0; }

    // --- listeners (not owned; each must be removed before it is destroyed) ---
    void AddListener(TableListener* listener);
    void RemoveListener(TableListener* listener);

    // --- a Deal click ---
    enum class Click { NoBet, ShortOfCash, Deal, Draw };
    struct ClickStart {
        Click click;
        QString refusal; // the box text of a refused deal (NoBet, ShortOfCash)
    };
    // Opens a Deal click with the bet shown: Win 0, Tag 1, one more Deal step. At the
    // deal the holds are cleared and the deal is refused without a bet ("You cannot
    // play without bet") or with a bet above the cash ("You don't have N $."), which
    // leaves DealStep 0 and the cash untouched; otherwise the bet is taken as the stake
    // and announced at once, before any card is drawn.
    ClickStart BeginDealClick(std::int32_t bet);
    // Replaces the card at one position (0..4) unless it is held: each draw is uniform
    // over all 52 codes and is repeated until the card differs from the four cards
    // standing at that moment in the other positions. There is no deck.
    void DrawPosition(int position);
    // Draws every position not held, left to right, then derives suits and ranks.
    void DrawCards();
    // Closes the deal (announces the hand dealt; the hand waits for the draw) or the
    // draw: DealStep back to 0, the hand scored, Win set from the pay table on the stake.
    // The category after a draw, kNothing after a deal.
    HandCategory EndDealClick();
    // --- the double-up of a win, between the draw and CompleteHand ---
    void OfferDoubleUp();
    void DeclineDoubleUp();
    // The gamble's last card (1..52) decides: 9 or more, the ace counting 14, doubles
    // Win; anything lower loses it. True when won.
    bool PlayDoubleUp(int lastCard);
    // Pays Win into the cash; the hand is over.
    void CompleteHand();

    // Flips the hold of a position (0..4). False, and nothing changes, before the first
    // Deal click of the run.
    bool ToggleHold(int position);
    // Sets the holds of the open hand at once (announced as one hold change). False, and
    // nothing changes, unless the hand is open for holding.
    bool SetHolds(const HandHolds& held);

    // --- the bank ---
    // True while the bank lends (fewer than kMaxLoans loans).
    bool MayBorrow() const;
    // One loan: 1000 $ more cash, one more loan.
    void TakeLoan();
    // Repays at closing what the tier table allows, or declares bankruptcy; returns the
    // box texts in the order they are shown.
    QStringList SettleLoans();

    // --- the player ---
    // The cash and loans of the player whose profile was read, as it holds them (any
    // value a hand-made profile gives). Not announced: the player is announced once the
    // game starts with them (AnnouncePlayerLoaded).
    void LoadPlayer(std::int32_t cash, std::int32_t loans);
    void AnnouncePlayerLoaded(const QString& file, const QString& name);
    // Reset Player: the fresh cash and loans read back from the profile just written,
    // announced as the player's reset. A hand open keeps its stake and goes on.
    void ResetPlayer(std::int32_t cash, std::int32_t loans);

    // A uniform card code 1..52 from the generator.
    int RandomCard();

  private:
    template <typename Call> void Announce(Call call);

    RandomSource& m_random;
    std::vector<TableListener*> m_listeners;

    std::int32_t m_cash = 0;
    std::int32_t m_loans = 0;
    std::int32_t m_win = 0;
    std::int32_t m_stake = 0;
    int m_tag = 0;
    std::uint8_t m_dealStep = 0;
    HandHolds m_held{};
    Hand m_hand;
};
