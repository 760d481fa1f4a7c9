#pragma once
// The guide's battle actions: the player chat bubbles, the card speech bubble beside a card, the
// guide hand from a hand card to a war zone, and where the battle scene root, the battle screen
// panel and a war zone's own-side marker are found.
#include <glm/glm.hpp>

#include "data/tables/TutorialTriggerTemplateManager.h"
#include "platform/routine/Routine.h"
#include "tutorial/action/ActionContexts.h"

namespace Tutorial {

using Config::TutorialActionConfig;

// The running battle's scene root and screen panel, or null outside a battle.
[[nodiscard]] Platform::Transform* BattleSceneRoot();
[[nodiscard]] Platform::Transform* BattleScreenPanel();

// Where a card speech bubble goes: beside the card's upper left corner (the left-pointing bubble)
// when the card stands on the right half of the screen, from exactly half the width on; beside
// its upper right corner otherwise.
struct CardChatPlacement {
    bool useLeftBubble = false;
    glm::vec3 anchor{0.0f};
};
[[nodiscard]] CardChatPlacement PlaceCardChat(const glm::vec3& cardPosition, const glm::vec3& up,
                                              const glm::vec3& right, float width, float height,
                                              float cardScreenX, float screenWidth);

// BATTLE_PLAYER_CHAT: shows the own (p2 1) or the opponent's bubble with the text of p1 for p3
// seconds, then hides it.
Platform::Routine PlayPlayerChat(ContextData& contexts, const TutorialActionConfig& row);
// BATTLE_CARD_CHAT: the bubble beside the first card with id p2, p3 seconds.
Platform::Routine PlayCardChat(ContextData& contexts, const TutorialActionConfig& row);
// BATTLE_HAND_CARD_TO_WARZONE_GUIDE: shows the hand moving from the own hand card p1 to the own
// side of war zone p2, and leaves it moving.
void PlayHandGuide(ContextData& contexts, const TutorialActionConfig& row);
// SET_BATTLE_SCENE_INFO and SET_BATTLE_MAIN_UI_INFO: named nodes under the battle scene root or
// the battle screen panel shown or hidden; SET_TOP_SCENE: named battle scene nodes onto the layer
// "GuideScene" or back to layer 0.
void PlayBattleSwitch(const TutorialActionConfig& row);
// SKIP_BATTLE_AWEAR_UI.
void SkipAwardScreen();

}  // namespace Tutorial
