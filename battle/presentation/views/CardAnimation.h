#pragma once
// Card animation: pooled clips (small objects carrying tween animations) that are pointed at a
// card or any node, played, waited for and returned; the reveal flip and the opponent card's
// entry; the computed reveal; the panels' clip player; and two springs (the tilt of a dragged
// card, the pulse of a score).
//
// Sections: clip indices - clip player - motion - collection - card animation - springs
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenAnimation.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Battle::Presentation {

class CardPreview;
class CardCommonMotion;

// ---- clip indices -------------------------------------------------------------------------------

enum class AnimationClipIndex : int32_t {
    REVAL = 0,
    ENEMY_ENTER = 1,
    WAR_ZONE_IMAGE_CHANGE = 2,
    SELF_DRAW_CARD = 3,
    ADD_POWER = 4,
    MOTION_1_S = 5,
    MOTION_1_E = 6,
    // MOTION_n_S = 3 + 2n, MOTION_n_E = 4 + 2n up to n = 11.
    MOTION_11_E = 26,
    COUNT = 27,
};
// Motion n of an own card (S) or an opponent card (E); -1 outside 1..11.
[[nodiscard]] int MotionClipIndex(int n, bool ownCard);

// ---- clip player --------------------------------------------------------------------------------

// The tween animations of one object (not its children), played as one clip.
class DoTweenExCore {
  public:
    DoTweenExCore() = default;
    explicit DoTweenExCore(Platform::GameObject* object);
    std::vector<Platform::Ref<Platform::TweenAnimation>> animations;
    // No animations: complete; any missing, never built or unfinished one: not complete.
    [[nodiscard]] bool isComplete() const;
    // Every animation built anew, then restarted.
    void PlayNoNameSingleClip();
    // Restarts the animations with that id (building them when needed); whether any matched.
    bool PlaySingleClip(const std::string& id);
};

class CardDoTweenEx : public Platform::Component {
  public:
    class ISinker {
      public:
        virtual ~ISinker() = default;
        virtual void OnPlayAnimation(CardDoTweenEx& owner) = 0;
    };
    // The named tweens played per clip index (indices 0 to 8; others play all).
    static const std::vector<std::vector<std::string>>& AnimationNameArray();

    CardDoTweenEx() = default;
    CardDoTweenEx(const CardDoTweenEx& other) : Component(other), clipIndex(other.clipIndex) {}

    int clipIndex = 0;

    const std::vector<Platform::Ref<Platform::TweenAnimation>>& animations();
    [[nodiscard]] bool isComplete();
    void ApplyTarget(Platform::GameObject* node);
    void PlaySelf();
    bool PlaySingleClip(const std::string& id) { return core().PlaySingleClip(id); }
    CardCommonMotion* motionData();
    Platform::GameObject* target() const { return target_.get(); }
    // Seconds since PlaySelf and whether it ended (the board snapshot prints them).
    float progress() const;

  protected:
    void Awake() override { core(); }

  private:
    DoTweenExCore& core();
    DoTweenExCore core_;
    bool built_ = false;
    Platform::Ref<Platform::GameObject> target_;
};

// ---- motion -------------------------------------------------------------------------------------

class CardCommonMotion : public Platform::Component, public CardDoTweenEx::ISinker {
  public:
    enum class PositionIndex : int32_t {
        CURRENT = 0,          // 当前位置
        ENEMY_DISCARD = 1,    // 敌方丢弃卡牌的位置
        ENEMY_HAND = 2,       // 敌方手牌位置
        SELF_GET_CARD = 3,    // 己方获得手牌的位置
        ENEMY_GET_CARD = 4,   // 敌方获得手牌的位置
        WAR_ZONE_CENTER = 5,  // 战区中心点
        SELF_DECK = 6,        // 我方卡组位置
        ENEMY_DECK = 7,       // 敌方卡组位置
        CARD_POSITION = 8,    // 卡牌对应位置
        CUSTOM_1 = 9,         // 自定义位置1
    };
    class IMotionPosGetter {
      public:
        virtual ~IMotionPosGetter() = default;
        virtual glm::vec3 GetPosition(PositionIndex index, CardCommonMotion* motion) = 0;
    };

    CardCommonMotion() = default;
    CardCommonMotion(const CardCommonMotion& other) = default;

    PositionIndex startValue = PositionIndex::CURRENT;
    PositionIndex endValue = PositionIndex::CURRENT;
    glm::vec3 endOffset{0.0f};
    Platform::Ref<CardPreview> preview;

    void OnInit(IMotionPosGetter* posGetter) { getter_ = posGetter; }
    void OnPlayAnimation(CardDoTweenEx& owner) override;

  private:
    IMotionPosGetter* getter_ = nullptr;
};

// ---- collection ---------------------------------------------------------------------------------

class CardAnimationCollection : public Platform::Component {
  public:
    static inline Platform::Ref<CardAnimationCollection> s_instance;
    static constexpr int kCount = int(AnimationClipIndex::COUNT);

    CardAnimationCollection() = default;
    CardAnimationCollection(const CardAnimationCollection& other)
        : Component(other), animationAssets(other.animationAssets) {}

    std::vector<Platform::Ref<Platform::GameObject>> animationAssets;

    void PreHeat(int count, CardCommonMotion::IMotionPosGetter* getter);
    // An idle clip of that index, active; a fresh copy when the stack is empty. An index outside
    // 0..26 or without a template gives null (logged).
    CardDoTweenEx* Allocate(AnimationClipIndex clipIndex,
                            CardCommonMotion::IMotionPosGetter* getter);
    void Free(CardDoTweenEx* tweenEx);
    void Clear();
    size_t idleCount(AnimationClipIndex index) const;
    // The clips allocated and not freed yet, in allocation order.
    const std::vector<Platform::Ref<CardDoTweenEx>>& busyClips() const { return busy_; }

  protected:
    void Awake() override { s_instance = this; }
    void OnDestroy() override;

  private:
    CardDoTweenEx* Make(int index, CardCommonMotion::IMotionPosGetter* getter);
    std::vector<std::vector<Platform::Ref<CardDoTweenEx>>> pool_;
    std::vector<Platform::Ref<CardDoTweenEx>> busy_;
};

// ---- card animation -----------------------------------------------------------------------------

class CardAnimation : public Platform::Component {
  public:
    CardAnimation() = default;
    CardAnimation(const CardAnimation& other) : Component(other) {}

    Platform::GameObject* backCard() const { return backCard_.get(); }
    CardDoTweenEx* currentAttachAnimation() const { return current_.get(); }
    void CopyFrom(const CardAnimation& other) {
        backCard_ = other.backCard_;
        current_ = other.current_;
    }
    // Forgets the back and the reveal clip (the card view system when it takes a card apart).
    void Detach() {
        backCard_.reset();
        current_.reset();
    }

    Platform::Routine ApplyAnimation(AnimationClipIndex clipIndex);
    static Platform::Routine ApplyCommonAnimation(Platform::Ref<Platform::GameObject> node,
                                                  AnimationClipIndex clipIndex);
    static Platform::Routine ApplyCommonAnimation(
        std::vector<Platform::Ref<Platform::GameObject>> nodes, AnimationClipIndex clipIndex);
    static Platform::Routine ApplyAnimationCommon(Platform::Ref<Platform::GameObject> node,
                                                  Platform::Ref<CardDoTweenEx> clip);
    void ReadyForEnemyEnter(Platform::GameObject* backCard, CardDoTweenEx* rootParent);
    void ReadForRevalAnimation(Platform::GameObject* backCard, CardDoTweenEx* revalAnimation);
    Platform::Routine ApplyRevalAnimation();
    Platform::Routine ApplyRevalAnimation2(float time, float rotateDamping);

  protected:
    void OnEnable() override { Detach(); }

  private:
    CardPreview* owner() const;
    void SwapToCard();
    void FinishReveal();
    Platform::Ref<Platform::GameObject> backCard_;
    Platform::Ref<CardDoTweenEx> current_;
};

class CardPhysicalAnimation {
  public:
    // Throws the node to `targePos` and back in `time` seconds while turning it about the
    // vertical axis; `callback` runs the first time the angle reaches 90.
    static Platform::Routine ApplyReval(glm::vec3 targePos, float time,
                                        Platform::Ref<Platform::Transform> node,
                                        float rotateDamping, std::function<void()> callback);
};

// The panels' clip player: "enable" and "disable" of the panel tween player.
class CommonDoTweenEx : public Platform::Component {
  public:
    CommonDoTweenEx() = default;
    CommonDoTweenEx(const CommonDoTweenEx& other) : Component(other) {}
    void PlaySingleClip(const std::string& id);
    void OnPlayComplete() { isComplete_ = true; }
    [[nodiscard]] bool isComplete() const { return isComplete_; }
    const std::string& currentPlayId() const { return currentPlayId_; }

  protected:
    void Awake() override;

  private:
    bool isComplete_ = true;
    std::string currentPlayId_;
    DoTweenExCore core_;
};

// ---- springs ------------------------------------------------------------------------------------

class CardFlyEffect {
  public:
    static constexpr float ROTATE_RANGE = 60.0f;
    explicit CardFlyEffect(Platform::Transform* node) : node_(node) {}
    void SetPhysicalInfo(float stiffness, float damping) {
        stiffness_ = stiffness;
        damping_ = damping;
    }
    void SetEnabled(bool isEnabled, bool isResetRotate);
    void Step(float elapsed);
    bool isEnabled = false;
    float stiffness() const { return stiffness_; }
    float damping() const { return damping_; }

  private:
    Platform::Ref<Platform::Transform> node_;
    glm::vec2 followPosition_{0.0f};
    glm::vec2 currentSpeed_{0.0f};
    float stiffness_ = 500.0f;
    float damping_ = 20.0f;
    glm::quat sourceRotate_{1, 0, 0, 0};
};

class ScoreScaleAnimation {
  public:
    ScoreScaleAnimation(Platform::Transform* bindObj, float stiffness, float damping,
                        float minScale, float maxScale)
        : stiffness_(stiffness),
          damping_(damping),
          minScale_(minScale),
          maxScale_(maxScale),
          bind_(bindObj) {}
    void SetEnable(bool isEnabled);
    void Step(float elapsed);
    bool isEnabled() const { return isEnabled_; }

  private:
    bool isEnabled_ = false;
    float stiffness_, damping_, minScale_, maxScale_;
    Platform::Ref<Platform::Transform> bind_;
    glm::vec3 followScale_{1.0f}, currentSpeed_{0.0f}, targetScale_{1.0f}, sourceScale_{1.0f};
};

}  // namespace Battle::Presentation
