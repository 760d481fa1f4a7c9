#pragma once
// King and war-zone views of the battle board:
//  - KingPreviewBase / KingPreviewUI: a pooled king view with its name and a depth processor;
//  - WarZonePreview: one zone with eight card slots (two sides of four), their shadow and dust
//    marks, a drop-hint area, three effect anchors, a highlight tween and its information panel;
//  - WarZoneInfoTemplate: that panel: name, description, background and the two side scores.
// Template contract (child k = k-th direct child): slots of UP are children 0..3 of child 0 of
// child 0, slots of DOWN children 0..3 of child 1 of child 0; "fx_mid" anchors; the tips area is
// child 4 of child 1 of child 0; dust and shadow are children 1 and 2 of each slot; the panel sits
// on child 0 of child 0 of child 2 of child 0.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/presentation/views/DepthProcessor.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/routine/Routine.h"
#include "platform/ui/events/EventHandlers.h"

namespace Platform {
class SpriteRenderer;
class TextMesh;
class TweenAnimation;
class Transform;
}  // namespace Platform

namespace Battle::Presentation {

class SpriteNumber;

// The side of a zone: UP the opponent's, DOWN the player's own.
enum class PosIndex : int32_t { UP = 0, DOWN = 1 };

class KingPreviewBase : public Platform::Component {
  public:
    void SetRoleName(const std::string& roleName);
    EntityUserData* logicData() const { return logicData_.get(); }
    DepthProcessor* depthProcessor() const { return depthProcessor_.get(); }

  protected:
    KingPreviewBase() = default;
    KingPreviewBase(const KingPreviewBase& other) : Component(other) {}
    void Awake() override { OnCreate(); }
    virtual void OnCreate();

  private:
    Platform::Ref<Platform::TextMesh> roleName_;
    Platform::Ref<EntityUserData> logicData_;
    std::unique_ptr<DepthProcessor> depthProcessor_;
};

class KingPreviewUI final : public KingPreviewBase {
  public:
    KingPreviewUI() = default;
    KingPreviewUI(const KingPreviewUI& other) : KingPreviewBase(other) {}
};

class WarZoneInfoTemplate : public Platform::Component, public Platform::IPointerClickHandler {
  public:
    WarZoneInfoTemplate() = default;
    WarZoneInfoTemplate(const WarZoneInfoTemplate& other) = default;

    Platform::Ref<Platform::SpriteRenderer> bgRenderer;
    Platform::Ref<Platform::TextMesh> uiName;
    Platform::Ref<Platform::TextMesh> uiDesc;
    std::vector<Platform::Ref<SpriteNumber>> powers;  // 0 own (DOWN), 1 opponent (UP)
    bool isPointerClick = true;
    int index = 0;
    Platform::Ref<Platform::Transform> downScoreEffect;
    Platform::Ref<Platform::Transform> upScoreEffect;

    void Init();
    void SetName(const std::string& name);
    void ApplySetScore(bool isUp, int score, const Platform::Color& color);
    Platform::GameObject* GetScore(bool isUp) const;
    SpriteNumber* ScoreNumber(bool isUp) const;
    Platform::Routine ApplyStartLoadBG(int resIndex);
    Platform::Routine ApplyDescription(std::string description1);
    Platform::Routine ApplyDescription(std::string description1, std::string description2);
    // The window that shows a copy of the panel (a lobby window, found by class name).
    static constexpr const char* kInfoWindow = "Lobby.WarZoneInfoUI";
    // A click opens the zone window with this panel as its parameter (a copy shown there, with
    // isPointerClick false, does nothing).
    void OnPointerClick(Platform::PointerEventData& eventData) override;
    void OnPointerClick();
    Platform::Color sourceColor() const { return sourceColor_; }

  private:
    Platform::Color sourceColor_{1.0f};
};

class WarZonePreview : public Platform::Component {
  public:
    using PosIndex = Battle::Presentation::PosIndex;
    static constexpr const char* LAUGANGE_P1 = "sys_map_1";
    static constexpr const char* LAUGANGE_P2 = "sys_map_2";
    static constexpr const char* LAUGANGE_P3 = "sys_map_3";
    static constexpr float kShadowCheckInterval = 0.05f;
    static constexpr float kShadowDistance = 0.01f;
    // Nodes whose presence on a slot lights its shadow (card backs entering or revealing).
    static std::vector<Platform::Ref<Platform::Transform>>& s_shadowAreaList();

    WarZonePreview() = default;
    WarZonePreview(const WarZonePreview& other) : Component(other) {}

    // Slot arguments outside UP/DOWN and 0..3 are refused with a log line (nothing changes).
    void ApplyElement(PosIndex index, int posIdx, Platform::Transform* child, bool isShowDust,
                      bool isResetRotate);
    glm::vec3 GetTargetPosition(PosIndex index, int posIdx) const;
    void ReplaceElement(Platform::Transform* sourceChild, Platform::Transform* destChild);
    void RemoveElement(Platform::Transform* child);
    void ShowDust(PosIndex index, int posIdx);
    void SetScore(PosIndex index, int value, const Platform::Color& color);
    Platform::GameObject* GetScore(PosIndex index) const;
    void ShowTips(bool isShow);
    void PlayAnimation(bool isEnable);
    WarZoneInfoTemplate* infoTemplate() const { return infoTemplate_.get(); }
    Platform::Transform* upEffect() const { return upEffect_.get(); }
    Platform::Transform* midEffect() const { return midEffect_.get(); }
    Platform::Transform* downEffect() const { return downEffect_.get(); }
    Platform::GameObject* tipsArea() const { return tipsArea_.get(); }
    Platform::Transform* slot(int s) const {
        return s >= 0 && s < 8 ? areaArray_[s].get() : nullptr;
    }
    Platform::Transform* slotChild(int s) const {
        return s >= 0 && s < 8 ? areaChildren_[s].get() : nullptr;
    }
    Platform::GameObject* shadow(int s) const {
        return s >= 0 && s < 8 ? areaShadowArea_[s].get() : nullptr;
    }
    Platform::GameObject* dust(int s) const {
        return s >= 0 && s < 8 ? areaDust_[s].get() : nullptr;
    }
    Platform::TweenAnimation* attachedAnimation() const { return attachedAnimation_.get(); }
    // The slot number s = posIdx + side * 4, or -1 (logged) for arguments outside the slots.
    [[nodiscard]] static int SlotOf(PosIndex index, int posIdx);
    void CheckShadows();

  protected:
    void Awake() override { OnCreate(); }
    void LateUpdate() override;

  private:
    void OnCreate();
    bool CheckOtherShadowAreaShow(glm::vec3 position, float minDistance) const;
    bool created_ = false;
    std::array<Platform::Ref<Platform::Transform>, 8> areaArray_;
    std::array<Platform::Ref<Platform::Transform>, 8> areaChildren_;
    Platform::Ref<Platform::GameObject> tipsArea_;
    std::array<Platform::Ref<Platform::GameObject>, 8> areaShadowArea_;
    std::array<Platform::Ref<Platform::GameObject>, 8> areaDust_;
    glm::vec3 localScale_{1.0f};
    Platform::Ref<Platform::TweenAnimation> attachedAnimation_;
    Platform::Ref<Platform::Transform> upEffect_, midEffect_, downEffect_;
    Platform::Ref<WarZoneInfoTemplate> infoTemplate_;
    float currentCheckTime_ = 0.0f;
};

}  // namespace Battle::Presentation
