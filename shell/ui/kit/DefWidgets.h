#pragma once
// The kit's widgets, as the window templates use them:
//  - DefButton: a button that reports every click by its object's name to the one global
//    listener, and can switch its image between a set of sprites by index;
//  - DefToggle: a toggle that reports its clicks the same way;
//  - DefImage: an image with the same sprite switching (on its override sprite) and a sprite
//    loaded by address;
//  - DefText: a text that switches between single-line and wrapped layout when it crosses a
//    width limit;
//  - DefRawImage, DefImageText: plain parts of templates.
//
// Sprite index rules (SpriteIndex = value): -1 shows the sprite the widget had when created;
// 0 <= value < count (with switchSprite on and sprites set) shows that entry; anything else
// changes nothing. Either way, nativeSizeAuto then sizes the image to its sprite.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/render/Sprite.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/LayoutElement.h"
#include "shell/ui/kit/SpriteLoader.h"

namespace Framework::UI {

class DefText;
class DefImage;

// The one global click listener list: every DefButton and DefToggle click calls it with the
// clicked object's name.
using ButtonClickHandler = Platform::Event<const std::string&>;

class DefButton : public Platform::Button {
  public:
    DefButton() = default;
    DefButton(const DefButton& other);

    static ButtonClickHandler& globalButtonClickEvent();

    Platform::Ref<DefText> label;
    Platform::Ref<DefImage> icon;
    std::uint8_t key = 0;
    bool switchSprite = false;
    bool nativeSizeAuto = false;
    std::vector<std::shared_ptr<Platform::Sprite>> sprites;

    void OnGlobalClick();
    void SetColor(const Platform::Color& color, bool setImg, bool setLable);
    int SpriteIndex() const { return spriteIndex_; }
    void SetSpriteIndex(int value);
    int SwitchSpritesCount() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

  private:
    std::shared_ptr<Platform::Sprite> defaultSprite_;
    int spriteIndex_ = -1;
    Platform::ListenerToken globalToken_ = 0;
};

class DefToggle : public Platform::Toggle {
  public:
    DefToggle() = default;
    DefToggle(const DefToggle& other) : Toggle(other), label(other.label), data(other.data) {}

    Platform::Ref<DefText> label;
    int data = 0;

    void OnPointerClick(Platform::PointerEventData& eventData) override;

  protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

class DefImage : public Platform::Image {
  public:
    DefImage() = default;
    DefImage(const DefImage& other);
    ~DefImage() override;

    bool switchSprite = false;
    bool nativeSizeAuto = false;
    std::vector<std::shared_ptr<Platform::Sprite>> sprites;
    float AlphaHitTestMinimumThreshold = 0.0f;

    int SpriteIndex() const { return spriteIndex_; }
    void SetSpriteIndex(int value);
    int SwitchSpritesCount() const;
    // Loads a sprite by address and shows it as the override sprite when the load succeeds (with
    // its native size when asked). A newer call supersedes an older one still loading: only the
    // latest request's sprite is shown, and the superseded load is released when it completes.
    void SetSprite(const std::string& asset, bool adjustNativeSize);
    // The load of the sprite shown by SetSprite, or null.
    const SpriteLoadPtr& handle() const { return handle_; }

  protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void ReleaseHandle();
    std::shared_ptr<Platform::Sprite> defaultSprite_;
    int spriteIndex_ = -1;
    SpriteLoadPtr handle_;
    SpriteLoadPtr pending_;
};

class DefText : public Platform::Text {
  public:
    struct AtuoLineFeed {
        float TextMaxWidth = 0.0f;
        float TextMinHeight = 0.0f;
        Platform::Ref<Platform::ContentSizeFitter> ContentSizeFitter;
        Platform::Ref<Platform::RectTransform> SetRectSize;
    };

    DefText() = default;
    DefText(const DefText& other) = default;

    bool enableTextAtuoLineFeed = false;
    AtuoLineFeed atuoLineFeed;
    bool IsLongText = false;
    bool IsShortText = false;

    // Sets the text; with the automatic line feed on, a text at least TextMaxWidth wide switches
    // to wrapped layout (fixed width, height from the text) and a narrower one to single-line
    // layout (width from the text), each only when it crosses the limit.
    void SetText(std::string value);

  protected:
    void OnCloned(const Platform::CloneMap& map) override;

  private:
    void SizeRect();
};

class DefRawImage : public Platform::RawImage {
  public:
    DefRawImage() = default;
    DefRawImage(const DefRawImage& other) = default;
};

class DefImageText : public Platform::Component {
  public:
    DefImageText() = default;
    DefImageText(const DefImageText& other) = default;
    Platform::Ref<DefText> label;
    Platform::Ref<DefImage> image;

  protected:
    void OnCloned(const Platform::CloneMap& map) override {
        label = map.Map(label);
        image = map.Map(image);
    }
};

}  // namespace Framework::UI
