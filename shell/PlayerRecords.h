#pragma once
// The player-data root behind the spine's player-records seam, as the client's composition root
// and the lobby's test fixture install it: the always-on proxy's pushes and the login answer
// write the real records (the owned items, cards and kings, and the main player record).
#include <memory>

#include "shell/ShellHooks.h"

namespace LogicData {
class LogicDataManager;
}

namespace Game {

// Reads and writes one player-data root.
class PlayerRecords : public IPlayerData {
  public:
    explicit PlayerRecords(LogicData::LogicDataManager* root) : root_(root) {}

    void ParseItems(const msg::Items& items, bool isUpdate) override;
    void ParseCards(const msg::PlrCards& cards, bool isUpdate) override;
    void ParseKings(const msg::SyncKing& kings, bool isUpdate) override;
    int MaxLevelCardCount() const override;

    std::string userId() const override;
    void SetLvAndExp(int32_t lv, int32_t exp) override;
    int32_t mmr() const override;
    int32_t maxMmr() const override;
    void SetMmr(int32_t v) override;
    void SetMaxMmr(int32_t v) override;
    void SetSeasonId(int32_t v) override;
    void SetUnlockCardNum(int32_t v) override;

    [[nodiscard]] LogicData::LogicDataManager* root() const { return root_; }

  private:
    LogicData::LogicDataManager* root_;
};

// Creates the root (a later call finds the existing one) and serves its records. A root made
// again after the old one went (a test's new engine) gets records of its own.
class PlayerRecordsHook : public IPlayerDataHook {
  public:
    IPlayerData* Create() override;

  private:
    std::unique_ptr<PlayerRecords> records_;
};

}  // namespace Game
