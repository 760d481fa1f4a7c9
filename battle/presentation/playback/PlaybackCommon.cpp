#include "battle/presentation/playback/PlaybackCommon.h"

#include <algorithm>
#include <cmath>

#include "battle/presentation/BattleSystems.h"
#include "containers/GLog.h"
#include "data/player/GameEventCenterSystem.h"
#include "platform/time/Time.h"
#include "shell/GameRoot.h"

namespace Battle::Presentation {

namespace BattleProcessorHelper {

namespace {

Platform::Routine WaitForTutorialAfterDelivery() {
    co_await Platform::NextFrame();
    co_await Platform::NextFrame();
    co_await Game::GameRoot::WaitForTutorial();
}

}  // namespace

Platform::Routine YieldDispatch(GameEvents::SingleParaEvent<int> argument) {
    LogicData::QueueGameEvent(argument);
    return WaitForTutorialAfterDelivery();
}

Platform::Routine YieldDispatch(GameEvents::SingleParaEvent2<uint64_t, int> argument) {
    LogicData::QueueGameEvent(argument);
    return WaitForTutorialAfterDelivery();
}

Platform::Routine ApplyCardHideComplete(uint64_t handle, Data::BattleDataManager& data) {
    data.SetCardRoleHide(handle);
    co_await Platform::NextFrame();
    co_await Platform::NextFrame();
}

}  // namespace BattleProcessorHelper

Data::BattleDataManager* PlaybackData() {
    return BattleModelSource::dataRoot();
}

BattleMsgProxy* PlaybackProxy() {
    return BattleModelSource::proxy();
}

bool HasView(const Data::BattleDataManager& data, uint64_t handle, const char* what) {
    const Data::CardRoleData* card = data.FindCard(handle);
    if (card && card->performerHandle != 0) return true;
    Qk::GLog::LogWarningFormat("{0}: card {1} has no view; skipped", what, handle);
    return false;
}

}  // namespace Battle::Presentation
