/*
 * Shows integers as centred rows of digit pictures, and a single sprite on a flat mesh. In both
 * number classes SetNumber first makes sure SetUp has collected the digit objects, then moves the
 * shown ones back to the pool, takes one per sign or digit, and places the row. Between calls a
 * digit object sits either in pool_ or in current_, and the order of current_ is the order on
 * screen. SpritePlane instead gathers its fields into a property block whenever it is enabled or
 * its sorting is changed through the setters.
 */
#include "battle/presentation/views/SpriteNumber.h"

#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/graphics/Image.h"

namespace Battle::Presentation {

using Platform::Color;
using Platform::GameObject;
using Platform::Image;
using Platform::SpriteRenderer;
using Platform::Transform;

// An index outside the list gives null instead of failing. With only ten pictures loaded, At(10)
// is null, so a minus sign gets no sprite but still takes its place in the row.
std::shared_ptr<Platform::Sprite> SpriteNumberRes::At(int k) const {
    return k >= 0 && size_t(k) < numberRes.size() ? numberRes[size_t(k)] : nullptr;
}

namespace {

// Decimal digits of |number|, most significant first; 0 gives one digit.
void Digits(int number, std::vector<int>& out) {
    out.clear();
    // Widened before the absolute value is taken, because the smallest int, -2147483648, has no
    // positive counterpart in int.
    long long v = std::llabs(static_cast<long long>(number));
    do {
        // Digits come out lowest first, so each goes in at the front: 205 builds 5, then 0 5, then
        // 2 0 5.
        out.insert(out.begin(), int(v % 10));
        v /= 10;
    } while (v > 0);
}

// Serves both renderers and images. With a grid of 0.38, three entries land at -0.38, 0 and 0.38,
// and two at -0.19 and 0.19; a minus sign counts as an entry, so it shifts the digits.
template <typename R>
void PlaceRow(const std::vector<R*>& shown, float grid) {
    const int n = int(shown.size());
    for (int i = 0; i < n; ++i)
        shown[size_t(i)]->transform()->SetLocalPosition({DigitX(i, n, grid), 0, 0});
}

}  // namespace

// ---- SpriteNumber ----------------------------------------------------------------------------

SpriteNumber::SpriteNumber(const SpriteNumber& other)
    : Component(other),
      res(other.res),
      number_(other.number_),
      dstColor_(other.dstColor_),
      colorScale_(other.colorScale_) {
    // The drawn colour is derived again from its two copied parts. The pool, the template and
    // setUp_ are not copied, so the copy collects its own child renderers and never touches those
    // of the source.
    color_ = dstColor_ * colorScale_;
}

void SpriteNumber::Awake() {
    SetUp();
}

// Runs its work once, from Awake or from the first SetNumber, whichever comes first. The flag is
// set before the search, so an object without renderers is not searched again; it has no template,
// and Take then returns null.
void SpriteNumber::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    auto renderers = gameObject()->GetComponentsInChildren<SpriteRenderer>(true);
    if (renderers.empty()) return;
    // The first renderer is both the template and an ordinary pool member, so it may be on show
    // while it is being cloned. Take therefore sets the state it relies on for clones and reused
    // renderers alike.
    template_ = renderers.front();
    for (SpriteRenderer* r : renderers) Release(r);
}

void SpriteNumber::Release(SpriteRenderer* r) {
    r->transform()->SetLocalPosition({0, 0, 0});
    r->gameObject()->SetActive(false);
    pool_.push_back(r);
}

SpriteRenderer* SpriteNumber::Take(int k) {
    SpriteRenderer* r = nullptr;
    if (pool_.empty()) {
        if (!template_) return nullptr;
        r = Platform::Instantiate(template_.get(), transform(), true);
        if (!r) return nullptr;
        r->gameObject()->SetActive(true);
    } else {
        r = pool_.back();
        pool_.pop_back();
        r->gameObject()->SetActive(true);
    }
    r->SetEnabled(true);
    r->transform()->SetLocalScale({1, 1, 1});
    r->SetSprite(res ? res->At(k) : nullptr);
    r->SetColor(color_);
    // Appending here fixes the left-to-right order, so callers must take the sign first and then
    // the digits from the highest down.
    current_.push_back(r);
    return r;
}

void SpriteNumber::SetNumber(int number) {
    // Without a picture set nothing changes: the old digits stay and number() keeps its old value.
    if (!res) return;
    SetUp();
    // Released before anything is taken, so the same renderers serve the new number. For -12 the
    // row is the minus at -0.38, 1 at 0 and 2 at 0.38.
    for (SpriteRenderer* r : current_) Release(r);
    current_.clear();
    number_ = number;
    if (number < 0) Take(SpriteNumberRes::kMinus);
    static thread_local std::vector<int> digits;
    Digits(number, digits);
    for (int d : digits) Take(d);
    PlaceRow(current_, GRID_SIZE);
}

void SpriteNumber::Recolour() {
    // Always computed from the unscaled colour, so scales do not pile up: setting 0.5 twice gives
    // half brightness, not a quarter.
    color_ = dstColor_ * colorScale_;
    for (SpriteRenderer* r : current_) r->SetColor(color_);
}

void SpriteNumber::SetColor(const Color& color) {
    dstColor_ = color;
    Recolour();
}

void SpriteNumber::SetColorScale(float scale) {
    colorScale_ = scale;
    Recolour();
}

void SpriteNumber::CopyFrom(const SpriteNumber& other) {
    SetNumber(other.number_);
    // The scale is stored directly because SetColor recolours with both values, which saves a pass
    // over the digits.
    colorScale_ = other.colorScale_;
    SetColor(other.dstColor_);
}

// ---- ImageNumber -----------------------------------------------------------------------------

ImageNumber::ImageNumber(const ImageNumber& other) : Component(other), res(other.res) {}

void ImageNumber::Awake() {
    SetUp();
}

void ImageNumber::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    auto images = gameObject()->GetComponentsInChildren<Image>(true);
    if (images.empty()) return;
    template_ = images.front();
    for (Image* i : images) Release(i);
}

void ImageNumber::Release(Image* image) {
    image->transform()->SetLocalPosition({0, 0, 0});
    image->gameObject()->SetActive(false);
    pool_.push_back(image);
}

void ImageNumber::Take(int k) {
    Image* image = nullptr;
    if (pool_.empty()) {
        if (!template_) return;
        image = Platform::Instantiate(template_.get(), transform(), true);
        if (!image) return;
    } else {
        image = pool_.back();
        pool_.pop_back();
    }
    image->gameObject()->SetActive(true);
    image->transform()->SetLocalScale({1, 1, 1});
    image->SetSprite(res ? res->At(k) : nullptr);
    image->SetColor(color_);
    // The pool hands images out in no useful order, so each is moved last to make sibling order
    // match digit order.
    image->transform()->SetAsLastSibling();
    current_.push_back(image);
}

void ImageNumber::SetNumber(int number) {
    if (!res) return;
    SetUp();
    for (Image* i : current_) Release(i);
    current_.clear();
    if (number < 0) Take(SpriteNumberRes::kMinus);
    long long v = std::llabs(static_cast<long long>(number));
    // Larger values show as 999, and -1234 as a minus and 999.
    if (v > 999) v = 999;
    const int digits[3] = {int(v / 100), int(v / 10 % 10), int(v % 10)};
    bool started = false;
    // Leading zeros are skipped but inner ones kept: 7 shows one digit, 205 shows three. Zero
    // itself takes none here, so the check after the loop adds a single 0.
    for (int d : digits) {
        if (d != 0) started = true;
        if (started) Take(d);
    }
    if (current_.empty()) Take(0);
    PlaceRow(current_, GRID_SIZE);
}

// Tints only the images now shown. Take uses color_, which goes back to its default, so the tint
// has to be set again after the next SetNumber.
void ImageNumber::SetColor(const Color& color) {
    if (current_.empty()) return;
    for (Image* i : current_) i->SetColor(color);
    color_ = Color(1.0f);
}

// ---- SpritePlane -----------------------------------------------------------------------------

SpritePlane::SpritePlane(const SpritePlane& other)
    : Component(other),
      layerId(other.layerId),
      sortId(other.sortId),
      mainSprite(other.mainSprite),
      depthTexture(other.depthTexture),
      color(other.color) {}

void GetMinMaxUV(const Platform::Sprite& sprite, glm::vec2& min, glm::vec2& max) {
    min = glm::vec2(1, 1);
    max = glm::vec2(0, 0);
    // The bounds start inverted so that any coordinate within 0 to 1 replaces them; a sprite
    // without coordinates leaves them inverted.
    for (const glm::vec2& uv : sprite.uv()) {
        min = glm::min(min, uv);
        max = glm::max(max, uv);
    }
}

void SpritePlane::SetSpriteRender() {
    Transform* t = transform();
    if (!t || t->childCount() == 0) return;  // content error: the template provides the child
    Transform* child = t->GetChild(0);
    if (!meshRender_) meshRender_ = child->gameObject()->GetComponent<Platform::MeshRenderer>();
    Platform::MeshRenderer* mesh = meshRender_.get();
    if (!mesh) return;
    mesh->SetSortingLayerID(layerId);
    mesh->SetSortingOrder(sortId);
    Platform::MaterialPropertyBlock block = mesh->propertyBlock();
    if (mainSprite) {
        const Platform::Rect& r = mainSprite->rect();
        const float p = mainSprite->pixelsPerUnit();
        // Size in units is pixels over pixels per unit: 200 by 300 pixels at 100 gives 2 by 3, so
        // a scale of 0.2 in x and 0.3 in z. Height goes to z, and y stays 1.
        child->SetLocalScale({r.width / p * 0.1f, 1, r.height / p * 0.1f});
        block.SetTexture("_MainTex", mainSprite->texture());
        glm::vec2 lo, hi;
        GetMinMaxUV(*mainSprite, lo, hi);
        // Scale in x and y, offset in z and w, which maps the mesh's 0 to 1 range onto the
        // sprite's part of its texture: a part from 0.25 to 0.5 gives scale 0.25 and offset 0.25.
        block.SetVector("_MainTex_ST", {hi.x - lo.x, hi.y - lo.y, lo.x, lo.y});
    } else {
        child->SetLocalScale({1, 1, 1});
    }
    if (depthTexture) block.SetTexture("_HeightMap", depthTexture->texture());
    block.SetColor("_Color", color);
    // The values set above are in a local block and take effect on the renderer only once it is
    // handed over here.
    mesh->SetPropertyBlock(block);
    hasBlock_ = true;
}

}  // namespace Battle::Presentation
