/*
 * Turns guide action rows into changes on the running battle's objects. An action reads its
 * parameters first, then takes the screen objects from the shared ContextData, and the card
 * actions also look up the card's view; whatever is lacking ends the action before anything is
 * shown. The two chats are routines that wait in ShowBubbleFor and hide their bubble again, while
 * the hand guide and the switches return at once.
 */
#include "tutorial/action/BattleActions.h"

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerHelper.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "containers/GLog.h"
#include "data/tables/GameUtility.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Screen.h"
#include "platform/ui/graphics/Text.h"
#include "tutorial/TutorialActionSystem.h"
#include "tutorial/action/ActionParams.h"
#include "tutorial/action/GuideSpace.h"
#include "tutorial/action/NodeSwitches.h"

namespace Tutorial {
namespace {

using Battle::Presentation::BattleSceneContext;

// Slightly more than half the card's size, so that the anchor lies just outside the corner: for a
// card 4 wide it is 2.04 from the card's position instead of 2.
constexpr float kCornerFactor = 0.51f;
constexpr const char* kNoCard = "找不到目标卡牌";

// The running battle's model (or the one a test or tool points the battle's systems at).
Battle::Data::BattleDataManager* BattleData() {
    return Battle::Presentation::BattleModelSource::dataRoot();
}

// The view of the first card the lookup finds for the id; null (logged) when there is none.
Battle::Presentation::CardPreview* FindCardView(
    uint64_t (Battle::Data::BattleDataManager::*lookup)(int32_t) const, int32_t cardId) {
    auto* data = BattleData();
    // The caller picks which cards are searched by passing the lookup: the card chat and the hand
    // guide use different ones. Handle 0 means no card and also covers having no battle data, so
    // both cases end in the same log line.
    const uint64_t handle = data ? (data->*lookup)(cardId) : 0;
    auto* view =
        handle ? Battle::Presentation::BattlePerformerHelper::GetCardPreview(handle) : nullptr;
    if (!view) Qk::GLog::LogError(kNoCard);
    return view;
}

// A shown bubble: text, wait, hidden again.
Platform::Routine ShowBubbleFor(Platform::Ref<Platform::Transform> node,
                                Platform::Ref<Platform::Text> text, const std::string& key,
                                float seconds) {
    node->gameObject()->SetActive(true);
    // The key is only a reference and is read here, before the wait. After the wait just the node
    // is used, which the routine holds by value.
    text->SetText(Config::GameUtility::GetLanguageByKey(std::string_view(key)));
    co_await Platform::SceneObjectExtension::WaitForSeconds(seconds);
    // The battle screen can go away during the wait; the Ref then tests false and there is nothing
    // left to hide.
    if (node) node->gameObject()->SetActive(false);
}

}  // namespace

Platform::Transform* BattleSceneRoot() {
    auto* scene = BattleSceneContext::mainScene();
    return scene ? scene->transform() : nullptr;
}

Platform::Transform* BattleScreenPanel() {
    auto* scene = BattleSceneContext::mainScene();
    return scene && scene->mainUI ? scene->mainUI->transform() : nullptr;
}

CardChatPlacement PlaceCardChat(const glm::vec3& cardPosition, const glm::vec3& up,
                                const glm::vec3& right, float width, float height,
                                float cardScreenX, float screenWidth) {
    CardChatPlacement placement;
    placement.useLeftBubble = cardScreenX >= screenWidth * 0.5f;
    const glm::vec3 side = right * (kCornerFactor * width);
    // The offsets follow the card's own axes, so a turned card still gets its own upper corner.
    // For an upright card at (10, 20, 5), 4 wide and 6 high, y becomes 20 + 3.06 = 23.06, and x is
    // 7.96 for the left bubble or 12.04 for the right one.
    placement.anchor =
        cardPosition + up * (kCornerFactor * height) + (placement.useLeftBubble ? -side : side);
    return placement;
}

Platform::Routine PlayPlayerChat(ContextData& contexts, const TutorialActionConfig& row) {
    const std::string* key = TextParam(row, row.actionParam1, "text key");
    const auto side = IntParam(row, row.actionParam2, "side");
    const auto seconds = FloatParam(row, row.actionParam3, "seconds");
    if (!key || !side || !seconds) co_return;
    PlayerChatContext* chat = EnsurePlayerChatContext(contexts, BattleScreenPanel());
    if (!chat) co_return;
    // Any side other than 1 counts as the opponent, so 2 and 0 both pick the enemy bubble.
    const bool self = *side == 1;
    co_await ShowBubbleFor(self ? chat->uiSelfNode : chat->uiEnemyNode,
                           self ? chat->uiSelfText : chat->uiEnemeyText, *key, *seconds);
}

Platform::Routine PlayCardChat(ContextData& contexts, const TutorialActionConfig& row) {
    const std::string* key = TextParam(row, row.actionParam1, "text key");
    const auto cardId = IntParam(row, row.actionParam2, "card id");
    const auto seconds = FloatParam(row, row.actionParam3, "seconds");
    if (!key || !cardId || !seconds) co_return;
    CardChatContext* chat = EnsureCardChatContext(contexts, BattleScreenPanel());
    if (!chat) co_return;
    auto* view = FindCardView(&Battle::Data::BattleDataManager::FindRoleDataById, *cardId);
    if (!view) co_return;
    // Without a collider the size stays zero, and the anchor falls on the card's own position
    // instead of beside a corner.
    glm::vec3 size(0.0f);
    if (const Platform::BoxCollider* box = view->boxCollider()) size = box->size();
    const Platform::Transform* card = view->transform();
    const CardChatPlacement placement = PlaceCardChat(
        card->position(), card->up(), card->right(), size.x, size.y,
        SceneToScreen(card->position()).x, static_cast<float>(Platform::Screen::width()));
    const auto& node = placement.useLeftBubble ? chat->uiLeftNode : chat->uiRightNode;
    // The depth comes from the context and not from the bubble's present position, which the next
    // step overwrites.
    const float depth = placement.useLeftBubble ? chat->sourceLeftZ : chat->sourceRightZ;
    // Done before ShowBubbleFor turns the bubble on, so that a hidden bubble appears at its new
    // place at once. The place is worked out a single time: the bubble does not follow a card that
    // moves during the wait.
    node->SetPosition(ScreenToInterfaceWorld(SceneToScreen(placement.anchor), depth, node.get()));
    co_await ShowBubbleFor(node, placement.useLeftBubble ? chat->uiLeftText : chat->uiRightText,
                           *key, *seconds);
}

void PlayHandGuide(ContextData& contexts, const TutorialActionConfig& row) {
    const auto cardId = IntParam(row, row.actionParam1, "card id");
    const auto zone = IntParam(row, row.actionParam2, "war zone");
    if (!cardId || !zone) return;
    CardMoveToWarZoneGuideContext* hand = EnsureGuideHandContext(contexts, BattleScreenPanel());
    if (!hand) return;
    auto* view =
        FindCardView(&Battle::Data::BattleDataManager::FindRoleDataByIdWithHandCard, *cardId);
    if (!view) return;
    auto* scene = BattleSceneContext::mainScene();
    Platform::Transform* marker = nullptr;
    // Zones count from 0. With three zones, -1 and 3 both leave the marker null, as do an empty
    // array entry and a view without a marker, and all of them end in the log line below.
    if (scene && *zone >= 0 && static_cast<size_t>(*zone) < scene->zonePreviewArray.size())
        if (auto* zoneView = scene->zonePreviewArray[static_cast<size_t>(*zone)].get())
            marker = zoneView->downEffect();
    if (!marker) {
        Qk::GLog::LogErrorFormat("guide action {0}: war zone {1} has no own-side marker", row.ID,
                                 *zone);
        return;
    }
    // Nothing here turns the hand off again. Hiding it later is what ends the move, as its runner
    // then drops the tween.
    hand->uiNode->gameObject()->SetActive(true);
    const Platform::Transform* node = hand->uiNode.get();
    // Both ends are converted with the same kept depth, and only once, so a card that moves
    // afterwards does not shift the path.
    const glm::vec3 start =
        TutorialActionSystem::ComputeUIWorldPosition(view->transform(), hand->sourceZ, node);
    const glm::vec3 end = TutorialActionSystem::ComputeUIWorldPosition(marker, hand->sourceZ, node);
    hand->runner->Apply(start, end);
}

void PlayBattleSwitch(const TutorialActionConfig& row) {
    using Action = TutorialActionConfig::EActionType;
    const std::vector<std::string>* names = nullptr;
    int32_t flag = 0;
    if (!NodesAndFlag(row, row.actionParam1, row.actionParam2, names, flag)) return;
    // Only SET_BATTLE_MAIN_UI_INFO searches the screen panel; every other type that gets here
    // searches the scene root.
    Platform::Transform* root = row.eActionType == Action::SET_BATTLE_MAIN_UI_INFO
                                    ? BattleScreenPanel()
                                    : BattleSceneRoot();
    if (!root) {
        Qk::GLog::LogErrorFormat("guide action {0}: no battle is shown", row.ID);
        return;
    }
    // The flag has two meanings: for SET_TOP_SCENE it lifts the nodes or puts their layers back,
    // for the other types it shows or hides them.
    if (row.eActionType == Action::SET_TOP_SCENE)
        SetTransformLayer(root, *names, flag);
    else
        SetTransformNodeActive(root, *names, flag);
}

void SkipAwardScreen() {
    // No screen is touched here: the action only clears a flag in the battle data, and outside a
    // battle it just logs.
    if (auto* data = BattleData())
        data->isShowAwardUI = false;
    else
        Qk::GLog::LogError("guide: no battle to skip the award screen of");
}

}  // namespace Tutorial
