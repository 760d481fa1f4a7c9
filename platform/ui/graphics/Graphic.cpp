/*
 * Builds and caches a graphic's quads and lets effects rework them. Setters store a value and mark
 * what it touches; the mesh itself is made later, when MeshFor is asked for it, by OnPopulateMesh
 * and then the object's enabled effects. Effect setters mark the graphic dirty in turn, since
 * their output is part of the cached mesh. Shadow and Outline append moved copies and then rotate
 * them to the front of the list, where they draw behind the originals.
 */
#include "platform/ui/graphics/Graphic.h"

#include "platform/ui/UICast.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/layout/LayoutRebuilder.h"

namespace Platform {

Graphic::~Graphic() = default;

// The cached mesh, its bounds and the draw depth are not copied; they start at their defaults, so
// the copy is dirty and builds its own mesh on first use.
Graphic::Graphic(const Graphic& other)
    : Component(other),
      color_(other.color_),
      raycastTarget_(other.raycastTarget_),
      material_(other.material_) {}

void Graphic::SetColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    SetMaterialDirty();
}

const Material& Graphic::materialForRendering() const {
    return material_ ? *material_ : *Material::DefaultUi();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

// The search starts at the graphic's own object and passes over disabled canvases, so a graphic
// under a disabled inner canvas gets the enabled one further up.
Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* canvas = UICast<Canvas>(c.get()); canvas && canvas->isActiveAndEnabled())
                return canvas;
    return nullptr;
}

void Graphic::SetVerticesDirty() {
    meshDirty_ = true;
    if (UISystem* s = UISystem::TryCurrent()) s->SetDrawDirty();
}

void Graphic::SetLayoutDirty() {
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::SetMaterialDirty() {
    if (UISystem* s = UISystem::TryCurrent()) s->SetDrawDirty();
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
}

bool Graphic::Raycast(glm::vec2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

const std::vector<UIQuad>& Graphic::mesh() {
    const RectTransform* rt = rectTransform();
    return MeshFor(rt ? rt->rect() : Rect{});
}

const std::vector<UIQuad>& Graphic::MeshFor(const Rect& r) {
    // The cache holds for one rect only: a resize rebuilds the mesh without any dirty mark, while
    // moving the object leaves the local rect, and so the mesh, as it was.
    if (!meshDirty_ && r == meshRect_) return mesh_;
    mesh_.clear();
    OnPopulateMesh(mesh_, r);
    // Each effect works on the output of the one before it. One quad with a Shadow and then an
    // Outline becomes 2 quads, then 10.
    if (gameObject())
        for (const auto& c : gameObject()->components())
            if (auto* effect = UICast<MeshEffect>(c.get()); effect && effect->isActiveAndEnabled())
                effect->ModifyMesh(mesh_);
    // Taken after the effects, so the bounds include shadow and outline copies. The huge start
    // values give way to the first corner; an empty mesh gets an empty rect instead.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const UIQuad& q : mesh_)
        for (const glm::vec2& p : q.pos) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    meshBounds_ = mesh_.empty() ? Rect{} : Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    meshRect_ = r;
    meshDirty_ = false;
    ++meshBuilds_;
    return mesh_;
}

void Graphic::OnPopulateMesh(std::vector<UIQuad>& out, const Rect& r) {
    AddQuad(out, r, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), color_);
}

void Graphic::AddQuad(std::vector<UIQuad>& out, const Rect& r, const glm::vec4& uv,
                      const Color& color) {
    UIQuad& q = out.emplace_back();
    q.pos = {glm::vec2(r.xMin(), r.yMin()), glm::vec2(r.xMin(), r.yMax()),
             glm::vec2(r.xMax(), r.yMax()), glm::vec2(r.xMax(), r.yMin())};
    q.uv = {glm::vec2(uv.x, uv.y), glm::vec2(uv.x, uv.w), glm::vec2(uv.z, uv.w),
            glm::vec2(uv.z, uv.y)};
    q.color = color;
}

void Graphic::OnEnable() {
    UISystem::Current();
    SetAllDirty();
}

void Graphic::OnDisable() {
    if (UISystem* s = UISystem::TryCurrent()) s->ForgetGraphic(this);
    SetLayoutDirty();
}

// ---- mesh effects ----------------------------------------------------------------------------

void MeshEffect::SetGraphicDirty() {
    if (!gameObject()) return;
    for (const auto& c : gameObject()->components())
        if (auto* g = UICast<Graphic>(c.get())) g->SetVerticesDirty();
}

void Shadow::SetEffectColor(const Color& c) {
    effectColor_ = c;
    SetGraphicDirty();
}
void Shadow::SetEffectDistance(glm::vec2 d) {
    // Kept within a sane range: a huge offset only draws far outside the screen.
    effectDistance_ = glm::clamp(d, glm::vec2(-600.0f), glm::vec2(600.0f));
    SetGraphicDirty();
}
void Shadow::SetUseGraphicAlpha(bool v) {
    useGraphicAlpha_ = v;
    SetGraphicDirty();
}

// Only the first count quads are copied, so repeated calls with the same count never copy earlier
// copies. Each quad is copied by value before push_back, which may move the vector's storage. With
// graphic alpha in use, an effect alpha of 0.5 on a quad of alpha 0.8 gives 0.4.
void Shadow::AppendCopies(std::vector<UIQuad>& quads, size_t count, glm::vec2 offset) const {
    for (size_t i = 0; i < count; ++i) {
        UIQuad copy = quads[i];
        for (glm::vec2& p : copy.pos) p += offset;
        Color c = effectColor_;
        if (useGraphicAlpha_) c.a *= quads[i].color.a;
        copy.color = c;
        quads.push_back(copy);
    }
}

namespace {
// Moves the last `n` quads (the copies) in front of the first `count` (the originals), so the
// copies draw behind.
void CopiesFirst(std::vector<UIQuad>& quads, size_t count) {
    // With count 2, the list A B a b becomes a b A B; the order within each group is kept.
    std::rotate(quads.begin(), quads.begin() + count, quads.end());
}
}  // namespace

void Shadow::ModifyMesh(std::vector<UIQuad>& quads) {
    const size_t n = quads.size();
    quads.reserve(n * 2);
    AppendCopies(quads, n, effectDistance_);
    CopiesFirst(quads, n);
}

void Outline::ModifyMesh(std::vector<UIQuad>& quads) {
    const size_t n = quads.size();
    const glm::vec2 d = effectDistance();
    // Room for the originals and four copies of each: 3 quads become 15.
    quads.reserve(n * 5);
    AppendCopies(quads, n, {d.x, d.y});
    AppendCopies(quads, n, {d.x, -d.y});
    AppendCopies(quads, n, {-d.x, d.y});
    AppendCopies(quads, n, {-d.x, -d.y});
    CopiesFirst(quads, n);
}

}  // namespace Platform
