#pragma once
// Numbers drawn as rows of digit pictures, and flat sprite planes:
//  - SpriteNumberRes: the pictures, digits 0 to 9 then the minus sign (11 entries);
//  - SpriteNumber: a number of sprite renderers in the battle scene (card power and cost, zone
//    scores) with a colour and a brightness factor, which dimming uses;
//  - ImageNumber: the same with canvas images, at most three digits (lobby card lists);
//  - SpritePlane: one sprite on a flat mesh child with its own sorting, tint and height map,
//    every value through a property block so planes share their material.
// Digit renderers are pooled: every SetNumber returns the shown ones to the pool and takes what
// it needs, cloning the template only when the pool runs empty.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace Platform {
class Image;
}

namespace Battle::Presentation {

class SpriteNumberRes : public Platform::Component {
  public:
    static constexpr int kMinus = 10;
    static constexpr int kCount = 11;
    std::vector<std::shared_ptr<Platform::Sprite>> numberRes;
    // The picture of digit k (0..9) or the minus sign (10); null when the set lacks it.
    [[nodiscard]] std::shared_ptr<Platform::Sprite> At(int k) const;
};

// The x of digit i of n, centred on 0 and GRID_SIZE apart.
[[nodiscard]] inline float DigitX(int i, int n, float grid) {
    return float(i) * grid + grid * 0.5f - float(n) * grid * 0.5f;
}

class SpriteNumber : public Platform::Component {
  public:
    static constexpr float GRID_SIZE = 0.38f;
    SpriteNumber() = default;
    SpriteNumber(const SpriteNumber& other);

    Platform::Ref<SpriteNumberRes> res;

    void SetNumber(int number);
    void SetColor(const Platform::Color& color);
    void SetColorScale(float colorScale);
    float colorScale() const { return colorScale_; }
    void SetColorScaleValue(float s) { colorScale_ = s; }
    void CopyFrom(const SpriteNumber& other);

    int number() const { return number_; }
    Platform::Color color() const { return color_; }
    Platform::Color dstColor() const { return dstColor_; }
    const std::vector<Platform::SpriteRenderer*>& shown() const { return current_; }
    size_t pooled() const { return pool_.size(); }

  protected:
    void Awake() override;

  private:
    void SetUp();
    void Recolour();
    void Release(Platform::SpriteRenderer* r);
    Platform::SpriteRenderer* Take(int k);

    int number_ = 0;
    Platform::Color color_{1.0f};
    Platform::Color dstColor_{1.0f};
    float colorScale_ = 1.0f;
    bool setUp_ = false;
    Platform::Ref<Platform::SpriteRenderer> template_;
    std::vector<Platform::SpriteRenderer*> pool_;
    std::vector<Platform::SpriteRenderer*> current_;
};

class ImageNumber : public Platform::Component {
  public:
    static constexpr float GRID_SIZE = 0.38f;
    ImageNumber() = default;
    ImageNumber(const ImageNumber& other);

    Platform::Ref<SpriteNumberRes> res;

    void SetNumber(int number);
    void SetColor(const Platform::Color& color);
    const std::vector<Platform::Image*>& shown() const { return current_; }
    size_t pooled() const { return pool_.size(); }

  protected:
    void Awake() override;

  private:
    void SetUp();
    void Release(Platform::Image* r);
    void Take(int k);

    bool setUp_ = false;
    Platform::Color color_{1.0f};
    Platform::Ref<Platform::Image> template_;
    std::vector<Platform::Image*> pool_;
    std::vector<Platform::Image*> current_;
};

class SpritePlane : public Platform::Component {
  public:
    SpritePlane() = default;
    SpritePlane(const SpritePlane& other);

    int layerId = 0;
    int sortId = 0;
    std::shared_ptr<Platform::Sprite> mainSprite;
    std::shared_ptr<Platform::Sprite> depthTexture;
    Platform::Color color{1.0f};

    void SetSpriteRender();
    void Refresh() { SetSpriteRender(); }
    int OpenSortId() const { return sortId; }
    void SetOpenSortId(int id) {
        sortId = id;
        Refresh();
    }
    int OpenLayerId() const { return layerId; }
    void SetOpenLayerId(int id) {
        layerId = id;
        SetSpriteRender();
    }
    Platform::MeshRenderer* meshRenderer() const { return meshRender_.get(); }

  protected:
    void OnEnable() override { SetSpriteRender(); }

  private:
    Platform::Ref<Platform::MeshRenderer> meshRender_;
    bool hasBlock_ = false;
};

// Smallest and largest texture coordinates of a sprite (from (1, 1) and (0, 0)).
void GetMinMaxUV(const Platform::Sprite& sprite, glm::vec2& min, glm::vec2& max);

}  // namespace Battle::Presentation
