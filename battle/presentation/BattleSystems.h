#pragma once
// The eight systems of the battle world, in update order: the battle logic (round timer, hidden
// cards, which hand cards may be played), card views, card art swapping, effects, the playback
// loop, input, war-zone picking and the reveal phase's time control. The card-view, art, effect
// and input systems are filled by their own parts; here they hold their place in the order.
//
// Sections: source of the model - logic - placeholders - playback - zone picking - time control
#include <cstdint>
#include <vector>

#include "battle/logic/BattleSystem.h"
#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/effects/EffectPreview.h"
#include "containers/EventDispatcher.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"

namespace Battle {
class BattleMsgProxy;
}

namespace Battle::Presentation {

class CardPreview;
struct PlaybackState;

// ---- source of the model ------------------------------------------------------------------------

// The data root and proxy the systems act on: the running battle's, unless a caller (a test, a
// tool) points them elsewhere.
struct BattleModelSource {
    static Data::BattleDataManager* dataRoot();
    static BattleMsgProxy* proxy();
    static inline Data::BattleDataManager* dataRootOverride = nullptr;
    static inline BattleMsgProxy* proxyOverride = nullptr;
};

// ---- logic ------------------------------------------------------------------------------------

class BattleLogicSystem final : public BattleSystem {
  public:
    void OnCreate() override;
    void OnDestroy() override;
    void RunUpdate() override;

    Qk::EventDispatcher* dispatcher() { return dispatcher_.get(); }

  private:
    std::unique_ptr<Qk::EventDispatcher> dispatcher_;
    std::vector<uint64_t> removedHandleList_;
};

// ---- placeholders -------------------------------------------------------------------------------

// Keeps a view (CardPreview) for every card in a hand or a war zone: builds missing ones (a
// loading placeholder while the art is not loaded), hides and releases views, rebuilds them on
// request, and keeps cost, power, cost visibility and greying up to date.
class BattleCardRoleSystem final : public BattleSystem {
  public:
    void RunUpdate() override;
    // Cards whose views are released and rebuilt at the next update.
    std::vector<uint64_t> manulyRefreshResArray;
    // Face-down cards whose views are prepared for destruction.
    std::vector<int32_t> cardDestroyPreProcessArray;

  private:
    void RefreshCardRole(uint64_t handle, int warZoneIndex, int index,
                         Data::BattleDataManager& data);
    CardPreview* TryLoadCardRes(uint64_t handle, Data::CardRoleData& card);
    void UnloadCardRes(Data::CardRoleData& card, CardPreview& view, bool isDestroy);
    // The list being walked, copied (a walk may change the model's list); kept between frames
    // so that the walk allocates nothing once its room has grown.
    std::vector<uint64_t> walkList_;
};
// Swaps loading placeholders for the card's art once it is loaded, only while playback is idle.
class BattleCardPreviewLoadSystem final : public BattleSystem {
  public:
    struct Input {
        uint64_t logicHandle = 0;
        uint64_t handle = 0;
        int32_t resUrl = 0;
    };
    void RunUpdate() override;
    void RemoveLoadInput(uint64_t logicHandle);
    std::vector<Input> loadInputs;
};
// Places effects of skills, buffs and card removals, makes following effects follow their card,
// and frees temporary effects 5 s after their timeline and kept ones when their owner goes.
class BattleEffectSystem final : public BattleSystem {
  public:
    static constexpr float DESTROY_TIME = 5.0f;
    static constexpr int kHiddenLayer = 3;
    struct AutoDestroyNode {
        Platform::Ref<EffectPreview> effectNode;
        float destroyTime = 0.0f;
    };
    struct AttachParent {
        Platform::Ref<Platform::Transform> node;
        Platform::Ref<Platform::Transform> parent;
    };

    void OnCreate() override;
    void OnDestroy() override;
    void RunUpdate() override;

    // One effect of template `resUrl` on a card; ends when its timeline has (none: at once).
    Platform::Routine ApplyShowCardKeepEffectInfo(int32_t resUrl, uint64_t cardHandle);
    // The effects of one skill or buff step: one at the source, or one per target node.
    Platform::Routine ApplyShowTargetsEffectInfo(int32_t resUrl, bool isKeep,
                                                 uint64_t buffOrSkillHandle, int32_t isBuff,
                                                 EffectInfoLogic logicType,
                                                 Data::ProcessOwnerType sourceType,
                                                 uint64_t sourceHandle,
                                                 std::vector<EffectPreviewAttachNode> targetNodes);

    [[nodiscard]] const std::vector<AutoDestroyNode>& autoDestroyEffects() const {
        return autoDestroyEffectArray_;
    }
    [[nodiscard]] const std::vector<Platform::Ref<EffectPreview>>& keepEffects() const {
        return keepEffectArray_;
    }

  private:
    void PushAttach(Platform::Transform* child, Platform::Transform* parent);
    bool CheckSource(Data::ProcessOwnerType sourceType, uint64_t sourceHandle) const;
    bool CheckAttachNode(const EffectPreviewAttachNode& node) const;
    glm::vec3 GetSourcePosition(Data::ProcessOwnerType sourceType, uint64_t sourceHandle,
                                EffectPreview& effect);
    glm::vec3 GetAttachNodePosition(const EffectPreviewAttachNode& node, EffectPreview& effect);
    bool FreeEffect(EffectPreview& effect, bool isCheckOwner);
    // Waits until the template is loaded; false (logged) when it failed to load.
    static Platform::Routine WaitLoaded(int32_t resUrl, bool* loaded);
    EffectPreview* CreateEffect(int32_t resUrl);

    std::vector<AutoDestroyNode> autoDestroyEffectArray_;
    std::vector<AttachParent> attachParents_;
    // Kept effects live as long as their skill or buff record.
    std::vector<Platform::Ref<EffectPreview>> keepEffectArray_;
};
class CardPreview;

// The input manager of every battle card view: decides whether a drag may begin, makes the
// dragged card follow the pointer, finds what it was dropped on with a box cast over the hand-area
// and war-zone layers, and stages the move; a refused drop puts the card back where it began.
class BattleInputManagerSystem final : public BattleSystem {
  public:
    static constexpr float DISTANCE = 2.0f;
    static constexpr float kCastDistance = 3000.0f;

    void OnCreate() override;
    void RunUpdate() override;

    void OnBeginDrag(CardPreview* inputObj);
    void OnEndDrag();
    void OnPointerClick(CardPreview* inputObj);

    [[nodiscard]] CardPreview* currentSelectedCard() const { return currentSelectedCard_.get(); }
    [[nodiscard]] float dragDepth() const { return dragDepth_; }

  private:
    void Abandon();
    [[nodiscard]] uint32_t LayerMask() const;

    float dragDepth_ = -1.0f;
    glm::vec3 sourcePosition_{0.0f};
    int handAreaLayer_ = -1;
    int warZoneLayer_ = -1;
    // The guide's lifted scene objects (a zone, the hand card): still drop targets.
    int guideSceneLayer_ = -1;
    Platform::Ref<CardPreview> currentSelectedCard_;
};

// ---- playback -----------------------------------------------------------------------------------

// Releases one held server message when the command queue is empty and plays the queued commands
// strictly one after another, each followed by at least one frame.
class BattleCommandPlaySystem final : public BattleSystem {
  public:
    BattleCommandPlaySystem();
    ~BattleCommandPlaySystem() override;
    void OnCreate() override;
    void OnDestroy() override;
    void RunUpdate() override;
    void StopRunCommand();
    [[nodiscard]] bool running() const { return running_; }
    // What the playback keeps between steps of this battle: made with the system, gone with it.
    PlaybackState* playbackState() const { return playbackState_.get(); }
    // The running battle world's, or none.
    static PlaybackState* CurrentPlaybackState();

  private:
    Platform::Routine RunCommand();
    static void ProcessWarZoneScore(Data::BattleDataManager& data,
                                    const Data::BattleCommandData& command);

    std::unique_ptr<Platform::RoutineHost> host_;
    Platform::RoutineHandle updateFun_;
    bool running_ = false;
    std::unique_ptr<PlaybackState> playbackState_;
};

// ---- zone picking -------------------------------------------------------------------------------

// Runs the war-zone picker (BattleSceneContext::picker) after the input of the frame.
class BattleWarZoneRefreshSystem final : public BattleSystem {
  public:
    void RunUpdate() override;
};

// ---- time control -------------------------------------------------------------------------------

// During the reveal phase: the time scale runs from the fastest toward the slowest value after
// time01 seconds, and jumps to 100-fold fast forward at time02.
class BattlePlayTimeControlSystem final : public BattleSystem {
  public:
    struct Input {
        float time01 = -1.f;
        float time02 = -1.f;
        float minScale = 0.f;
        float maxScale = 0.f;
    };
    void OnCreate() override;
    void RunUpdate() override;
    void OnBeginCatch();
    void OnEndCatch();

    [[nodiscard]] int flag() const { return flag_; }
    [[nodiscard]] bool isCheck() const { return isCheck_; }

  private:
    bool isCheck_ = false;
    int flag_ = 0;
    Input currentInput_;
    float currentCheckTime_ = 0.f;
};

}  // namespace Battle::Presentation

QK_UPDATE_ORDER(Battle::Presentation::BattleLogicSystem,
                int32_t(Battle::BattleSystem::Order::LOGIC));
QK_UPDATE_ORDER(Battle::Presentation::BattleCardRoleSystem,
                int32_t(Battle::BattleSystem::Order::CARD_ROLE));
QK_UPDATE_ORDER(Battle::Presentation::BattleCardPreviewLoadSystem,
                int32_t(Battle::BattleSystem::Order::CARD_ROLE_PREVIEW));
QK_UPDATE_ORDER(Battle::Presentation::BattleEffectSystem,
                int32_t(Battle::BattleSystem::Order::EFFECT));
QK_UPDATE_ORDER(Battle::Presentation::BattleCommandPlaySystem,
                int32_t(Battle::BattleSystem::Order::PLAY_COMMAND));
QK_UPDATE_ORDER(Battle::Presentation::BattleInputManagerSystem,
                int32_t(Battle::BattleSystem::Order::INPUT));
QK_UPDATE_ORDER(Battle::Presentation::BattleWarZoneRefreshSystem,
                int32_t(Battle::BattleSystem::Order::ZONE_REFRESH));
QK_UPDATE_ORDER(Battle::Presentation::BattlePlayTimeControlSystem,
                int32_t(Battle::BattleSystem::Order::PLAY_TIME_CONTROL));
