#pragma once
// The battle client state. Its enter routine builds the logic root (world and data root), shows
// the loading popup, plays the battle music, loads "BattleScene", hands over to the presentation's
// start-up and sends the ready request; its exit routine frees the battle and plays the home
// music. The state object is made once by the state machine and reused for every match.
#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/logic/BattleMainLogic.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "platform/core/Ref.h"
#include "protocol/Messages.h"
#include "shell/states/StateBase.h"
#include "shell/states/StateParameters.h"

namespace Battle::Presentation {
class BattlePerformerManager;
}

namespace Battle {

class BattleState : public Game::StateBase<BattleMsgProxy, BattleState>,
                    public Game::IBattleStateInfo {
  public:
    static constexpr std::string_view RES_PATH = "BattleScene";

    Platform::Routine OnEnter(std::any paramter) override;
    Platform::Routine OnExit() override;

    // The logic root from the enter routine's first frame to the exit routine's first step.
    BattleMainLogic* mainLogic() const { return mainLogic_.get(); }
    bool reconnectEnable() const override { return reconnectEnable_; }
    // The presentation's performer manager, from its start-up in the enter routine to the exit
    // routine; none without a presentation (the model on its own).
    Presentation::BattlePerformerManager* performerManager() const { return performerManager_; }
    // Installed by the presentation: the performer manager its start-up made.
    using PerformerLookup = Presentation::BattlePerformerManager* (*)();
    static void SetPerformerLookup(PerformerLookup lookup) { s_performerLookup = lookup; }
    // Whether the presentation's start-up has run and its shut-down not yet.
    bool hasPresentation() const { return hasPresentation_; }
    // The music and background keys the last entry chose.
    int32_t musicKey() const { return musicKey_; }
    int32_t bgSceneImage() const { return bgSceneImage_; }

  protected:
    std::string GetSceneRes() const override { return std::string(RES_PATH); }

  private:
    Platform::Routine Enter(std::any paramter);
    Platform::Routine Exit();
    // Picks the music and background of the match (map music, else one of the kings').
    void ChooseMusicAndBackground(const msg::SCRspMatchSuccess& match, int32_t defaultMusic);

    Platform::Ref<BattleMainLogic> mainLogic_;
    Presentation::BattlePerformerManager* performerManager_ = nullptr;
    static inline PerformerLookup s_performerLookup = nullptr;
    bool reconnectEnable_ = false;
    bool hasPresentation_ = false;
    int32_t musicKey_ = 0;
    int32_t bgSceneImage_ = 0;
};

}  // namespace Battle
