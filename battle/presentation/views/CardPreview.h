#pragma once
// Card views: one family of components on pooled card objects.
//  - CardPreviewBase: name text and the entity data every pooled view carries;
//  - CardPreviewSprite: the sprite-card layout with power and cost digits and a depth processor;
//  - CardPreview: the battle card in the hand arc or a war-zone slot: shown or hidden, greyed,
//    lifted to "TopCard", tilting while dragged, taking another view's place;
//  - CardBackPreview: the back of a card (entries and reveals);
//  - CardInputBase: the seam the battle input's per-card component derives from.
// Template contract (names searched depth-first): "Name" (a text mesh, or an interface text on
// the lobby's list cards), child 1 of the root holds
// "power" and "cost" (each with a SpriteNumber below it and its background as child 0), "Quality".
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "battle/presentation/views/CardAnimation.h"
#include "battle/presentation/views/DepthProcessor.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"

namespace Platform {
class BoxCollider;
class Text;
class TextMesh;
}  // namespace Platform

namespace Battle::Presentation {

class ArcSquareArea;
class SpriteNumber;
class WarZonePreview;
class BattleInputManagerSystem;
enum class PosIndex : int32_t;

// What the battle input puts on each card (drag state, its input manager); the views copy it
// when a view takes another's place.
class CardInputBase : public Platform::Component {
  public:
    virtual void CopyFrom(const CardInputBase& other) { inputManager = other.inputManager; }
    BattleInputManagerSystem* inputManager = nullptr;

  protected:
    CardInputBase() = default;
    CardInputBase(const CardInputBase& other) = default;
};

class CardPreviewBase : public Platform::Component {
  public:
    // The name at the template's size, on one line when it fits the name text's width, else on
    // two lines split where they come out most even (at a space when the name has one); a name
    // whose longer line still does not fit is set smaller, down to kMinNameScale of the
    // template's size (only a still longer one wraps further). roleName() is the name as given.
    void SetRoleName(const std::string& roleName);
    std::string roleName() const;
    static constexpr float kMinNameScale = 0.7f;
    struct FittedName {
        std::string text;  // the name, with a line break where it goes onto two lines
        float size = 0;    // the line size
    };
    // How `name` is laid into lines of at most `maxWidth` world units (0: no limit) at a line
    // size of at most `size`.
    [[nodiscard]] static FittedName FitName(const std::string& name, float size, float maxWidth);
    virtual void SetPower(int number) = 0;
    virtual void SetCost(int number) = 0;
    EntityUserData* logicData() { return logicData_.get(); }

  protected:
    CardPreviewBase() = default;
    CardPreviewBase(const CardPreviewBase& other) : Component(other) {}
    void Awake() override { OnCreate(); }
    // The creation hook; each subclass runs its parent's first.
    virtual void OnCreate();
    bool created_ = false;
    Platform::Ref<Platform::TextMesh> roleName_;
    float nameSize_ = 0.0f;                       // the template's line size of the name
    std::string name_;                            // the name as given (without line breaks)
    Platform::Ref<Platform::Text> roleNameText_;  // the interface card's name
    Platform::Ref<EntityUserData> logicData_;
};

class CardPreviewSprite : public CardPreviewBase {
  public:
    void SetPower(int number) override;
    void SetCost(int number) override;
    void SetPowerColor(const Platform::Color& c);
    void SetCostColor(const Platform::Color& c);
    void SetCostShow(bool isShow);
    Platform::GameObject* GetPower() const;
    void SetNumberScale(float scale);
    float GetNumberScale() const { return scale_; }
    void ShowQuality(int quality, bool isShow) {}
    SpriteNumber* power() const { return power_.get(); }
    SpriteNumber* cost() const { return cost_.get(); }
    DepthProcessor* depthProcessor() const { return depthProcessor_.get(); }

  protected:
    CardPreviewSprite() = default;
    CardPreviewSprite(const CardPreviewSprite& other) : CardPreviewBase(other) {}
    void OnCreate() override;

    Platform::Ref<SpriteNumber> power_;
    Platform::Ref<SpriteNumber> cost_;
    Platform::Ref<Platform::Transform> quality_;
    glm::vec3 srcLocalScale_{1.0f};
    glm::vec3 srcBGLocalScale_{1.0f};
    float scale_ = 0.0f;
    std::unique_ptr<DepthProcessor> depthProcessor_;
};

class CardPreview final : public CardPreviewSprite {
  public:
    static constexpr int HIDDEN_LAYER = -1;
    struct LogicDataAttach {
        int lastInputFlag = -1;
    };

    CardPreview() = default;
    CardPreview(const CardPreview& other) : CardPreviewSprite(other) {}

    void OnInit(float stiffness, float damping);
    void SetShow(bool isShow);
    bool IsShow() const { return isShow_; }
    void SetTempRaycastEnable();
    void SetGray(bool isGray);
    bool IsGray() const { return grayProcessor_ && grayProcessor_->isGray(); }
    void AttachWarZone(WarZonePreview* preview, PosIndex index, int posIdx, bool isShowDust,
                       bool isResetRotation);
    void AttachArcSquare(ArcSquareArea* arcArea, int index, bool isSet);
    void UnAttach();
    void AddStepOrder(bool isAdd);
    void CopyFrom(CardPreview& other);

    CardInputBase* inputData() const { return GetComponent<CardInputBase>(); }
    CardAnimation* animData() const { return GetComponent<CardAnimation>(); }
    Platform::BoxCollider* boxCollider() const;
    ArcSquareArea* attachSquareArea() const { return attachSquareArea_.get(); }
    WarZonePreview* attachZonePreview() const { return attachZonePreview_.get(); }
    CardFlyEffect* flyEffect() const { return flyEffect_.get(); }
    LogicDataAttach logicDataAttach;
    int sourceLayer() const { return sourceLayer_; }

    // Every card view alive, by the value the battle stores in its table of views.
    static std::uint64_t KeyOf(const CardPreview* view);
    static CardPreview* FromKey(std::uint64_t key);

  protected:
    void OnCreate() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void SetRenderersAndCollider(bool on);
    Platform::Ref<ArcSquareArea> attachSquareArea_;
    Platform::Ref<WarZonePreview> attachZonePreview_;
    std::unique_ptr<CardFlyEffect> flyEffect_;
    std::unique_ptr<DimmedProcessor> grayProcessor_;
    int sourceLayer_ = 0;
    bool isShow_ = true;
};

class CardBackPreview final : public Platform::Component {
  public:
    CardBackPreview() = default;
    CardBackPreview(const CardBackPreview& other) : Component(other) {}
    void AddStepOrder(bool isAdd);
    int sourceLayer() const { return sourceLayer_; }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    int sourceLayer_ = 0;
    bool created_ = false;
};

}  // namespace Battle::Presentation
