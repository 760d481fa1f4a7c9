#pragma once
// The card views of detail panels and list screens, which the lobby shares:
//  - CardPreviewInfo: the large sprite card of card information and pack opening;
//  - CardPreviewUI: the card drawn with interface widgets in lists such as the card bag.
// Both come from their pool through CreateFromPool and go back with FreeSelf, which restores
// the normal look first (role art white, not dimmed), so a reused object starts clean.
#include <functional>
#include <memory>
#include <string>

#include "battle/presentation/views/CardPreview.h"
#include "platform/routine/Routine.h"

namespace Config {
struct CardConfig;
}
namespace Platform {
class Image;
class SpriteRenderer;
}  // namespace Platform

namespace Battle::Presentation {

class ImageNumber;
class SpritePlane;

class CardPreviewInfo final : public CardPreviewSprite {
  public:
    CardPreviewInfo() = default;
    CardPreviewInfo(const CardPreviewInfo& other) : CardPreviewSprite(other) {}
    using Callback = std::function<void(Platform::GameObject*, CardPreviewInfo*)>;
    // Takes a view of the card's detail template from its pool (waiting while it loads), names and
    // numbers it under `rParent`, then calls back; nothing when the pool gives none.
    static Platform::Routine CreateFromPool(const Config::CardConfig* rConfig,
                                            Platform::Ref<Platform::Transform> rParent,
                                            Callback callback);
    void ApplyRole(bool isNormal);
    void FreeSelf();

  protected:
    void OnCreate() override;

  private:
    Platform::Ref<Platform::SpriteRenderer> roleSprite_;
    Platform::Ref<SpritePlane> roleSpritePlane_;
};

class CardPreviewUI final : public CardPreviewBase {
  public:
    CardPreviewUI() = default;
    CardPreviewUI(const CardPreviewUI& other) : CardPreviewBase(other) {}
    using Callback = std::function<void(Platform::GameObject*, CardPreviewUI*)>;
    static Platform::Routine CreateFromPool(const Config::CardConfig* rConfig,
                                            Platform::Ref<Platform::Transform> rParent,
                                            Callback callback);
    void SetPower(int number) override;
    void SetCost(int number) override;
    void ApplyPool(std::shared_ptr<UI::PoolGameObject> pool);
    void ApplyRole(bool isNormal);
    void SetGrayEnable(bool isEnable);
    void FreeSelf();
    ImageNumber* power() const { return power_.get(); }
    ImageNumber* cost() const { return cost_.get(); }
    Platform::Image* roleImage() const { return roleImage_.get(); }
    bool isGray() const { return dimmed_ && dimmed_->isGray(); }

  protected:
    void OnCreate() override;

  private:
    Platform::Ref<ImageNumber> power_;
    Platform::Ref<ImageNumber> cost_;
    Platform::Ref<Platform::Image> roleImage_;
    std::unique_ptr<DimmedProcessor> dimmed_;
};

}  // namespace Battle::Presentation
