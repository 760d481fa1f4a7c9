/*
 * Finds the battle screen's guide nodes by name and keeps them, with their texts and starting
 * depths, as contexts inside ContextData. The three Ensure functions share one path: return the
 * stored context while it is alive, otherwise drop it, search the given panel again and store a
 * new one. On failure they log and return null with nothing stored, so a later call tries afresh.
 * The returned pointer belongs to ContextData and ends with the stored context.
 */
#include "tutorial/action/ActionContexts.h"

#include "containers/GLog.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/Text.h"
#include "tutorial/action/GuideSpace.h"

namespace Tutorial {
namespace {

using Platform::SceneObjectExtension;

// The named child of the panel and the text of its second child; false (logged) when missing.
bool FindBubble(Platform::Transform* panel, const char* name,
                Platform::Ref<Platform::Transform>& node, Platform::Ref<Platform::Text>& text) {
    Platform::Transform* found = SceneObjectExtension::FindChildDeep(panel, name);
    // The count is checked first because index 1 exists only with two or more children. A missing
    // node, child or text component all end in a null label, so the one test below covers the
    // three.
    Platform::Transform* textNode = found && found->childCount() > 1 ? found->GetChild(1) : nullptr;
    Platform::Text* label =
        textNode ? textNode->gameObject()->GetComponent<Platform::Text>() : nullptr;
    if (!label) {
        Qk::GLog::LogError(std::string("guide: the battle screen has no bubble ") + name +
                           " with a text in its second child");
        return false;
    }
    node = found;
    text = label;
    return true;
}

bool HavePanel(Platform::Transform* panel) {
    if (panel) return true;
    Qk::GLog::LogError("guide: no battle screen panel is shown");
    return false;
}

}  // namespace

PlayerChatContext* EnsurePlayerChatContext(ContextData& data, Platform::Transform* panel) {
    if (data.playerChatContext && data.playerChatContext->alive())
        return data.playerChatContext.get();
    data.playerChatContext.reset();
    if (!HavePanel(panel)) return nullptr;
    // Filled as a local and stored only once both bubbles are found, so a half-filled context is
    // never kept.
    auto made = std::make_unique<PlayerChatContext>();
    if (!FindBubble(panel, GuideNodeNames::kSelfChat, made->uiSelfNode, made->uiSelfText) ||
        !FindBubble(panel, GuideNodeNames::kEnemyChat, made->uiEnemyNode, made->uiEnemeyText))
        return nullptr;
    data.playerChatContext = std::move(made);
    return data.playerChatContext.get();
}

CardChatContext* EnsureCardChatContext(ContextData& data, Platform::Transform* panel) {
    if (data.cardChatContext && data.cardChatContext->alive()) return data.cardChatContext.get();
    data.cardChatContext.reset();
    if (!HavePanel(panel)) return nullptr;
    auto made = std::make_unique<CardChatContext>();
    if (!FindBubble(panel, GuideNodeNames::kCardChatLeft, made->uiLeftNode, made->uiLeftText) ||
        !FindBubble(panel, GuideNodeNames::kCardChatRight, made->uiRightNode, made->uiRightText))
        return nullptr;
    // Read once, when the context is made. Later calls return the stored context, so these stay
    // the original depths even if the bubbles are moved afterwards.
    made->sourceLeftZ = InterfaceDepthOf(*made->uiLeftNode);
    made->sourceRightZ = InterfaceDepthOf(*made->uiRightNode);
    data.cardChatContext = std::move(made);
    return data.cardChatContext.get();
}

CardMoveToWarZoneGuideContext* EnsureGuideHandContext(ContextData& data,
                                                      Platform::Transform* panel) {
    if (data.cmwzGuideContext && data.cmwzGuideContext->alive()) return data.cmwzGuideContext.get();
    data.cmwzGuideContext.reset();
    if (!HavePanel(panel)) return nullptr;
    Platform::Transform* hand =
        SceneObjectExtension::FindChildDeep(panel, GuideNodeNames::kGuideHand);
    if (!hand) {
        Qk::GLog::LogError(std::string("guide: the battle screen has no ") +
                           GuideNodeNames::kGuideHand);
        return nullptr;
    }
    // The hand loops over the very card it asks the player to drag: it must not take the press
    // itself, or the card under it could never be picked up.
    for (auto* graphic : hand->gameObject()->GetComponentsInChildren<Platform::Graphic>(true))
        graphic->SetRaycastTarget(false);
    auto made = std::make_unique<CardMoveToWarZoneGuideContext>();
    made->uiNode = hand;
    made->sourceZ = InterfaceDepthOf(*hand);
    // A hand that already carries a Runner keeps it, so making the context again for the same node
    // does not add a second one.
    Runner* runner = hand->gameObject()->GetComponent<Runner>();
    made->runner = runner ? runner : hand->gameObject()->AddComponent<Runner>();
    data.cmwzGuideContext = std::move(made);
    return data.cmwzGuideContext.get();
}

}  // namespace Tutorial
