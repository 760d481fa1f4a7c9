#pragma once
// The guide's lobby and flow actions: node switches on the home screen's main panel, on the shown
// card-detail overlay and on a named open panel (the last two with the 3-second retry), the
// obtained-item window, the guided match request, the task screen's guide tab, the server-side
// guide action and the two card bag re-orders (with the 3-second retry).
#include "data/tables/TutorialTriggerTemplateManager.h"
#include "platform/routine/Routine.h"

namespace Login {
class LoginMain;
}
namespace Net {
class ProtoBufConnector;
}

namespace Tutorial {

using Config::TutorialActionConfig;

// The class name of the lobby's card-detail overlay among the windows.
inline constexpr const char* kHomeCardInfoWindow = "Lobby.HomeCardInfoUI";

void PlaySetHomeMain(const TutorialActionConfig& row);
Platform::Routine PlaySetHomeCardInfo(const TutorialActionConfig& row);
Platform::Routine PlaySetCommonUI(const TutorialActionConfig& row);
Platform::Routine PlayLiftToGuideTop(const TutorialActionConfig& row);
Platform::Routine PlayCardBagReorder(const TutorialActionConfig& row);
void PlayShowObtainedItem(const TutorialActionConfig& row);
// From the login state the login logic's pending messages are dropped first (its queued entry
// into the lobby with them); then REQ_MATCH with deck 1.
void PlayBattleMatch();
// The match request itself, after emptying the given login logic's pending messages.
void SendGuideMatch(Login::LoginMain* pendingLogin, Net::ProtoBufConnector* connector);
void PlayTaskPage(const TutorialActionConfig& row);
void PlayServerRun(const TutorialActionConfig& row);

}  // namespace Tutorial
