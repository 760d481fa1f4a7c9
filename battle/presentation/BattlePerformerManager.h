#pragma once
// The scene side of one battle: its start-up (scene and HUD, templates, resource pools kept for
// the battle, card art and card backs preheated and waited for) and its shut-down (windows left,
// animations and kept objects cleared, pools freed again).
#include <cstdint>
#include <memory>
#include <vector>

#include "containers/ArrayHash.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Battle::Presentation {

class BattlePerformerManager {
  public:
    static constexpr const char* CARD_BACK_TEMPLATE = "Others/CardBackTemplate.prefab";
    static constexpr const char* LOADING_CARD_TEMPLATE = "Others/CardLoadingTemplate.prefab";
    static int32_t S_CARD_BACK_KEY();
    static int32_t S_LOADING_CARD_KEY();

    // Ends once every preheated template has loaded; a template that fails counts as done
    // (logged), so the battle never waits for it.
    Platform::Routine OnInit(std::vector<int32_t> cardIdArray);
    Platform::Routine OnExit(bool isFreePoolRes);

    // Card views by handle (a card's performerHandle), and effects kept across steps; both exist
    // once OnInit has ended.
    std::unique_ptr<Qk::ArrayHash<uint64_t>> previewCardArray;
    std::unique_ptr<std::vector<uint64_t>> keepEffectArray;
    // Objects a step keeps beyond its own end (the king cut-in while it plays); whatever is still
    // listed when the battle ends is destroyed then.
    std::vector<Platform::Ref<Platform::GameObject>> lastKeepResources;
};

}  // namespace Battle::Presentation
