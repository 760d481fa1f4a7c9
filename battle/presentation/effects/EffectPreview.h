#pragma once
// The components of battle effect objects: EffectPreview (kind, attachment, playing forwards or
// backwards, completion), TimeLineInvertPlay (plays the timeline backwards and reports completion
// at a chosen time), EffectPlayTime (a play time kept as template data), and where an effect is
// placed (EffectPreviewAttachNode).
#include <cstdint>

#include "platform/core/Component.h"
#include "shell/ui/pools/PoolResProcessor.h"

namespace Platform::Timeline {
class PlayableDirector;
}

namespace Battle::Presentation {

// Where one effect is placed.
struct EffectPreviewAttachNode {
    enum class AttachType : int32_t {
        CARD = 0,
        WAR_ZONE_GRID = 1,
        PLAYER = 2,
        GAME = 3,
        WAR_ZONE = 4
    };
    AttachType attachType = AttachType::CARD;
    int32_t isBuff = 0;
    uint64_t buffOrSkillHandle = 0;
    int32_t playerIndex = 0;
    uint64_t holdHandle = 0;

    static EffectPreviewAttachNode CreateFromCard(uint64_t sourceHandle, int32_t isBuff,
                                                  uint64_t cardHandle) {
        return {AttachType::CARD, isBuff, sourceHandle, 0, cardHandle};
    }
    static EffectPreviewAttachNode CreateFromWarZone(uint64_t sourceHandle, int32_t isBuff,
                                                     int warZoneIndex) {
        return {AttachType::WAR_ZONE, isBuff, sourceHandle, -1, uint64_t(warZoneIndex)};
    }
    static EffectPreviewAttachNode CreateFromGrid(uint64_t sourceHandle, int32_t isBuff,
                                                  int playerIndex, int warZoneIndex) {
        return {AttachType::WAR_ZONE_GRID, isBuff, sourceHandle, playerIndex,
                uint64_t(warZoneIndex)};
    }
    static EffectPreviewAttachNode CreateFromPlayer(uint64_t sourceHandle, int32_t isBuff,
                                                    int playerIndex) {
        return {AttachType::PLAYER, isBuff, sourceHandle, playerIndex, 0};
    }
    friend bool operator==(const EffectPreviewAttachNode&,
                           const EffectPreviewAttachNode&) = default;
};

enum class EffectInfoLogic : int32_t {
    BUFF_OR_SKILL_SOURCE = 0,
    BUFF_OR_SKILL_TARGET = 1,
    BUFF_OR_SKILL_SELF = 2,
};

class TimeLineInvertPlay;

class EffectPreview : public Platform::Component {
  public:
    enum class EffectType : int32_t { NORMAL = 0, NORMAL_TIME_LINE = 1, TIME_LINE_FLY = 2 };
    enum class AttachType : int32_t { NONE = 0, WAR_ZONE_SCORE_NODE = 1, SCREEN_EFFECT = 2 };

    EffectPreview() = default;
    EffectPreview(const EffectPreview& other);

    // ---- set up in the template ----
    EffectType currentType = EffectType::NORMAL;
    AttachType tinyAttachType = AttachType::NONE;
    bool isKeepWorld = false;

    // ---- set by the effect system ----
    bool isTrackSelf = false;
    EffectPreviewAttachNode attachNode;
    // The pool this instance goes back to.
    UI::PoolGameNode logicData;

    Platform::Timeline::PlayableDirector* director() const;
    [[nodiscard]] bool isPlayComplete() const { return isPlayComplete_; }
    [[nodiscard]] bool isInvertPlay() const;
    void PlayTimeLine();
    void OnTimeLinePlayComplete() { isPlayComplete_ = true; }
    // Back to the pool (an instance made outside a pool is destroyed).
    void FreeSelf();

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    bool isPlayComplete_ = false;
};

class TimeLineInvertPlay : public Platform::Component {
  public:
    float playCompleteTime = 0.0f;
    void Play();
    [[nodiscard]] bool isPlaying() const { return isPlay_; }

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    EffectPreview* owner();
    bool isPlay_ = false;
    bool isSendComplete_ = false;
    Platform::Ref<EffectPreview> owner_;
};

// A play time of an effect template; read by no code.
class EffectPlayTime : public Platform::Component {
  public:
    float playTime = 0.0f;
};

}  // namespace Battle::Presentation
