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

void LerpPositionHelper::Push(Platform::Transform* moved, const glm::vec3& target) {
    if (!moved) return;
    entries_.push_back({Platform::Ref<Platform::Transform>(moved), moved->position(), target});
}

Platform::Routine LerpPositionHelper::Play(float seconds, LerpType type, float parameter) {
    float elapsed = 0.0f;
    while (true) {
        elapsed += Platform::Time::deltaTime();
        const float p = seconds > 0.0f ? std::min(elapsed / seconds, 1.0f) : 1.0f;
        const float k = type == LerpType::POW_LERP && parameter > 0.0f
                            ? 1.0f - std::pow(1.0f - p, parameter)
                            : p;
        for (const Entry& e : entries_)
            if (Platform::Transform* t = e.moved.get())
                t->SetPosition(e.from + (e.to - e.from) * k);
        if (p >= 1.0f) co_return;
        co_await Platform::NextFrame();
    }
}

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
