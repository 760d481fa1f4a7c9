/*
 * Carries out the guide actions that touch the lobby: switching interface nodes, lifting panels,
 * re-ordering the card bag, opening rewards or tasks and sending requests. Each action reads its
 * parameters from the table row first and does nothing further when a required one is missing.
 * Actions that need a panel which may not be open yet are coroutines that repeat a lookup until it
 * succeeds or the time runs out; the others act once, at the call.
 */
#include "tutorial/action/LobbyActions.h"

#include <exception>

#include "containers/GLog.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/core/HomeState.h"
#include "lobby/dialogs/RewardPopup.h"
#include "lobby/tasks/TaskModel.h"
#include "platform/core/GameObject.h"
#include "shell/GameRoot.h"
#include "shell/login/LoginState.h"
#include "shell/net/MsgNode.h"
#include "shell/ui/viewmodel/ViewModel.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/ui/windows/UIRoot.h"
#include "shell/utility/GameUtility.h"
#include "tutorial/TutorialActionSystem.h"
#include "tutorial/action/ActionParams.h"
#include "tutorial/action/CardBagAccess.h"
#include "tutorial/action/CardBagReorders.h"
#include "tutorial/action/NodeSwitches.h"
#include "tutorial/action/Retry.h"

namespace Tutorial {
namespace {

using Action = TutorialActionConfig::EActionType;
constexpr int32_t kGuideMatchDeck = 1;

template <typename T>
std::shared_ptr<T> ViewModelOrNull(const char* what) {
    // A failed lookup throws; turning it into a logged null lets one missing model end a single
    // action instead of the exception leaving it.
    try {
        return Framework::Core::ViewModelManager::Instance().GetViewModel<T>();
    } catch (const std::exception& e) {
        Qk::GLog::LogError(std::string("guide: no ") + what + ": " + e.what());
        return nullptr;
    }
}

Net::ProtoBufConnector* RootConnector() {
    Game::GameRoot* root = Game::GameRoot::s_instance();
    Net::ProtoBufConnector* connector = root ? root->connector() : nullptr;
    if (!connector) Qk::GLog::LogError("guide: no game connector to send through");
    return connector;
}

}  // namespace

void PlaySetHomeMain(const TutorialActionConfig& row) {
    const std::vector<std::string>* names = nullptr;
    int32_t flag = 0;
    if (!NodesAndFlag(row, row.actionParam1, row.actionParam2, names, flag)) return;
    // Each link may be null outside the home state, and every such case ends in the one error
    // below. This action doesn't wait, so the home panel must already exist.
    auto* home = Game::GameRoot::GetState<Lobby::HomeState>();
    Lobby::HomeManager* manager = home ? home->homeManager() : nullptr;
    Platform::GameObject* panel = manager ? manager->HomeMainUI.get() : nullptr;
    if (!panel) {
        Qk::GLog::LogError("找不到目标点 HomeMainUI");
        return;
    }
    SetTransformNodeActive(panel->transform(), *names, flag);
}

Platform::Routine PlaySetHomeCardInfo(const TutorialActionConfig& row) {
    const std::vector<std::string>* names = nullptr;
    int32_t flag = 0;
    if (!NodesAndFlag(row, row.actionParam1, row.actionParam2, names, flag)) co_return;
    // The lambda keeps the names pointer, not a copy, across the waits, so the list it points to
    // must outlive the routine. Returning false asks for another try, true ends the waiting.
    co_await RetryForThreeSeconds(
        [names, flag] {
            UI::SimpleModeUI* overlay = UI::UIRoot::FindWindow(kHomeCardInfoWindow);
            // Being found isn't enough: a window that is inactive, itself or through a parent,
            // counts as not there yet.
            if (!overlay || !overlay->gameObject()->activeInHierarchy()) return false;
            SetTransformNodeActive(overlay->transform(), *names, flag);
            return true;
        },
        "找不到目标点 HomeCardInfoUI");
}

Platform::Routine PlaySetCommonUI(const TutorialActionConfig& row) {
    const std::string* uiName = TextParam(row, row.actionParam1, "panel name");
    const std::vector<std::string>* names = nullptr;
    int32_t flag = 0;
    if (!uiName || !NodesAndFlag(row, row.actionParam2, row.actionParam3, names, flag)) co_return;
    co_await RetryForThreeSeconds(
        [uiName, names, flag] {
            // Looked up anew on each try, so a panel opened during the wait is found and no stale
            // pointer is kept between frames.
            Platform::GameObject* ui = TutorialActionSystem::FindUIWithName(*uiName);
            if (!ui) return false;
            SetTransformNodeActive(ui->transform(), *names, flag);
            return true;
        },
        "找不到目标点 " + *uiName);
}

Platform::Routine PlayLiftToGuideTop(const TutorialActionConfig& row) {
    const std::string* uiName = TextParam(row, row.actionParam1, "panel name");
    if (!uiName) co_return;
    co_await RetryForThreeSeconds(
        [uiName] {
            Platform::GameObject* ui = TutorialActionSystem::FindUIWithName(*uiName);
            if (!ui) return false;
            LiftToGuideTop(ui);
            return true;
        },
        "找不到目标点 " + *uiName);
}

// Serves both re-orders: the deck's action type picks the deck, any other type the strategist
// card.
Platform::Routine PlayCardBagReorder(const TutorialActionConfig& row) {
    const bool deck = row.eActionType == Action::CHANGE_CURRENT_USED_DECK_TO_FIRST_POS;
    // Fetched once, before the waiting. The captured shared pointer keeps the model alive between
    // tries; if it is null, every try fails and the action ends with the not-found message.
    auto model = ViewModelOrNull<Lobby::CardBagModel>("card bag model");
    co_await RetryForThreeSeconds(
        [deck, model] {
            Platform::GameObject* panel =
                TutorialActionSystem::FindUIWithName(CardBagAccess::panelName());
            // The open panel alone doesn't suffice: until the model reports its decks refreshed,
            // the re-order waits, for the strategist card too.
            if (!panel || !model || !model->DeckIsRefresh) return false;
            if (deck)
                TutorialActionSystem::SwapCurrentUsedDeckFromBagUI(panel->transform(), *model);
            else
                TutorialActionSystem::SwapStrategistFromBagUI(panel->transform());
            return true;
        },
        "找不到目标点 Book UI");
}

void PlayShowObtainedItem(const TutorialActionConfig& row) {
    // Tests whether the parameter is present, not its value, so an id of 0 is still passed on.
    if (const auto item = IntParam(row, row.actionParam1, "item id"))
        Lobby::GetItemsOpenManager::Instance().Open(*item, 1);
}

void SendGuideMatch(Login::LoginMain* pendingLogin, Net::ProtoBufConnector* connector) {
    // Cleared before the connector test, so the login's message item goes even when no request can
    // be sent.
    if (pendingLogin) pendingLogin->ClearMsgItem();
    if (!connector) {
        Qk::GLog::LogError("guide: no game connector to send through");
        return;
    }
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_MATCH);
    node.WriteMessageBody().mutable_reqmatch()->set_deckid(kGuideMatchDeck);
    connector->Send(node);
}

void PlayBattleMatch() {
    Game::GameRoot* root = Game::GameRoot::s_instance();
    // The login object is asked for only while the root is in the login state; in any other state
    // null is passed and the clearing is skipped. A missing root also gives a null connector,
    // which SendGuideMatch logs.
    const bool inLogin = root && root->currentStateType() == Game::StateType::LOGIN;
    SendGuideMatch(inLogin ? Login::LoginState::Current() : nullptr,
                   root ? root->connector() : nullptr);
}

void PlayTaskPage(const TutorialActionConfig& row) {
    const auto tab = IntParam(row, row.actionParam1, "task tab");
    if (!tab) return;
    if (auto tasks = ViewModelOrNull<Lobby::TaskModel>("task model"))
        tasks->JumpGuideTaskIndex(*tab);
}

void PlayServerRun(const TutorialActionConfig& row) {
    const auto action = IntParam(row, row.actionParam1, "server action id");
    if (!action) return;
    // The connector is looked up only once the id is known, so a row without an id doesn't also
    // log a missing connector.
    if (Net::ProtoBufConnector* connector = RootConnector())
        UtilitySet::GameUtility::ReqGuideAction(*connector, *action);
}

}  // namespace Tutorial
