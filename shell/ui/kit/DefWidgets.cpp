/*
 * Runs the kit's widgets: click reporting, sprite switching by index, sprites loaded by address
 * and a text that flips between two layouts. Button clicks reach the shared listener list through
 * a handler added in Awake, toggle clicks through the overridden pointer handler. Awake also
 * records the sprite that index -1 returns to, so the image needs its sprite before then. A
 * DefImage tracks two loads: pending_ for the latest request and handle_ for the finished one it
 * must release. DefText keeps its side of the width limit in two flags.
 */
#include "shell/ui/kit/DefWidgets.h"

#include "platform/core/RectTransform.h"

namespace Framework::UI {

using namespace Platform;

namespace {

// The sprite index rules shared by DefButton (on its image's sprite) and DefImage (on its
// override sprite). `show` puts a sprite on the image.
template <typename Show>
void ApplySpriteIndex(int value, bool switchSprite,
                      const std::vector<std::shared_ptr<Sprite>>& sprites,
                      const std::shared_ptr<Sprite>& defaultSprite, int& storedIndex,
                      bool nativeSizeAuto, Image* image, Show show) {
    // Tested before switchSprite, so a widget can return to its default even with switching off.
    if (value == -1) {
        show(defaultSprite);
        storedIndex = -1;
    } else if (switchSprite && !sprites.empty() && value >= 0 &&
               value < static_cast<int>(sprites.size())) {
        show(sprites[static_cast<size_t>(value)]);
        storedIndex = value;
    }
    // Outside the branches on purpose: a refused index, such as 3 with three sprites, still
    // resizes the image to the sprite it already shows.
    if (nativeSizeAuto && image) image->SetNativeSize();
}

int SwitchCount(bool switchSprite, const std::vector<std::shared_ptr<Sprite>>& sprites) {
    return switchSprite ? static_cast<int>(sprites.size()) : 0;
}

}  // namespace

// ---- DefButton ---------------------------------------------------------------------------------

ButtonClickHandler& DefButton::globalButtonClickEvent() {
    // Built on the first call and shared by buttons and toggles alike, so it exists whichever
    // widget asks first.
    static ButtonClickHandler event;
    return event;
}

// The default sprite, index and listener token are not copied: a copy starts at -1 with token 0,
// and its own Awake fills in the sprite and token.
DefButton::DefButton(const DefButton& other)
    : Button(other),
      label(other.label),
      icon(other.icon),
      key(other.key),
      switchSprite(other.switchSprite),
      nativeSizeAuto(other.nativeSizeAuto),
      sprites(other.sprites) {}

void DefButton::OnCloned(const CloneMap& map) {
    Button::OnCloned(map);
    // After copying, these still name the source's label and icon; the map turns them into the
    // clone's counterparts.
    label = map.Map(label);
    icon = map.Map(icon);
}

void DefButton::Awake() {
    Button::Awake();
    // Without an Image here the default stays null, and index -1 then sets a null sprite.
    if (auto* image = GetComponent<Image>()) defaultSprite_ = image->sprite();
    // The handler captures this, so the token is kept for OnDestroy to take it off again.
    globalToken_ = onClick.Add([this] { OnGlobalClick(); });
}

void DefButton::OnDestroy() {
    onClick.Remove(globalToken_);
    globalToken_ = 0;
}

void DefButton::OnGlobalClick() {
    auto& global = globalButtonClickEvent();
    if (!global.empty()) global.Invoke(gameObject()->name());
}

void DefButton::SetColor(const Color& color, bool setImg, bool setLable) {
    if (setImg)
        if (auto* image = GetComponent<Image>()) image->SetColor(color);
    if (setLable)
        if (DefText* text = label.get()) text->SetColor(color);
}

void DefButton::SetSpriteIndex(int value) {
    Image* image = GetComponent<Image>();
    ApplySpriteIndex(value, switchSprite, sprites, defaultSprite_, spriteIndex_, nativeSizeAuto,
                     image, [image](const std::shared_ptr<Sprite>& s) {
                         if (image) image->SetSprite(s);
                     });
}

int DefButton::SwitchSpritesCount() const {
    return SwitchCount(switchSprite, sprites);
}

// ---- DefToggle ---------------------------------------------------------------------------------

void DefToggle::OnPointerClick(PointerEventData& eventData) {
    // The toggle handles the click first, so a global listener that reads it sees the state after
    // the click.
    Toggle::OnPointerClick(eventData);
    auto& global = DefButton::globalButtonClickEvent();
    if (!global.empty()) global.Invoke(gameObject()->name());
}

void DefToggle::OnCloned(const CloneMap& map) {
    Toggle::OnCloned(map);
    label = map.Map(label);
}

// ---- DefImage ----------------------------------------------------------------------------------

DefImage::DefImage(const DefImage& other)
    : Image(other),
      switchSprite(other.switchSprite),
      nativeSizeAuto(other.nativeSizeAuto),
      sprites(other.sprites),
      AlphaHitTestMinimumThreshold(other.AlphaHitTestMinimumThreshold) {}

DefImage::~DefImage() = default;

void DefImage::Awake() {
    Image::Awake();
    // Index -1 later puts this sprite back as an override, not as the image's own sprite.
    defaultSprite_ = activeSprite();
    SetAlphaHitTestMinimumThreshold(AlphaHitTestMinimumThreshold);
}

void DefImage::SetSpriteIndex(int value) {
    ApplySpriteIndex(value, switchSprite, sprites, defaultSprite_, spriteIndex_, nativeSizeAuto,
                     this, [this](const std::shared_ptr<Sprite>& s) { SetOverrideSprite(s); });
}

int DefImage::SwitchSpritesCount() const {
    return SwitchCount(switchSprite, sprites);
}

// Gives back only the finished load; a request still in pending_ is left alone, and calling this
// with no handle does nothing.
void DefImage::ReleaseHandle() {
    if (handle_) SpriteLoader::Release(handle_);
    handle_.reset();
}

void DefImage::SetSprite(const std::string& asset, bool adjustNativeSize) {
    ReleaseHandle();
    SpriteLoadPtr load = SpriteLoader::LoadSpriteAsync(asset);
    // Set before the callback is attached, because the callback accepts a load only while it is
    // the pending one.
    pending_ = load;
    Ref<DefImage> self(this);
    // The callback belongs to the load, so a strong pointer inside it would form a cycle and keep
    // the load alive.
    std::weak_ptr<SpriteLoad> weak = load;
    load->OnCompleted([self, weak, adjustNativeSize](AsyncOperation&) {
        SpriteLoadPtr done = weak.lock();
        DefImage* image = self.get();
        if (!done) return;
        // Superseded by a newer request, or the image is gone: give the load back.
        if (!image || image->pending_ != done) {
            SpriteLoader::Release(done);
            return;
        }
        image->pending_.reset();
        // Stored before the success check, so a failed load is also released by the next
        // ReleaseHandle.
        image->handle_ = done;
        if (!done->succeeded()) return;
        image->SetOverrideSprite(done->sprite());
        if (adjustNativeSize) image->SetNativeSize();
    });
}

void DefImage::OnDisable() {
    Image::OnDisable();
    ReleaseHandle();
}

void DefImage::OnDestroy() {
    ReleaseHandle();
    // A load that finishes after this no longer matches pending_, so its callback releases it
    // instead of showing it.
    pending_.reset();
}

// ---- DefText -----------------------------------------------------------------------------------

void DefText::OnCloned(const CloneMap& map) {
    Text::OnCloned(map);
    atuoLineFeed.ContentSizeFitter = map.Map(atuoLineFeed.ContentSizeFitter);
    atuoLineFeed.SetRectSize = map.Map(atuoLineFeed.SetRectSize);
}

void DefText::SizeRect() {
    // A separate target gets only the minimum height; without one, the text's own rectangle gets
    // both the maximum width and the minimum height.
    if (RectTransform* target = atuoLineFeed.SetRectSize.get()) {
        target->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                          atuoLineFeed.TextMinHeight);
    } else if (RectTransform* own = rectTransform()) {
        own->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, atuoLineFeed.TextMaxWidth);
        own->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, atuoLineFeed.TextMinHeight);
    }
}

void DefText::SetText(std::string value) {
    // Read before the move, which leaves value unspecified. An empty text is set but keeps the
    // current layout and flags.
    const bool empty = value.empty();
    Text::SetText(std::move(value));  // a derived text reworks it first (OnTextChanged)
    if (empty || !enableTextAtuoLineFeed) return;
    if (!atuoLineFeed.ContentSizeFitter)
        atuoLineFeed.ContentSizeFitter = GetComponentInParent<ContentSizeFitter>();
    ContentSizeFitter* fitter = atuoLineFeed.ContentSizeFitter.get();
    // Measured after the text is set, so it is the new text's width. A width equal to the limit
    // counts as long: with a limit of 200, 200 wraps and 199 stays on a single line.
    if (preferredWidth() >= atuoLineFeed.TextMaxWidth) {
        // Both flags start false, so the first non-empty text lays out whichever side it is on.
        // With no fitter the flags stay unset, and the next call tries again.
        if (IsLongText || !fitter) return;
        fitter->SetHorizontalFit(ContentSizeFitter::FitMode::Unconstrained);
        fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        SizeRect();
        IsLongText = true;
        IsShortText = false;
    } else {
        if (IsShortText || !fitter) return;
        fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
        fitter->SetVerticalFit(ContentSizeFitter::FitMode::Unconstrained);
        SizeRect();
        IsShortText = true;
        IsLongText = false;
    }
}

}  // namespace Framework::UI
