#pragma once
// What the battle actions find once on the battle screen panel and reuse: the two player chat
// bubbles, the two card speech bubbles with their depths, and the guide hand with its mover.
// Each context is made by the first action that needs it. A context whose objects went with an
// earlier battle screen reads as stale and is found again on the current one.
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "tutorial/action/Runner.h"

namespace Platform {
class Text;
}

namespace Tutorial {

// Names of the battle screen panel's children that the guide uses. Each bubble shows its text
// in the text component of its second child.
struct GuideNodeNames {
    static constexpr const char* kSelfChat = "obj_chat_player";
    static constexpr const char* kEnemyChat = "obj_chat_player_enemy";
    static constexpr const char* kCardChatLeft = "obj_chat_card_l";
    static constexpr const char* kCardChatRight = "obj_chat_card_r";
    static constexpr const char* kGuideHand = "obj_guide_hand";
};

struct PlayerChatContext {
    Platform::Ref<Platform::Transform> uiSelfNode;
    Platform::Ref<Platform::Text> uiSelfText;
    Platform::Ref<Platform::Transform> uiEnemyNode;
    Platform::Ref<Platform::Text> uiEnemeyText;

    [[nodiscard]] bool alive() const {
        return uiSelfNode && uiSelfText && uiEnemyNode && uiEnemeyText;
    }
};

struct CardChatContext {
    Platform::Ref<Platform::Transform> uiLeftNode;
    Platform::Ref<Platform::Text> uiLeftText;
    float sourceLeftZ = 0.0f;
    Platform::Ref<Platform::Transform> uiRightNode;
    Platform::Ref<Platform::Text> uiRightText;
    float sourceRightZ = 0.0f;

    [[nodiscard]] bool alive() const {
        return uiLeftNode && uiLeftText && uiRightNode && uiRightText;
    }
};

struct CardMoveToWarZoneGuideContext {
    Platform::Ref<Platform::Transform> uiNode;
    Platform::Ref<Runner> runner;
    float sourceZ = 0.0f;

    [[nodiscard]] bool alive() const { return uiNode && runner; }
};

struct ContextData {
    std::unique_ptr<PlayerChatContext> playerChatContext;
    std::unique_ptr<CardChatContext> cardChatContext;
    std::unique_ptr<CardMoveToWarZoneGuideContext> cmwzGuideContext;
};

// The contexts, found under the battle screen panel `panel` when missing or stale. Null (with an
// error log line naming the missing object) when the panel or one of its named children is
// missing; nothing is kept then.
PlayerChatContext* EnsurePlayerChatContext(ContextData& data, Platform::Transform* panel);
CardChatContext* EnsureCardChatContext(ContextData& data, Platform::Transform* panel);
CardMoveToWarZoneGuideContext* EnsureGuideHandContext(ContextData& data,
                                                      Platform::Transform* panel);

}  // namespace Tutorial
