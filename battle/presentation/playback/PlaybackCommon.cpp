/*
 * Gives the playback routines their common steps. A tutorial event is queued on the event centre,
 * and the caller gets a routine that waits for its delivery and then for the tutorial; a hidden
 * card is marked and given two frames. Zone cards are laid out in two halves: PushZoneCardsToSlots
 * starts the moves and returns where the viewed cards belong, and AttachZoneCards takes that list
 * once the moves are over. The model and proxy are asked from BattleModelSource at each call and
 * not kept here.
 */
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
    // Queued at the call itself, since this function is no coroutine: the event is on its way even
    // before the returned routine first runs.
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

std::vector<ZoneCardPlace> PushZoneCardsToSlots(const Data::BattleDataManager& data,
                                                LerpPositionHelper& group,
                                                LerpPositionHelper::LerpType lerpType,
                                                float parameter) {
    std::vector<ZoneCardPlace> placed;
    if (!data.warZoneDataManager) return placed;
    IPlaybackScene& scene = PlaybackScene::Get();
    const auto& zones = data.warZoneDataManager->zoneDataArray;
    for (int z = 0; z < int(zones.size()); ++z) {
        for (int s = 0; s < 2; ++s) {
            const auto& list = zones[z].cardPositionArray[s];
            for (int p = 0; p < int(list.size()); ++p) {
                const Data::CardRoleData* card = data.FindCard(list[p]);
                // A skipped card still uses up its index: the card after it goes to its own slot
                // p, so the layout follows the model and not the number of views.
                if (!card || card->performerHandle == 0) continue;
                const ZoneSide side = SideOf(card->playerOwner);
                const glm::vec3 target = scene.ZoneSlotPosition(z, side, p);
                if (Platform::Transform* view = scene.CardView(list[p])) {
                    // Within 0.001 units there is nothing to animate, so the group gets no mover
                    // for this view.
                    if (glm::distance(view->position(), target) <= 0.001f)
                        view->SetPosition(target);
                    else
                        group.Push(scene.CardAttach(list[p]), target, lerpType, parameter, false);
                }
                placed.push_back({list[p], z, side, p});
            }
        }
    }
    return placed;
}

void AttachZoneCards(const std::vector<ZoneCardPlace>& placed) {
    IPlaybackScene& scene = PlaybackScene::Get();
    // The old attachment is undone before the new one is made; the holder comes last, when the
    // view belongs to its slot.
    for (const ZoneCardPlace& p : placed) {
        scene.UnAttach(p.handle);
        scene.AttachToZone(p.handle, p.zone, p.side, p.slot, false, true);
        scene.PlaceParentAtView(p.handle);
    }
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
