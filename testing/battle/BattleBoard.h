#pragma once
// A battle board for tests and tools: an engine with the content folder installed, the real card
// and language tables, the "BattleScene" loaded by address, a battle world and data root, and a
// model filled as a reconnect would: every zone slot taken (24 cards), eight own hand cards
// placed by RECONNECT and eight opponent hand cards. Snapshot() prints every view on the board.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/logic/data/CardRoleData.h"
#include "platform/core/Engine.h"

namespace Config {
class CardTemplateManager;
class ZhCNLanguageTemplate;
}  // namespace Config

namespace Battle {
class BattleMainLogic;
namespace Data {
class BattleDataManager;
}
}  // namespace Battle

namespace Battle::Presentation {
class BattleMainScene;
class BattlePerformerManager;
class CardPreview;
}  // namespace Battle::Presentation

namespace Battle::Testing {

class BattleBoard {
  public:
    struct Options {
        std::filesystem::path contentRoot;
        // Card ids whose art templates are loaded before the first frame (the rest wait and get
        // the placeholder); empty: every card of the board.
        std::vector<int32_t> preloadedCards;
        bool preloadAll = true;
    };
    explicit BattleBoard(Options options);
    ~BattleBoard();
    BattleBoard(const BattleBoard&) = delete;
    BattleBoard& operator=(const BattleBoard&) = delete;

    // Loads the scene and the preloaded templates; false (logged) when the scene did not load.
    [[nodiscard]] bool Load();
    // Fills the model (24 zone cards, 8 own hand cards by RECONNECT, 8 opponent hand cards);
    // own hand cards at even positions get input flag 3, odd ones 0.
    void FillModel();
    void Tick(double dt = 0.02);
    // While held, playback is busy with one command that does not end (art swaps wait).
    void HoldPlayback(bool hold);

    Platform::Engine& engine() { return engine_; }
    Data::BattleDataManager& data();
    Presentation::BattleMainScene* scene() const;
    Presentation::BattlePerformerManager& performer() { return *performer_; }
    Presentation::CardPreview* ViewOf(uint64_t handle) const;
    const std::vector<uint64_t>& ownHand() const;
    const std::vector<uint64_t>& enemyHand() const;
    // The card ids the board uses, own and opponent.
    static const std::vector<int32_t>& CardIds();
    // Every view, zone, hand slot and busy clip, one line each.
    [[nodiscard]] std::string Snapshot() const;

  private:
    Options options_;
    Platform::Engine engine_;
    std::unique_ptr<Config::CardTemplateManager> cards_;
    std::unique_ptr<Config::ZhCNLanguageTemplate> language_;
    std::unique_ptr<Presentation::BattlePerformerManager> performer_;
    BattleMainLogic* logic_ = nullptr;
    int32_t nextGuid_ = 1000;
    std::shared_ptr<bool> hold_ = std::make_shared<bool>(false);
};

}  // namespace Battle::Testing
