/*
 * Plays guide actions one after another on a routine owned by the game root. Ids enter a shared
 * queue through AddAction or as the follow-up of a finished action; the routine pops one, looks up
 * its table row, plays the effect, reports a mark if the row asks for one, waits for the row's
 * condition and appends the next id. Clicks arrive separately through the event centre and are
 * only stored while a click condition has catching switched on; the waiting routine then examines
 * them frame by frame. Nothing is played until Init has run with a game root present, and Stop
 * must come before the object goes away.
 */
#include "tutorial/TutorialActionSystem.h"

#include "battle/presentation/views/CameraEffects.h"
#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "data/player/GameEventCenterSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/input/Input.h"
#include "shell/GameRoot.h"
#include "shell/ui/windows/UIRoot.h"
#include "tutorial/TutorialNames.h"
#include "tutorial/TutorialTriggerSystem.h"
#include "tutorial/action/ActionParams.h"
#include "tutorial/action/BattleActions.h"
#include "tutorial/action/CardBagReorders.h"
#include "tutorial/action/GuideSpace.h"
#include "tutorial/action/LobbyActions.h"
#include "tutorial/action/NodeSwitches.h"

namespace Tutorial {
namespace {

using Action = Config::TutorialActionConfig::EActionType;
using Condition = Config::TutorialActionConfig::ECondition;
using ClickEvent = GameEvents::SingleParaEvent<int>;

constexpr float kIdleWakeSeconds = 0.2f;
constexpr int kCheckTypeSkip = 2;

// Without a game root the guide counts as switched off.
bool GuideSwitchOn() {
    const Game::GameRoot* root = Game::GameRoot::s_instance();
    return root && root->isRunGuide;
}

// Null covers both a table that is not loaded and an unknown id. The row found is used by
// reference through all the waits of an action, so it must stay in place until that action ends.
const Config::TutorialActionConfig* FindRow(int id) {
    const auto* table = Config::TutorialActionTemplateManager::instance();
    return table ? table->dataIdMap().Find(id) : nullptr;
}

// The interface root: the parent of the root's static canvas, else the window layers' root.
Platform::Transform* InterfaceRoot() {
    const Game::GameRoot* root = Game::GameRoot::s_instance();
    if (root && root->staticCanvas)
        if (Platform::Transform* parent = root->staticCanvas->transform()->parent()) return parent;
    Platform::GameObject* windows = UI::UIRoot::root();
    return windows ? windows->transform() : nullptr;
}

// Looks at direct children only and returns the first match in sibling order.
Platform::GameObject* ChildNamed(const Platform::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (const Platform::Transform* child : parent->children())
        if (child && child->gameObject()->name() == name) return child->gameObject();
    return nullptr;
}

}  // namespace

TutorialActionSystem::TutorialActionSystem() = default;

TutorialActionSystem::~TutorialActionSystem() {
    // The routine and the event dispatcher both refer to this object, so both ties are cut before
    // its members go.
    Stop();
}

// ---- start and stop ---------------------------------------------------------------------------

void TutorialActionSystem::Init(TutorialTriggerSystem& triggerSystem) {
    // Stopping here abandons an action in mid-play: its id has already left the queue, so it is
    // not replayed, while ids still waiting are kept for the new routine.
    if (update_.isRunning()) {
        if (Game::GameRoot* owner = updateOwner_.get()) owner->StopRoutine(update_);
        update_ = {};
        Unsubscribe();
    }
    // A click wait cut short by the restart would otherwise leave catching switched on with no one
    // reading the clicks.
    isCatchClickEvent_ = false;
    Subscribe();
    // Held without ownership, so the trigger system must outlive the running routine. It is set
    // before the routine starts because an id already queued is played during StartRoutine itself,
    // up to its first wait.
    triggerSystem_ = &triggerSystem;
    EnsureGuideCanvas();
    Game::GameRoot* root = Game::GameRoot::s_instance();
    if (!root) {
        Qk::GLog::LogError("guide: no game root to run the guide actions on");
        return;
    }
    updateOwner_ = root;
    update_ = root->StartRoutine(ActionUpdate());
}

void TutorialActionSystem::Stop() {
    if (Game::GameRoot* owner = updateOwner_.get(); owner && update_.isRunning())
        owner->StopRoutine(update_);
    update_ = {};
    updateOwner_ = nullptr;
    Unsubscribe();
}

void TutorialActionSystem::Subscribe() {
    // Keeps a repeated Init from adding this handler twice.
    if (subscribed_) return;
    auto* centre = LogicData::GameEventCenterSystem::s_instance;
    if (!centre) {
        // The flag stays false here, so a later Init tries to subscribe again.
        Qk::GLog::LogError("guide: no game event centre; clicks cannot release guide steps");
        return;
    }
    centre->dispatcher().AddEventHandler<ClickEvent>(this);
    subscribed_ = true;
}

void TutorialActionSystem::Unsubscribe() {
    if (!subscribed_) return;
    // The centre may already be gone at shutdown; the flag is cleared either way.
    if (auto* centre = LogicData::GameEventCenterSystem::s_instance)
        centre->dispatcher().Remove<ClickEvent>(this);
    subscribed_ = false;
}

// ---- the queue --------------------------------------------------------------------------------

void TutorialActionSystem::AddAction(int id) {
    if (!GuideSwitchOn()) return;
    // A lift whose panel is already open skips the queue, so it takes effect ahead of ids still
    // waiting. With no name or no open panel the id is queued like any other, and the queued form
    // can wait for the panel to appear.
    if (const Row* row = FindRow(id); row && row->eActionType == Action::SET_UI_TO_GUIDE_TOP) {
        if (const std::string* name = Config::FirstText(row->actionParam1))
            if (Platform::GameObject* ui = FindUIWithName(*name)) {
                LiftToGuideTop(ui);
                return;
            }
    }
    AddActionUnchecked(id);
}

void TutorialActionSystem::AddActionUnchecked(int id) {
    actionMsgQueue_.push_back(id);
}

// Both halves are needed: the id being played is no longer in the queue, and a queued id may not
// have been picked up yet.
bool TutorialActionSystem::IsActionComplete() const {
    return actionMsgQueue_.empty() && !isBusy_;
}

// ---- the routine ------------------------------------------------------------------------------

Platform::Routine TutorialActionSystem::ActionUpdate() {
    for (;;) {
        // Clearing the flag here and setting it again below happens without a suspension between
        // them, so a caller polling once per frame never sees a gap between an action and its
        // chained successor.
        isBusy_ = false;
        if (actionMsgQueue_.empty()) {
            co_await Platform::SceneObjectExtension::WaitForSeconds(kIdleWakeSeconds);
            continue;
        }
        isBusy_ = true;
        const int id = actionMsgQueue_.front();
        actionMsgQueue_.pop_front();
        co_await ApplyAction(id);
    }
}

Platform::Routine TutorialActionSystem::ApplyAction(int id) {
    const Row* row = FindRow(id);
    if (!row) {
        Qk::GLog::LogErrorFormat("guide action {0} is not in the action table; skipped", id);
        co_return;
    }
    Qk::GLog::LogError("run action " + ActionTypeName(row->eActionType) + " " + std::to_string(id));
    // A skipped row is logged but has no effect, mark, next action or closing frame, so the
    // following queued id starts in the same step.
    if (row->CheckType == kCheckTypeSkip) co_return;
    co_await PlayEffect(*row);
    // The mark is sent once the effect has finished, including its retries, but before the wait
    // for the next action.
    if (row->IsGuideMark == 1) report_.Report(*row);
    // With no next id the condition is not waited for at all.
    if (row->NextActionID > 0) co_await WaitForNextAction(*row);
    // This frame also keeps a chain of instant actions, even one that loops back to itself, from
    // running endlessly within a single frame. With 0.25 s frames a 1.5 s delay ends in the sixth
    // frame and the chained action starts in the seventh.
    co_await Platform::NextFrame();
}

Platform::Routine TutorialActionSystem::PlayEffect(const Row& row) {
    switch (row.eActionType) {
        case Action::OPEN_TRIGGER:
        case Action::CLOSE_TRIGGER:
        case Action::SET_TOP_UI:
            break;  // no effect on the client
        case Action::REQ_SERVER_RUN:
            PlayServerRun(row);
            break;
        case Action::CLIENT_OPEN_TRIGGER_WITH_ID:
        case Action::CLIENT_CLOSE_TRIGGER_WITH_ID: {
            const bool open = row.eActionType == Action::CLIENT_OPEN_TRIGGER_WITH_ID;
            for (int32_t trigger : IntList(row, row.actionParam1, "trigger ids")) {
                // Leaves only the id loop; before Init there is no trigger system to address.
                if (!triggerSystem_) break;
                if (open)
                    triggerSystem_->OpenTriggerId(trigger);
                else
                    triggerSystem_->CloseTriggerId(trigger);
            }
            break;
        }
        case Action::SET_BATTLE_SCENE_INFO:
        case Action::SET_BATTLE_MAIN_UI_INFO:
        case Action::SET_TOP_SCENE:
            PlayBattleSwitch(row);
            break;
        case Action::SKIP_BATTLE_AWEAR_UI:
            SkipAwardScreen();
            break;
        case Action::BATTLE_CARD_CHAT:
            co_await PlayCardChat(contextData_, row);
            break;
        case Action::BATTLE_PLAYER_CHAT:
            co_await PlayPlayerChat(contextData_, row);
            break;
        case Action::BATTLE_HAND_CARD_TO_WARZONE_GUIDE:
            PlayHandGuide(contextData_, row);
            break;
        case Action::SET_HOME_MAIN:
            PlaySetHomeMain(row);
            break;
        case Action::SET_HOME_CARD_UI_INFO:
            co_await PlaySetHomeCardInfo(row);
            break;
        case Action::SET_COMMON_UI_INFO:
            co_await PlaySetCommonUI(row);
            break;
        case Action::SHOW_OBTAIN_CARD_ITEM_UI:
            PlayShowObtainedItem(row);
            break;
        case Action::CHANGE_CURRENT_USED_DECK_TO_FIRST_POS:
        case Action::CHANGE_STRATEGIST_TO_FIRST_POS:
            co_await PlayCardBagReorder(row);
            break;
        case Action::BATTLE_MATCH:
            PlayBattleMatch();
            break;
        case Action::TASK_WINDOW_CHANGE_TO_PAGE:
            PlayTaskPage(row);
            break;
        case Action::SET_UI_TO_GUIDE_TOP:
            co_await PlayLiftToGuideTop(row);
            break;
        default:
            // An unknown type is not fatal: the row's mark and next action still follow.
            Qk::GLog::LogErrorFormat("guide action {0}: unknown action type {1}", row.ID,
                                     row.ActionType);
            break;
    }
}

Platform::Routine TutorialActionSystem::WaitForNextAction(const Row& row) {
    switch (row.eNextCondition) {
        case Condition::TIME_DELAY: {
            const auto seconds = FloatParam(row, row.nextActionConditionPara, "delay");
            // A delay that cannot be read counts as zero, so the chain goes on.
            co_await Platform::SceneObjectExtension::WaitForSeconds(seconds.value_or(0.0f));
            break;
        }
        case Condition::MOUSE_CLICK:
            // True only in the frame the button goes down, so a press made before this wait does
            // not count.
            co_await Platform::WaitUntil([] { return Platform::Input::GetMouseButtonDown(0); });
            break;
        case Condition::CLICK_UI_OBJECT:
            co_await WaitForClickOn(row);
            break;
        default:
            break;
    }
    // Goes past the guide switch, so a chain already under way continues after the switch is
    // turned off. The id joins the back of the queue, behind ids added in the meantime.
    AddActionUnchecked(row.NextActionID);
}

Platform::Routine TutorialActionSystem::WaitForClickOn(const Row& row) {
    const std::string* name = TextParam(row, row.nextActionConditionPara, "object name");
    if (!name) co_return;  // logged: the next action follows at once
    // Click events carry integer keys, so the name is turned into its key once and compared as a
    // number.
    const int32_t wanted = Qk::StringMap::instance().GetKey(*name);
    isCatchClickEvent_ = true;
    for (;;) {
        // The newest click first: a wanted click ends the wait, any other is dropped.
        while (!clickedObjects_.empty()) {
            const int32_t key = clickedObjects_.back();
            Qk::GLog::LogError("Check Click Object " + std::to_string(row.ID) + " " +
                               Qk::StringMap::instance().GetValue(key));
            if (key == wanted) {
                // Doubles as the signal that the wanted click was found; the check after the loop
                // reads it. For a wait on BtnB, the clicks BtnB, BtnA drop BtnA first and then
                // match, while BtnA alone leaves catching on for another frame.
                isCatchClickEvent_ = false;
                break;
            }
            clickedObjects_.pop_back();
        }
        // Removes the matched click and any older ones, so they cannot release a later wait.
        clickedObjects_.clear();
        if (!isCatchClickEvent_) co_return;
        co_await Platform::NextFrame();
    }
}

// Clicks made while no wait is catching are ignored, so an early click on the wanted object does
// not release a later step.
void TutorialActionSystem::OnRun(GameEvents::SingleParaEvent<int> event) {
    if (event.eEventType != GameEvents::EEventType::CLICK_GAME_OBJECT || !isCatchClickEvent_)
        return;
    // Only recorded here; the routine decides on its next step, so no guide action runs inside the
    // event delivery.
    clickedObjects_.push_back(event.eventPara);
    Qk::GLog::LogError("click " + Qk::StringMap::instance().GetValue(event.eventPara));
}

// ---- lookups ----------------------------------------------------------------------------------

Platform::GameObject* TutorialActionSystem::FindUIWithName(std::string_view uiName) {
    // The open panels are the grandchildren of the interface root (one child per window layer).
    if (const Platform::Transform* uiRoot = InterfaceRoot())
        for (const Platform::Transform* layer : uiRoot->children())
            if (Platform::GameObject* found = ChildNamed(layer, uiName)) return found;
    // Searched only after the window layers, so a panel of the same name there wins.
    auto* blur = Battle::Presentation::BackgroundBlurManager::s_instance;
    return blur ? ChildNamed(blur->topAttach.get(), uiName) : nullptr;
}

glm::vec3 TutorialActionSystem::ComputeUIWorldPosition(Platform::Transform* sceneTransform,
                                                       float zDepth,
                                                       const Platform::Transform* uiNode) {
    // With no scene object the result is a fixed point on the depth axis, not an error.
    if (!sceneTransform) return glm::vec3(0.0f, 0.0f, zDepth);
    return ScreenToInterfaceWorld(SceneToScreen(sceneTransform->position()), zDepth, uiNode);
}

void TutorialActionSystem::SwapCurrentUsedDeckFromBagUI(Platform::Transform* cardBagUI,
                                                        const Lobby::CardBagModel& cardBagModel) {
    if (cardBagUI) MoveCurrentDeckFirst(*cardBagUI, cardBagModel);
}

void TutorialActionSystem::SwapStrategistFromBagUI(Platform::Transform* cardBagUI) {
    if (cardBagUI) MoveStrategistFirst(*cardBagUI);
}

}  // namespace Tutorial
