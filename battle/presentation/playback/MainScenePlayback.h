#pragma once
// Playback's scene answered by the running battle scene: the scene root (BattleMainScene), its
// zone views and hand arc, the card views of the card-view system and the HUD on the scene root.
// Outside a battle scene (no scene root) every answer is the stand-in's. It is the scene playback
// uses unless another one is installed (PlaybackScene::Install, tests).
//
// Face-down cards: each gets a pooled card back; an opponent card and its back hang under an
// entry clip that flies them in, an own card and its back under a reveal clip that the reveal
// step plays later. After the entry the opponent cards are dressed for their reveal too.
#include <map>

#include "battle/presentation/playback/PlaybackScene.h"
#include "platform/core/Ref.h"

namespace Battle::Presentation {

class BattleMainScene;
class BattleMainUI;
class CardPreview;
class CardDoTweenEx;

class MainScenePlayback final : public IPlaybackScene {
  public:
    // ---- card views ----
    Platform::Transform* CardView(uint64_t cardHandle) override;
    Platform::Transform* CardAttach(uint64_t cardHandle) override;
    glm::vec3 CardTargetPosition(uint64_t cardHandle) override;
    void PlaceAtEffectSource(uint64_t cardHandle) override;
    void SetShow(uint64_t cardHandle, bool shown) override;
    void AddStepOrder(uint64_t cardHandle, bool isAdd) override;
    void UnAttach(uint64_t cardHandle) override;
    void AttachToHand(uint64_t cardHandle, int index) override;
    void AttachToZone(uint64_t cardHandle, int zone, ZoneSide side, int slot, bool isShowDust,
                      bool isResetRotation) override;
    void PlaceParentAtView(uint64_t cardHandle) override;
    Platform::Routine PlayCardClip(uint64_t cardHandle, int clip) override;
    Platform::Routine PlayRevealAnimation(uint64_t cardHandle) override;
    Platform::Routine PlaySelfDrawAnimation(uint64_t cardHandle) override;
    void ResetToCardRoot(uint64_t cardHandle) override;
    void PrepareBackSide(uint64_t cardHandle, bool isEnemy) override;
    Platform::Routine PlayEnemyEntries(std::vector<uint64_t> cardHandles) override;
    void ReprepareBackSides(const std::vector<uint64_t>& cardHandles) override;
    void PlaceAtNextHandSlot(uint64_t cardHandle) override;
    void SetCardPower(uint64_t cardHandle) override;
    void SetCardCost(uint64_t cardHandle) override;
    Platform::GameObject* CardPowerObject(uint64_t cardHandle) override;
    Platform::Routine PlayAddPowerAnimation(std::vector<Platform::GameObject*> changed) override;
    void RequestManualRefresh(uint64_t cardHandle) override;

    // ---- zone views ----
    Platform::Transform* ZoneView(int zone) override;
    glm::vec3 ZoneSlotPosition(int zone, ZoneSide side, int slot) override;
    void ShowDust(int zone, ZoneSide side, int slot) override;
    Platform::Routine ApplyZoneDescription(int zone, std::string first,
                                           std::string second) override;
    void SetZoneName(int zone, const std::string& name) override;
    Platform::Routine LoadZoneBackground(int zone, int32_t artKey) override;
    void SetWarZoneDestroyState(int zone) override;
    void ReorderZoneViews(const std::vector<int>& order) override;
    void StartScorePulse(int zone, ZoneSide side) override;
    void AdvanceScorePulse(int zone, float dt) override;
    glm::vec3 ZoneScoreEffectPosition(int zone) override;
    glm::vec3 ZoneSideEffectPosition(int zone, ZoneSide side) override;

    // ---- anchors, tips and picking ----
    Platform::Transform* EffectRoot() override;
    Platform::Transform* HandArea() override;
    glm::vec3 ScreenEffectPosition() override;
    glm::vec3 PlayerPoint(int side) override;
    glm::vec3 SelfDeckPosition() override;
    int32_t FindDiscardCardEffect(int32_t configId) override;
    int32_t FindDestroyCardEffect(int32_t configId) override;
    int32_t FindRemoveCardEffect(int32_t configId) override;
    bool PlayGameStartTweens() override;
    void ShowResult(Data::BattleGameData::State state) override;
    void ShowZoneTip(int flag) override;
    void ClearZoneTip() override;
    void StartZonePick(Platform::Transform* probe, glm::vec3 size, int layerMask) override;
    int PickedZone() override;
    void ClearZonePick() override;

    // ---- HUD ----
    Platform::Routine HudGameStart() override;
    Platform::Routine HudRoundStart(int32_t round) override;
    void HudSetNextRoundSnapHide() override;
    void HudOnDoubleSnap() override;
    void HudPlayKingSkillComplete(bool isPlay) override;

  private:
    static BattleMainScene* Scene();
    static CardPreview* View(uint64_t cardHandle);
    static BattleMainUI* Hud();
};

}  // namespace Battle::Presentation
