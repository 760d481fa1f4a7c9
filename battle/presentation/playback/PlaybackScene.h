#pragma once
// What playback needs of the battle scene: card, zone and king views, the hand arc, the scene's
// anchors and effect tables, and the HUD's routines. The scene root and the card-view system
// answer it once they run; every stand-in here does nothing, ends at once, or answers "no view",
// so playback runs (and is tested) without a scene.
//
// Sections: card views - zone views - anchors and effect tables - HUD - the installed scene
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/logic/data/BattleGameData.h"
#include "platform/routine/Routine.h"

namespace Platform {
class Transform;
class GameObject;
}  // namespace Platform

namespace Battle::Presentation {

enum class ZoneSide : int32_t { UP = 0, DOWN = 1 };
// The own side is drawn at the bottom.
inline ZoneSide SideOf(int32_t playerOwner) {
    return playerOwner == 0 ? ZoneSide::DOWN : ZoneSide::UP;
}

class IPlaybackScene {
  public:
    virtual ~IPlaybackScene() = default;

    // ---- card views -------------------------------------------------------------------------
    // The card's view (the entry of its performerHandle), none without one.
    virtual Platform::Transform* CardView(uint64_t cardHandle) { return nullptr; }
    // What moves when a card moves as a whole: the view's parent when it hangs under something
    // other than the card root, else the view.
    virtual Platform::Transform* CardAttach(uint64_t cardHandle) { return CardView(cardHandle); }
    // Where the model puts the card: its hand-arc slot or its zone slot.
    virtual glm::vec3 CardTargetPosition(uint64_t cardHandle) { return {}; }
    // A card made by a skill or buff starts where its source is.
    virtual void PlaceAtEffectSource(uint64_t cardHandle) {}
    virtual void SetShow(uint64_t cardHandle, bool shown) {}
    virtual void AddStepOrder(uint64_t cardHandle, bool isAdd) {}
    virtual void UnAttach(uint64_t cardHandle) {}
    // Inserted into the hand arc at `index` (-1: the end).
    virtual void AttachToHand(uint64_t cardHandle, int index) {}
    virtual void AttachToZone(uint64_t cardHandle, int zone, ZoneSide side, int slot,
                              bool isShowDust, bool isResetRotation) {}
    // A view held by another node than the card root (a clip): that node moves to the view,
    // which stays where it is.
    virtual void PlaceParentAtView(uint64_t cardHandle) {}
    // The card's animation clip (CardAnimationCollection's index) played to its end.
    virtual Platform::Routine PlayCardClip(uint64_t cardHandle, int clip);
    virtual Platform::Routine PlayRevealAnimation(uint64_t cardHandle);
    virtual Platform::Routine PlaySelfDrawAnimation(uint64_t cardHandle);
    // Reveal step: the view goes under the card root with no rotation.
    virtual void ResetToCardRoot(uint64_t cardHandle) {}
    // Face-down entry: the view hidden, a card back taken; opponent cards get an entry tween.
    virtual void PrepareBackSide(uint64_t cardHandle, bool isEnemy) {}
    // The entry tweens of the opponent cards prepared since the last call, played to their end.
    virtual Platform::Routine PlayEnemyEntries(std::vector<uint64_t> cardHandles);
    // The card backs of those cards prepared again for a later reveal.
    virtual void ReprepareBackSides(const std::vector<uint64_t>& cardHandles) {}
    // The hand arc's next free slot (position, rotation about the view axis in degrees).
    virtual void PlaceAtNextHandSlot(uint64_t cardHandle) {}
    // The card's power and cost redrawn (power against its configured value).
    virtual void SetCardPower(uint64_t cardHandle) {}
    virtual void SetCardCost(uint64_t cardHandle) {}
    // The card's power display object, animated after a COMMON record.
    virtual Platform::GameObject* CardPowerObject(uint64_t cardHandle) { return nullptr; }
    virtual Platform::Routine PlayAddPowerAnimation(std::vector<Platform::GameObject*> changed);
    // The card is rebuilt from the model by the card-view system's manual refresh.
    virtual void RequestManualRefresh(uint64_t cardHandle) {}

    // ---- zone views -------------------------------------------------------------------------
    virtual Platform::Transform* ZoneView(int zone) { return nullptr; }
    virtual glm::vec3 ZoneSlotPosition(int zone, ZoneSide side, int slot) { return {}; }
    virtual void ShowDust(int zone, ZoneSide side, int slot) {}
    virtual Platform::Routine ApplyZoneDescription(int zone, std::string first, std::string second);
    virtual void SetZoneName(int zone, const std::string& name) {}
    virtual Platform::Routine LoadZoneBackground(int zone, int32_t artKey);
    virtual void SetWarZoneDestroyState(int zone) {}
    // After an exchange: zone slot i shows the view that stood in slot order[i].
    virtual void ReorderZoneViews(const std::vector<int>& order) {}
    // The zone's score pulse: started on the winning side, advanced by each frame's step.
    virtual void StartScorePulse(int zone, ZoneSide side) {}
    virtual void AdvanceScorePulse(int zone, float dt) {}
    // Effect nodes of a zone view: its score node, and its upper and lower effect nodes.
    virtual glm::vec3 ZoneScoreEffectPosition(int zone) { return {}; }
    virtual glm::vec3 ZoneSideEffectPosition(int zone, ZoneSide side) { return {}; }

    // ---- anchors and effect tables ------------------------------------------------------------
    virtual Platform::Transform* EffectRoot() { return nullptr; }
    virtual Platform::Transform* HandArea() { return nullptr; }
    virtual glm::vec3 ScreenEffectPosition() { return {}; }
    virtual glm::vec3 PlayerPoint(int side) { return {}; }
    virtual glm::vec3 SelfDeckPosition() { return {}; }
    // Effect keys configured per skill or buff id (0: none).
    virtual int32_t FindDiscardCardEffect(int32_t configId) { return 0; }
    virtual int32_t FindDestroyCardEffect(int32_t configId) { return 0; }
    virtual int32_t FindRemoveCardEffect(int32_t configId) { return 0; }
    // Terrain and HUD start tweens; true when the HUD had any.
    virtual bool PlayGameStartTweens() { return false; }
    virtual void ShowResult(Data::BattleGameData::State state) {}

    // ---- zone picking and tips ---------------------------------------------------------------
    // Tips on every zone whose bit is set; all hidden.
    virtual void ShowZoneTip(int flag) {}
    virtual void ClearZoneTip() {}
    // The war-zone picker: the zone under `probe` (-1 none) while picking.
    virtual void StartZonePick(Platform::Transform* probe, glm::vec3 size, int layerMask) {}
    virtual int PickedZone() { return -1; }
    virtual void ClearZonePick() {}

    // ---- windows ----------------------------------------------------------------------------
    // A window opened by class name through the fixed-window manager (the default).
    virtual void OpenWindow(const std::string& className, std::any parameter);

    // ---- HUD ----------------------------------------------------------------------------------
    virtual Platform::Routine HudGameStart();
    virtual Platform::Routine HudRoundStart(int32_t round);
    virtual void HudSetNextRoundSnapHide() {}
    virtual void HudOnDoubleSnap() {}
    virtual void HudPlayKingSkillComplete(bool isPlay) {}
};

class PlaybackScene {
  public:
    static IPlaybackScene& Get();
    static void Install(std::shared_ptr<IPlaybackScene> scene);
    static void Reset();
};

}  // namespace Battle::Presentation
