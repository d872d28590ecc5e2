// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "rules/tableevents.h"
#include "stats/handrecord.h"
#include "stats/historyexport.h"
#include "stats/playerstats.h"
#include "stats/review.h"
#include "store/writebehind.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The advisor's judgement of the hold chosen at a draw: the expected return of the best
// hold and of the chosen one, in dollars at the hand's stake.
struct HoldAdvice {
    double best = 0;
    double chosen = 0;
    bool chosenIsBest = false;
};

// Keeps the statistics and the hand history of the current player, listening to the
// table's events of play. Beside the profile "<name>.qnt" it keeps "<name>.qns" (the
// figures of the player's whole life, rewritten whole after every hand) and "<name>.qnh"
// (the history, one line appended a hand); the extensions are no longer than the
// profile's, so the files can be made whenever the profile can. A statistics file that
// cannot be read, or holds figures play cannot produce, and a history without a single
// readable hand are set aside ("<name>.<time>.qnb" and ".qhb", the newest five kept),
// the player is told, and fresh figures begin. A file of a later version of the game,
// or one that is not a regular file, is left as it is and not written. Failures never
// reach the game: they are told once per player loaded, and play goes on.
class StatsRecorder : public TableListener {
  public:
    // Shows a text to the player (an information box in the game).
    using Tell = std::function<void(const QString& text)>;
    // The time of day; the current time when none is given.
    using Clock = std::function<QDateTime()>;
    // Judges the hold chosen for the dealt cards at the stake; no value when it cannot.
    using HoldAdvisor = std::function<std::optional<HoldAdvice>(const HandCards& dealt, const HandHolds& held,
                                                                std::int32_t stake)>;
    // The shares of the final categories under perfect play at a stake.
    using PerfectPlay = std::function<std::optional<CategoryShares>(std::int32_t stake)>;

    explicit StatsRecorder(Tell tell, Clock clock = {});

    // From now on the files are written on a thread of their own, in the order of play;
    // whatever reads or removes them waits for the writes given before.
    void WriteBehindPlay() { m_writer.Start(); }

    void SetHoldAdvisor(HoldAdvisor advisor) { m_advisor = std::move(advisor); }
    void SetPerfectPlay(PerfectPlay perfect) { m_perfect = std::move(perfect); }
    const PerfectPlay& perfectPlay() const { return m_perfect; }
    // Where the review of the history gets the exact engine of a stake: the game's
    // shared analyser cache.
    void SetReviewEngine(review::Engine engine) { m_reviewEngine = std::move(engine); }
    const review::Engine& reviewEngine() const { return m_reviewEngine; }

    // The events of play.
    void PlayerLoaded(const QString& file, const QString& name, std::int32_t cash,
                      std::int32_t loans) override;
    void PlayerReset(std::int32_t cash, std::int32_t loans) override;
    void HandDealt(const HandCards& cards, std::int32_t stake) override;
    void HandDrawn(const HandCards& finalCards, const HandHolds& held, HandCategory category,
                   std::int32_t win) override;
    void DoubleUpOffered(std::int32_t win) override;
    void DoubleUpDeclined(std::int32_t win) override;
    void DoubleUpPlayed(std::int32_t before, std::int32_t after) override;
    void HandCompleted(std::int32_t win, std::int32_t cash, std::int32_t loans) override;
    void LoanTaken(std::int32_t cash, std::int32_t loans) override;
    void LoansSettled(std::int32_t loansBefore, std::int32_t loansAfter, std::int32_t cash,
                      bool bankrupt) override;

    // Marks a reset of the player in the statistics and the history, which go on.
    void MarkReset(std::int32_t cash, std::int32_t loans);
    // Clears the current player's statistics and history, in memory and on disk; the
    // copies set aside stay. False when a file stays.
    bool ClearPlayer();

    QString PlayerName() const { return m_name; }
    bool HasPlayer() const { return !m_profile.isEmpty(); }
    const PlayerStats& Session() const { return m_session; }
    const PlayerStats& Lifetime() const { return m_lifetime; }
    // The last `limit` hands of the history, oldest first, read back from the end of
    // its file.
    std::vector<HandRecord> RecentHands(std::size_t limit) const;
    // The current player's history file, every hand played until now written to it;
    // empty without a player.
    QString HistoryFile() const;
    // Starts writing the whole history as CSV to path, in the background: the hands
    // played until now.
    std::unique_ptr<HistoryExport> ExportHistory(const QString& path) const;

    // The statistics and history files that go with a profile's path (playerfiles.h).
    static QString StatsPath(const QString& profile);
    static QString HistoryPath(const QString& profile);
    // The copies of a profile's files set aside, oldest first.
    static QStringList SetAsideCopies(const QString& profile);
    QStringList SetAsideCopies() const { return HasPlayer() ? SetAsideCopies(m_profile) : QStringList(); }
    // The first line of a history written by this version; a history of a later
    // version is left alone.
    static QByteArray HistoryTitle();
    // Where the statistics are written before they replace the old file.
    static QString WritingPath(const QString& profile);

    // The history's lines waiting to be written after a failed append (statsrecorder.cpp).
    struct Backlog;
    // The most bytes of lines kept waiting: some 8000 hands.
    static constexpr qsizetype kBacklogBytes = 1 << 20;

  private:
    void LoadLifetime();
    void CheckHistory();
    QString SetAsideFile(const QString& path, const QString& extension);
    void Save();
    void Append(const HandRecord& record);
    void AppendLine(const QByteArray& line);
    void RetryBacklog();
    void TellOnce(const QString& text);

    Tell m_tell;
    Clock m_clock;
    HoldAdvisor m_advisor;
    PerfectPlay m_perfect;
    review::Engine m_reviewEngine;

    QString m_profile;
    QString m_name;
    PlayerStats m_session;
    PlayerStats m_lifetime;
    bool m_told = false;
    // Cleared for a file left alone: a later version's, or no regular file.
    bool m_writeStats = true;
    bool m_writeHistory = true;

    // The hand in play, from its deal to its completion.
    HandRecord m_hand;
    bool m_dealt = false;
    bool m_drawn = false;
    std::int32_t m_loansSinceHand = 0;
    // Whether this run changed the player's state, so that a bankrupt player saved
    // with nothing is not declared bankrupt again at every closing.
    bool m_played = false;
    std::int32_t m_loadedCash = 0;

    std::shared_ptr<Backlog> m_backlog; // read and written by the writer's jobs

    mutable WriteBehind m_writer; // last: it finishes its writes before the rest goes
};
