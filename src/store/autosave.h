#pragma once
#include "rules/tableevents.h"
#include "store/playerfile.h"

#include <functional>

class IoError;

// Keeps the player's profile up to date while the table is played, so that a crash, a
// killed process or a power cut loses at most the hand in play: the profile is
// written with the cash and loans as they stand after every completed hand and every
// loan. The loans are not settled then; that stays the closing's business, which
// writes the profile once more.
class AutoSave : public TableListener {
  public:
    // Hears the first write of the run that fails; the later ones are silent, play goes
    // on, and the next hand or loan tries again.
    using FailureReport = std::function<void(const IoError&)>;
    explicit AutoSave(FailureReport report) : m_report(std::move(report)) {}

    // What the profile on disk holds as far as this run knows: as it was read when the
    // player was loaded or reset, or as last written here.
    const PlayerRecord& Stored() const { return m_stored; }

    void PlayerLoaded(const QString& file, const QString& name, std::int32_t cash,
                      std::int32_t loans) override;
    void PlayerReset(std::int32_t cash, std::int32_t loans) override;
    void HandCompleted(std::int32_t win, std::int32_t cash, std::int32_t loans) override;
    void LoanTaken(std::int32_t cash, std::int32_t loans) override;

  private:
    void Save(std::int32_t cash, std::int32_t loans);

    FailureReport m_report;
    QString m_file; // empty until a player is loaded: nothing is written before
    PlayerRecord m_stored;
    bool m_reported = false;
};
