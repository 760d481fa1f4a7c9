/*
 * Runs the interface's frame for an engine: it sizes the root canvases, lays out the marked
 * subtrees and rebuilds the draw list when something changed. A draw rebuild walks each root
 * canvas's tree into pending graphics and sort groups, ranks the groups, then emits quads in that
 * order. The drawn_ list left behind is also what the raycast query reads, so a drawn graphic's
 * depth_ has to stay its index there. Layout keeps the nodes and parts of one subtree in flat
 * vectors that both axes share.
 */
#include "platform/ui/UISystem.h"

#include "platform/ui/UICast.h"

// Sections: finding the system; registration; canvas sizes; layout; drawing; raycast query.

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/font/Font.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"

namespace Platform {

// ---- finding the system ----------------------------------------------------------------------

namespace {
// The engine's hook holds the owning pointer; this weak one only finds the system again and does
// not keep it alive after its engine.
struct Installed {
    Engine* engine;
    std::weak_ptr<UISystem> system;
};
std::vector<Installed>& InstalledSystems() {
    static std::vector<Installed> list;
    return list;
}

// Uses dynamic_cast because T may be a type outside UICast's list, as CanvasScaler is.
template <typename T>
T* FirstEnabled(const GameObject* go) {
    for (const auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Disjoint rects give a zero size, not a negative one: 0..10 and 20..30 make x0 = 20, x1 = 10 and
// width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

UISystem::UISystem() = default;
UISystem::~UISystem() = default;

// A matching engine address is not enough: the entry's system must still be alive. An engine
// created at the address of a destroyed one therefore does not pick up the old entry.
UISystem* UISystem::TryCurrent() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    for (const Installed& i : InstalledSystems())
        if (i.engine == engine)
            if (auto s = i.system.lock()) return s.get();
    return nullptr;
}

// Creates the system on first use and drops expired entries on that occasion, so the list does not
// grow with each engine that comes and goes.
UISystem& UISystem::Current() {
    if (UISystem* s = TryCurrent()) return *s;
    Engine& engine = Engine::Current();
    auto& list = InstalledSystems();
    std::erase_if(list, [](const Installed& i) { return i.system.expired(); });
    // The engine's hooks own the system, so it goes with the engine. Ownership sits in a hook of
    // the Idle phase, which never runs; the Render hook holds a plain pointer, which the engine
    // can copy each frame without allocating.
    auto system = std::make_shared<UISystem>();
    list.push_back({&engine, system});
    engine.AddPhaseHook(FramePhase::Idle, [system] {});
    UISystem* raw = system.get();
    engine.AddPhaseHook(FramePhase::Render, [raw] { raw->Rebuild(); });
    return *system;
}

// ---- registration ----------------------------------------------------------------------------

void UISystem::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
    drawDirty_ = true;
}

void UISystem::RemoveCanvas(Canvas* c) {
    std::erase(canvases_, c);
    std::erase_if(seen_, [c](const CanvasSeen& s) { return s.canvas == c; });
    // Entries are blanked, not erased, because the other graphics' depth_ values are indices into
    // drawn_ and would shift. Raycast skips the blank ones until the next draw rebuild clears the
    // list.
    for (DrawnGraphic& d : drawn_)
        if (d.rootCanvas == c || d.sortingCanvas == c) {
            if (d.graphic) d.graphic->depth_ = -1;
            d.graphic = nullptr;
        }
    drawDirty_ = true;
}

void UISystem::AddLayoutGroup(LayoutGroup* g) {
    if (std::find(groups_.begin(), groups_.end(), g) == groups_.end()) groups_.push_back(g);
}
void UISystem::RemoveLayoutGroup(LayoutGroup* g) {
    std::erase(groups_, g);
}
void UISystem::AddFitter(ContentSizeFitter* f) {
    if (std::find(fitters_.begin(), fitters_.end(), f) == fitters_.end()) fitters_.push_back(f);
}
void UISystem::RemoveFitter(ContentSizeFitter* f) {
    std::erase(fitters_, f);
}

// Takes the graphic out of the raycast list at once, without waiting for a rebuild. The slot is
// blanked only if it still holds this graphic, so a depth_ that no longer matches cannot remove
// another one.
void UISystem::ForgetGraphic(Graphic* g) {
    if (g->depth_ >= 0 && static_cast<size_t>(g->depth_) < drawn_.size() &&
        drawn_[g->depth_].graphic == g)
        drawn_[g->depth_].graphic = nullptr;
    g->depth_ = -1;
    drawDirty_ = true;
}

// The order matters: canvas sizes change the rects that polling compares, polling marks the roots
// that RunLayout takes up, and a layout sets drawDirty_, which DrawNeeded reads last.
void UISystem::Rebuild() {
    ApplyCanvasSizes();
    PollLayoutControllers();
    RunLayout();
    if (DrawNeeded()) BuildDrawList();
}

// ---- canvas sizes ----------------------------------------------------------------------------

namespace {
// Camera a root canvas is drawn through (null: screen space).
Camera* DrawCamera(const Canvas& c) {
    // A canvas in another mode whose eventCamera is null gives null too, and is then sized and
    // drawn in screen space like an overlay.
    return c.renderMode() == RenderMode::ScreenSpaceOverlay ? nullptr : c.eventCamera();
}
}  // namespace

void UISystem::ApplyCanvasSizes() {
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // The scaler goes first, so that the scaleFactor read below is this frame's value.
        if (auto* scaler = FirstEnabled<CanvasScaler>(c->gameObject())) scaler->Apply();
        // World-space canvases keep the rect and pose they were given; only their scaler is
        // applied.
        if (c->renderMode() == RenderMode::WorldSpace) continue;
        RectTransform* rt = c->gameObject()->rectTransform();
        if (!rt) continue;
        const Rect pixels = c->pixelRect();
        const float scale = c->scaleFactor();
        // The canvas is measured in its own units: 1080 x 1920 pixels at scale 2 give 540 x 960,
        // and the local scale of 2 set below brings the rect back to the full pixel size.
        const glm::vec2 size = pixels.size() / scale;
        // With both anchors at one point the parent's size drops out, so sizeDelta is the whole
        // size of the rect.
        if (rt->anchorMin() != glm::vec2(0.5f) || rt->anchorMax() != glm::vec2(0.5f)) {
            rt->SetAnchorMin(glm::vec2(0.5f));
            rt->SetAnchorMax(glm::vec2(0.5f));
        }
        if (rt->pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
        if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
        Camera* cam = DrawCamera(*c);
        glm::vec3 position, scale3;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        if (!cam) {
            position = glm::vec3(pixels.center(), 0.0f);
            scale3 = glm::vec3(scale);
        } else {
            const Transform* ct = cam->transform();
            const float d = c->planeDistance();
            // The height the camera sees at the plane. In perspective, 60 degrees at distance 100
            // gives 2 * 100 * tan(30) = 115.5 world units, so a canvas 1000 units high gets a
            // scale of about 0.115 and fills the view from top to bottom.
            const float viewHeight =
                cam->orthographic() ? 2.0f * cam->orthographicSize()
                                    : 2.0f * d * std::tan(glm::radians(cam->fieldOfView()) * 0.5f);
            const float s = size.y > 0.0f ? viewHeight / size.y : 1.0f;
            position = ct->position() + ct->forward() * d;
            rotation = ct->rotation();
            scale3 = glm::vec3(s, s, s);
        }
        if (rt->position() != position) rt->SetPosition(position);
        if (rt->rotation() != rotation) rt->SetRotation(rotation);
        if (rt->localScale() != scale3) rt->SetLocalScale(scale3);
    }
}

// ---- layout ----------------------------------------------------------------------------------

void UISystem::PollLayoutControllers() {
    // Compares each group's child version and size with what LayoutSubtree last recorded, so
    // changes that nobody marked by hand are still laid out.
    for (LayoutGroup* g : groups_) {
        if (!g->isActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        if (rt->childrenVersion() != g->seenChildrenVersion_ || rt->rect().size() != g->seenSize_)
            MarkLayoutForRebuild(rt);
    }
}

namespace {
bool HasActiveLayoutGroup(const GameObject* go) {
    for (const auto& c : go->components())
        if (auto* g = UICast<ILayoutGroup>(c.get()))
            if (static_cast<Component*>(c.get())->isActiveAndEnabled()) return true;
    return false;
}
bool HasController(const GameObject* go) {
    for (const auto& c : go->components())
        if (UICast<ILayoutController>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

// One sweep over the subtree collects what the four passes need, so each component is examined
// once per rebuild rather than once per pass.
void UISystem::CollectLayoutNodes(RectTransform* rect, bool calcReach, bool setReach) {
    // Nodes are stored parent before child, which LayoutAxis relies on: it runs the list backwards
    // for sizes and forwards for rects.
    GameObject* go = rect->gameObject();
    if (!go->activeInHierarchy()) return;
    LayoutNode node{rect, calcReach, setReach, false, false, false, layoutParts_.size(), 0};
    for (const auto& c : go->components()) {
        if (!c->isActiveAndEnabled()) continue;
        auto* e = UICast<ILayoutElement>(c.get());
        auto* ctl = UICast<ILayoutController>(c.get());
        if (!e && !ctl) continue;
        const bool self = ctl && UICast<ILayoutSelfController>(c.get());
        node.hasElement |= e != nullptr;
        node.hasController |= ctl != nullptr;
        node.hasGroup |= ctl && UICast<ILayoutGroup>(c.get());
        layoutParts_.push_back({e, ctl, self, UICast<LayoutGroup>(c.get())});
    }
    // Has to be taken before the recursion, as the children append their parts to the same vector;
    // a node's own parts stay one unbroken run.
    node.partCount = layoutParts_.size() - node.firstPart;
    // Sizes are read below groups; rects are set below any controller.
    const bool childCalc = node.calcReach && node.hasElement && node.hasGroup;
    // The two reaches end independently. Below a node with a controller but no group, rects are
    // still set while sizes are no longer calculated.
    const bool childSet = node.setReach && node.hasController;
    layoutNodes_.push_back(node);
    if (!childCalc && !childSet) return;
    for (Transform* child : rect->children())
        if (auto* crt = AsRect(child)) CollectLayoutNodes(crt, childCalc, childSet);
}

void UISystem::LayoutAxis(int axis) {
    // Sizes bottom-up: the nodes in reverse collection order see children before parents.
    for (size_t i = layoutNodes_.size(); i-- > 0;) {
        const LayoutNode& n = layoutNodes_[i];
        if (!n.calcReach || !n.hasElement) continue;
        for (size_t k = n.firstPart; k < n.firstPart + n.partCount; ++k)
            if (ILayoutElement* e = layoutParts_[k].element) {
                if (axis == 0)
                    e->CalculateLayoutInputHorizontal();
                else
                    e->CalculateLayoutInputVertical();
            }
    }
    // Rects top-down: a node's own fitters, then its groups.
    for (const LayoutNode& n : layoutNodes_) {
        if (!n.setReach || !n.hasController) continue;
        for (int pass = 0; pass < 2; ++pass)
            for (size_t k = n.firstPart; k < n.firstPart + n.partCount; ++k) {
                const LayoutPart& p = layoutParts_[k];
                // Pass 0 takes the self controllers and pass 1 the others, so a group arranges its
                // children within the size that the node's own fitter has just set.
                if (!p.controller || p.self != (pass == 0)) continue;
                if (axis == 0)
                    p.controller->SetLayoutHorizontal();
                else
                    p.controller->SetLayoutVertical();
            }
    }
}

namespace {

// Counts t itself, so a transform without a parent has depth 1. A descendant is always deeper than
// its ancestors, which the sort in RunLayout needs.
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}
}  // namespace

void UISystem::MarkLayoutForRebuild(RectTransform* rect) {
    // Calls that arrive while a layout runs are dropped, so a rect change made by the layout
    // itself cannot queue another one.
    if (!rect || inLayout_) return;
    RectTransform* root = rect;
    // Climbs as long as the parent carries an active layout group, since a change in a child can
    // alter the size of every group above it. With groups A > B > C, marking a child of C queues
    // A. The first parent without a group ends the climb, even if there are groups further up.
    for (Transform* p = rect->parent(); p; p = p->parent()) {
        auto* prt = AsRect(p);
        if (!prt || !HasActiveLayoutGroup(p->gameObject())) break;
        root = prt;
    }
    // Without an active controller on the root there is nothing that would set a rect.
    if (!HasController(root->gameObject())) return;
    for (const Ref<RectTransform>& r : dirtyLayouts_)
        if (r.get() == root) return;
    dirtyLayouts_.emplace_back(root);
}

void UISystem::LayoutSubtree(RectTransform* root) {
    inLayout_ = true;
    layoutNodes_.clear();
    layoutParts_.clear();
    CollectLayoutNodes(root, true, true);
    // Axis 0 is finished, rects included, before axis 1 starts, so vertical sizes can depend on
    // the final widths, as the height of wrapped text does.
    LayoutAxis(0);
    LayoutAxis(1);
    inLayout_ = false;
    // Record what this layout saw, so that only later changes mark it again.
    for (const LayoutPart& p : layoutParts_)
        if (p.group)
            if (RectTransform* rt = p.group->rectTransform()) {
                // Read after both axes have run, so a size set by this layout does not look like a
                // change to PollLayoutControllers in the next frame.
                p.group->seenChildrenVersion_ = rt->childrenVersion();
                p.group->seenSize_ = rt->rect().size();
            }
    ++layoutRebuilds_;
    drawDirty_ = true;
}

void UISystem::RunLayout() {
    if (dirtyLayouts_.empty()) return;
    layoutRoots_.clear();
    // A mark whose Ref gives null or whose object is inactive is dropped here with the rest of the
    // list, not kept for a later frame.
    for (const Ref<RectTransform>& r : dirtyLayouts_)
        if (RectTransform* rt = r.get(); rt && rt->gameObject()->activeInHierarchy())
            layoutRoots_.push_back(rt);
    dirtyLayouts_.clear();
    // Outer roots first; a root inside another one is laid out with it.
    std::sort(layoutRoots_.begin(), layoutRoots_.end(),
              [](const Transform* a, const Transform* b) { return Depth(a) < Depth(b); });
    for (size_t i = 0; i < layoutRoots_.size(); ++i) {
        bool inside = false;
        // Looking at earlier entries is enough, because the sort puts ancestors first. Skipping
        // the nulled ones loses nothing: such an entry was itself inside an earlier root, and
        // whatever lies below it is inside that root too.
        for (size_t j = 0; j < i && !inside; ++j)
            inside = layoutRoots_[j] && layoutRoots_[i]->IsChildOf(layoutRoots_[j]);
        if (inside)
            layoutRoots_[i] = nullptr;
        else
            LayoutSubtree(layoutRoots_[i]);
    }
}

void UISystem::ForceRebuildLayoutImmediate(RectTransform* root) {
    // Lays out exactly the given root, without the climb that marking does. A pending mark stays
    // in the list, so the same subtree may be laid out again by the next RunLayout.
    if (!root || inLayout_) return;
    LayoutSubtree(root);
}

namespace LayoutRebuilder {
void MarkLayoutForRebuild(RectTransform* rect) {
    if (UISystem* s = UISystem::TryCurrent()) s->MarkLayoutForRebuild(rect);
}
void ForceRebuildLayoutImmediate(RectTransform* root) {
    // Forcing a layout creates the system if the engine has none yet, whereas marking does nothing
    // in that case.
    if (Engine::TryCurrent()) UISystem::Current().ForceRebuildLayoutImmediate(root);
}
}  // namespace LayoutRebuilder

// ---- drawing ---------------------------------------------------------------------------------

bool UISystem::DrawNeeded() {
    bool changed = drawDirty_ || Screen::version() != seenScreen_;
    // There is no early exit once a change is found: the loop must store the current values of
    // every canvas, or the next frame would meet old ones and rebuild again for nothing.
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        const Transform* t = c->transform();
        auto it = std::find_if(seen_.begin(), seen_.end(),
                               [c](const CanvasSeen& s) { return s.canvas == c; });
        if (it == seen_.end()) {
            // The starting versions of ~0 make the comparison below report a canvas as changed
            // when it is first met.
            seen_.push_back({c, ~0ull, ~0ull, glm::mat4(0.0f), Rect{}});
            it = seen_.end() - 1;
        }
        if (it->local != t->localVersion() || it->descendants != t->descendantsVersion()) {
            it->local = t->localVersion();
            it->descendants = t->descendantsVersion();
            changed = true;
        }
        // Canvases drawn through a camera also follow the camera's pose and projection.
        if (const Camera* cam = DrawCamera(*c)) {
            const glm::mat4 view = cam->projectionMatrix() * cam->worldToCameraMatrix();
            const Rect pixels = cam->pixelRect();
            if (view != it->cameraView || !(pixels == it->cameraPixels)) {
                it->cameraView = view;
                it->cameraPixels = pixels;
                changed = true;
            }
        }
    }
    return changed;
}

// What a node hands down to its children. Walk changes a copy, so the alpha or mask of one branch
// does not reach its siblings. The clip means something only while clipped is true; the camera
// stays the same throughout a root canvas.
struct UISystem::WalkState {
    float alpha;
    Rect clip;
    bool clipped;
    const Camera* camera;
};

// Queues the graphics of this object before going into its children, so within one sort group a
// parent is drawn behind its children and an earlier sibling behind a later one. An inactive
// object ends the walk for its whole subtree.
void UISystem::Walk(Transform* t, const glm::mat4& parentMatrix, const Rect& parentRect,
                    WalkState& state, size_t group) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    glm::vec3 localPos;
    Rect ownRect{};
    if (auto* rt = AsRect(t)) {
        // The same as RectTransform::rect/localPosition, from the parent rect already known.
        const glm::vec2 span = rt->anchorMax() - rt->anchorMin();
        // Anchors 0 to 1 in a parent 200 wide with a sizeDelta of -20 give 1 * 200 - 20 = 180. For
        // a parent starting at x = -100 and a pivot of 0.5, ref.x is -100 + 200 * 0.5 = 0.
        const glm::vec2 size = span * parentRect.size() + rt->sizeDelta();
        const glm::vec2 ref =
            parentRect.position() + parentRect.size() * (rt->anchorMin() + span * rt->pivot());
        localPos = glm::vec3(ref + rt->anchoredPosition(), rt->anchoredPosition3D().z);
        // The rect is relative to the pivot, which is the local origin: a width of 180 with pivot
        // 0.5 starts at -90.
        ownRect = Rect{-rt->pivot().x * size.x, -rt->pivot().y * size.y, size.x, size.y};
    } else {
        // ownRect stays empty for a plain transform, so rects directly below it resolve their
        // anchors against a parent of zero size.
        localPos = t->localPosition();
    }
    // Most interface objects are neither rotated nor scaled: then only the translation moves.
    glm::mat4 m = parentMatrix;
    const glm::quat rot = t->localRotation();
    const glm::vec3 scale = t->localScale();
    // The exact comparison costs no correctness: a rotation or scale that is merely close to
    // identity takes the full product below.
    if (rot == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && scale == glm::vec3(1.0f))
        m[3] = parentMatrix * glm::vec4(localPos, 1.0f);
    else
        m = parentMatrix * glm::translate(glm::mat4(1.0f), localPos) * glm::mat4_cast(rot) *
            glm::scale(glm::mat4(1.0f), scale);

    WalkState own = state;
    size_t ownGroup = group;
    const MaskBase* mask = nullptr;
    bool hideOwnGraphic = false;
    // One table lookup per component gives every base it has (see UICast.h).
    Graphic* graphics[4];
    size_t graphicCount = 0;
    for (const auto& c : go->components()) {
        Component* comp = c.get();
        const std::ptrdiff_t* offs = ui_cast::OffsetsOf(comp);
        const auto as = [&](int index) -> void* {
            return offs[index] == ui_cast::kAbsent ? nullptr
                                                   : reinterpret_cast<char*>(comp) + offs[index];
        };
        if (offs[ui_cast::kIndex<Graphic>] == ui_cast::kAbsent &&
            offs[ui_cast::kIndex<Canvas>] == ui_cast::kAbsent &&
            offs[ui_cast::kIndex<CanvasGroup>] == ui_cast::kAbsent &&
            offs[ui_cast::kIndex<MaskBase>] == ui_cast::kAbsent)
            continue;
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* g = static_cast<Graphic*>(as(ui_cast::kIndex<Graphic>))) {
            if (graphicCount < std::size(graphics)) graphics[graphicCount++] = g;
        } else if (auto* canvas = static_cast<Canvas*>(as(ui_cast::kIndex<Canvas>))) {
            // A root canvas already has its group from BuildDrawList, so it must not open a second
            // one. A nested canvas that overrides sorting opens its own, with the root and camera
            // values of the group around it but its own layer and order.
            if (canvas != sortGroups_[group].canvas && canvas->overrideSorting()) {
                // This refers into the vector that grows in the next statement. The new entry is
                // built from it before the storage can move; parent must not be used after that.
                const SortGroup& parent = sortGroups_[group];
                sortGroups_.push_back({canvas, parent.root, parent.overlay, parent.cameraDepth,
                                       SortingLayer::GetLayerValueFromID(canvas->sortingLayerID()),
                                       canvas->sortingOrder(), static_cast<int>(sortGroups_.size()),
                                       0, 0});
                ownGroup = sortGroups_.size() - 1;
            }
        } else if (auto* cg = static_cast<CanvasGroup*>(as(ui_cast::kIndex<CanvasGroup>))) {
            // Alphas multiply down the tree: 0.5 under 0.5 gives 0.25. A group that ignores its
            // parents starts again from its own value.
            own.alpha = cg->ignoreParentGroups() ? cg->alpha() : own.alpha * cg->alpha();
        } else if (auto* mk = static_cast<MaskBase*>(as(ui_cast::kIndex<MaskBase>))) {
            mask = mk;
            if (auto* full = static_cast<Mask*>(as(ui_cast::kIndex<Mask>)))
                hideOwnGraphic = !full->showMaskGraphic();
        }
    }
    // Queued only after all components were seen, so a CanvasGroup or Canvas listed after the
    // graphic still counts. own.clip is still the inherited clip here, as a mask does not cut its
    // own object's graphic. An alpha of -1 marks a graphic that its mask hides: EmitGraphic
    // records it for raycasts but adds no quads.
    for (size_t i = 0; i < graphicCount; ++i)
        pendingGraphics_.push_back({graphics[i], m, state.camera, own.clip, own.clipped,
                                    hideOwnGraphic ? -1.0f : own.alpha, ownGroup, ownRect});
    if (mask) {
        // The clip in screen space: the padded rect's corners through the matrix (and camera).
        const glm::vec4 pad = mask->clipPadding();
        // Padding x and y move the lower edges inwards, z and w the upper ones: with 10 in x and
        // 10 in z the left edge moves by 10 and the width shrinks by 20.
        const Rect r{ownRect.x + pad.x, ownRect.y + pad.y, ownRect.width - pad.x - pad.z,
                     ownRect.height - pad.y - pad.w};
        // The clip is an axis-aligned box around the four screen corners, so a rotated mask clips
        // by its bounding box. The huge starting values make the first corner set both bounds.
        glm::vec2 lo(1e30f), hi(-1e30f);
        const glm::vec2 pts[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        for (const glm::vec2& p : pts) {
            const glm::vec3 w = glm::vec3(m * glm::vec4(p, 0.0f, 1.0f));
            const glm::vec2 s = RectTransformUtility::WorldToScreenPoint(state.camera, w);
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        const Rect screen{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        own.clip = own.clipped ? Intersect(own.clip, screen) : screen;
        own.clipped = true;
    }
    for (Transform* child : t->children()) Walk(child, m, ownRect, own, ownGroup);
}

void UISystem::BuildDrawList() {
    drawDirty_ = false;
    seenScreen_ = Screen::version();
    ++drawRebuilds_;
    // Must happen before the list is cleared: a graphic that is not drawn this time would
    // otherwise keep a depth_ that points at another graphic's slot.
    for (DrawnGraphic& d : drawn_)
        if (d.graphic) d.graphic->depth_ = -1;
    drawn_.clear();
    drawList_.Clear();
    sortGroups_.clear();
    pendingGraphics_.clear();

    int sequence = 0;
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        Camera* cam = DrawCamera(*c);
        sortGroups_.push_back({c, c, cam ? 0 : 1, cam ? cam->depth() : 0.0f,
                               SortingLayer::GetLayerValueFromID(c->sortingLayerID()),
                               c->sortingOrder(), sequence++, 0, 0});
        WalkState state{1.0f, Rect{}, false, cam};
        Transform* t = c->transform();
        const glm::mat4 parent = t->parent() ? t->parent()->localToWorldMatrix() : glm::mat4(1.0f);
        Rect parentRect{};
        // For a canvas without a parent the cast of null gives null, and the parent rect stays
        // empty.
        if (auto* prt = dynamic_cast<RectTransform*>(t->parent())) parentRect = prt->rect();
        Walk(t, parent, parentRect, state, sortGroups_.size() - 1);
    }
    // Roots were numbered by their own counter and nested groups by the vector's size, so the
    // numbers can collide. Renumbering makes them unique, in the order the walk met the groups.
    for (size_t i = 0; i < sortGroups_.size(); ++i) sortGroups_[i].sequence = static_cast<int>(i);

    // Canvases in drawing order; then each graphic by its canvas's rank (counting sort, so the
    // tree order within a canvas stays and nothing is allocated once the buffers have grown).
    groupOrder_.resize(sortGroups_.size());
    for (size_t i = 0; i < groupOrder_.size(); ++i) groupOrder_[i] = i;
    // Indices are sorted, not the groups, because each pending graphic refers to its group by
    // position in sortGroups_.
    std::sort(groupOrder_.begin(), groupOrder_.end(),
              [this](size_t a, size_t b) { return sortGroups_[a].DrawsBefore(sortGroups_[b]); });
    for (size_t rank = 0; rank < groupOrder_.size(); ++rank) {
        SortGroup& g = sortGroups_[groupOrder_[rank]];
        g.first = rank;  // reused as the rank
        g.count = 0;
        g.canvas->renderOrder_ = static_cast<int>(rank);
    }
    // Nested canvases without their own sorting draw at their sorting canvas's place.
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && !c->overrideSorting() && !c->isRootCanvas())
            c->renderOrder_ = c->sortingCanvas()->renderOrder_;
    for (const PendingGraphic& p : pendingGraphics_) ++sortGroups_[p.group].count;
    // Turns the counts per rank into start positions: counts 2, 0, 3 give slots 0, 2, 2, 5. Each
    // graphic placed below moves its rank's slot on by one, so graphics of equal rank keep the
    // order in which they were queued.
    slots_.assign(groupOrder_.size() + 1, 0);
    for (size_t rank = 0; rank < groupOrder_.size(); ++rank)
        slots_[rank + 1] = slots_[rank] + sortGroups_[groupOrder_[rank]].count;
    ordered_.resize(pendingGraphics_.size());
    for (size_t i = 0; i < pendingGraphics_.size(); ++i)
        ordered_[slots_[sortGroups_[pendingGraphics_[i].group].first]++] = i;

    // The order of these calls fixes each graphic's index in drawn_, and with it which one counts
    // as being in front.
    for (size_t idx : ordered_) EmitGraphic(pendingGraphics_[idx]);
}

void UISystem::EmitGraphic(const PendingGraphic& p) {
    Graphic* g = p.graphic;
    const SortGroup& group = sortGroups_[p.group];
    const glm::mat4& m = p.matrix;
    const auto toScreen = [&](glm::vec2 local) {
        // Only x and y of m * (x, y, 0, 1) are needed, so the rest of the product is left out.
        if (!p.camera)  // overlay: world units are screen pixels
            return glm::vec2(m[0][0] * local.x + m[1][0] * local.y + m[3][0],
                             m[0][1] * local.x + m[1][1] * local.y + m[3][1]);
        const glm::vec3 w = glm::vec3(m * glm::vec4(local, 0.0f, 1.0f));
        return RectTransformUtility::WorldToScreenPoint(p.camera, w);
    };
    const std::vector<UIQuad>& mesh = g->MeshFor(p.rect);
    // Cull against the clip by the mesh's bounds before touching its quads.
    if (p.clipped) {
        // A graphic that draws nothing (an empty text used as a hit area) is culled by its rect.
        const Rect& b = mesh.empty() ? p.rect : g->meshBounds_;
        glm::vec2 lo(1e30f), hi(-1e30f);
        const glm::vec2 pts[4] = {b.min(), {b.xMin(), b.yMax()}, b.max(), {b.xMax(), b.yMin()}};
        for (const glm::vec2& pt : pts) {
            const glm::vec2 s = toScreen(pt);
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        if (!Overlaps(Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, p.clip)) return;
    }
    // From here on the graphic counts as drawn, even if it has no quads or its mask hides it, so a
    // raycast can still hit it. One that was culled above keeps a depth_ of -1 and is not in the
    // list.
    const int depth = static_cast<int>(drawn_.size());
    g->depth_ = depth;
    drawn_.push_back({g, group.canvas, group.root, group.layerValue, group.order});
    if (p.alpha < 0.0f) return;  // a mask that does not show its graphic
    const Material* material = &g->materialForRendering();
    const Texture* texture = g->mainTexture();
    // Glyphs are laid out at their font size in the graphic's units and drawn from a raster at
    // the size they are shown (the canvas's and every parent's scale): asked once per graphic
    // and per face, as texts rarely mix faces.
    float shownScale = -1.0f;
    const FontSize* layoutFace = nullptr;
    const FontSize* rasterFace = nullptr;
    std::array<glm::vec2, 4> shown;
    for (const UIQuad& q : mesh) {
        const std::array<glm::vec2, 4>* local = &q.pos;
        const FontSize* glyphFace = q.glyphFont;
        if (glyphFace) {
            // Measures how long one local unit upwards is on screen; a negative value means not
            // measured yet. An overlay canvas at scale 2 with an object scaled by 1.5 gives 3.
            if (shownScale < 0.0f) {
                const glm::vec2 c = p.rect.center();
                shownScale = glm::length(toScreen(c + glm::vec2(0.0f, 1.0f)) - toScreen(c));
            }
            if (glyphFace != layoutFace) {
                layoutFace = glyphFace;
                const int size = RasterPixelSize(glyphFace->pixelSize(), shownScale);
                rasterFace = size == glyphFace->pixelSize()
                                 ? glyphFace
                                 : &glyphFace->font().AtSize(size, glyphFace->style());
            }
            if (rasterFace != glyphFace) {
                // Corners 0 and 2 of the quad are opposite ones and span the glyph's box. The new
                // corners are written in the order lower left, upper left, upper right, lower
                // right.
                const GlyphBox b = ShownGlyphBox(*glyphFace, *rasterFace, q.glyph,
                                                 {q.pos[0].x, q.pos[0].y, q.pos[2].x, q.pos[2].y});
                shown = {glm::vec2(b.x0, b.y0), glm::vec2(b.x0, b.y1), glm::vec2(b.x1, b.y1),
                         glm::vec2(b.x1, b.y0)};
                local = &shown;
                glyphFace = rasterFace;
            }
        }
        DrawQuad& d = drawList_.Add();
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < 4; ++i) {
            d.corners[i] = toScreen((*local)[i]);
            lo = glm::min(lo, d.corners[i]);
            hi = glm::max(hi, d.corners[i]);
        }
        d.rect = Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        // A second cull, now for the single quad: a long text that is partly inside the clip keeps
        // only the glyphs that touch it. The quad was added first so that its corners could be
        // written in place.
        if (p.clipped && !Overlaps(d.rect, p.clip)) {
            drawList_.RemoveLast();
            continue;
        }
        d.uv = q.uv;
        // The inherited alpha scales only the colour's alpha: 0.8 under a group alpha of 0.5 is
        // drawn with 0.4.
        d.color = Color(q.color.r, q.color.g, q.color.b, q.color.a * p.alpha);
        d.clip = p.clip;
        d.clipped = p.clipped;
        // A glyph quad is drawn from its font face and glyph, so it carries no texture.
        d.texture = q.glyphFont ? nullptr : texture;
        d.material = material;
        d.glyphFont = glyphFace;
        d.glyph = q.glyph;
        d.sortingLayerValue = group.layerValue;
        d.sortingOrder = group.order;
        // Since BuildDrawList ranked the groups, first holds the rank and no longer a start index.
        d.canvasRank = static_cast<int>(group.first);
        d.source = g;
    }
}

int UISystem::RendererSlot(const Canvas& canvas, int layerValue, int order) const {
    const Canvas* sorting = canvas.sortingCanvas();
    // Answers from the groups of the last draw rebuild, so a canvas that was not walked then has
    // no group and gives -1.
    const SortGroup* own = nullptr;
    for (const SortGroup& g : sortGroups_)
        if (g.canvas == sorting) {
            own = &g;
            break;
        }
    if (!own) return -1;
    // The renderer sorts as its canvas's group would with its own layer and order: it follows
    // every group not drawn after it (its own canvas's included).
    SortGroup probe = *own;
    probe.layerValue = layerValue;
    probe.order = order;
    // With three groups of which only the last draws after the probe, the result is 2: the
    // renderer belongs after ranks 0 and 1 and before rank 2.
    int rank = 0;
    for (const SortGroup& g : sortGroups_)
        if (!probe.DrawsBefore(g)) ++rank;
    return rank;
}

// ---- raycast query ---------------------------------------------------------------------------

void UISystem::Raycast(const Canvas* onlyRoot, glm::vec2 screenPoint,
                       std::vector<GraphicHit>& out) const {
    // A nested canvas may be passed in; the query then covers the whole tree of its root. Null
    // leaves every root in.
    const Canvas* root = onlyRoot ? onlyRoot->rootCanvas() : nullptr;
    // Runs backwards because a bigger index is further in front, so the hits come out front first
    // without sorting.
    for (size_t i = drawn_.size(); i-- > 0;) {
        const DrawnGraphic& d = drawn_[i];
        Graphic* g = d.graphic;
        if (!g || (root && d.rootCanvas != root)) continue;
        // These flags are read now and not taken from the last rebuild, so a graphic disabled
        // since then is no longer hit.
        if (!g->raycastTarget() || !g->isActiveAndEnabled()) continue;
        const Camera* cam = d.rootCanvas->eventCamera();
        if (d.rootCanvas->renderMode() == RenderMode::ScreenSpaceOverlay) cam = nullptr;
        if (!g->Raycast(screenPoint, cam)) continue;
        if (!CanvasGroup::AllowsRaycasts(g->transform())) continue;
        bool masked = false;
        // Masks act on what is below their object (as in drawing), not on their own graphic.
        for (const Transform* t = g->transform()->parent(); t && !masked; t = t->parent())
            for (const auto& c : t->gameObject()->components())
                if (auto* m = UICast<MaskBase>(c.get());
                    m && m->isActiveAndEnabled() && !m->IsRaycastLocationValid(screenPoint, cam)) {
                    // One mask that rejects the point is enough: the break leaves the components
                    // of this object and the loop condition ends the climb.
                    masked = true;
                    break;
                }
        if (masked) continue;
        GraphicHit hit;
        hit.graphic = g;
        hit.sortingCanvas = d.sortingCanvas;
        hit.rootCanvas = d.rootCanvas;
        hit.sortingLayerValue = d.sortingLayerValue;
        hit.sortingOrder = d.sortingOrder;
        hit.depth = static_cast<int>(i);
        glm::vec3 world{screenPoint, 0.0f};
        if (RectTransformUtility::ScreenPointToWorldPointInRectangle(*g->rectTransform(),
                                                                     screenPoint, cam, world))
            hit.worldPosition = world;
        // Measured along the camera's forward axis, not in a straight line: a hit 10 ahead and 3
        // to the side has distance 10.
        if (cam)
            hit.distance =
                glm::dot(world - cam->transform()->position(), cam->transform()->forward());
        out.push_back(hit);
    }
}

void RaycastGraphics(const Canvas& canvas, glm::vec2 screenPoint, std::vector<GraphicHit>& out) {
    // Without a system nothing has been drawn, so out is left as it was; earlier contents are kept
    // in either case, as hits are only appended.
    if (UISystem* s = UISystem::TryCurrent()) s->Raycast(&canvas, screenPoint, out);
}

void RaycastAllGraphics(glm::vec2 screenPoint, std::vector<GraphicHit>& out) {
    if (UISystem* s = UISystem::TryCurrent()) s->Raycast(nullptr, screenPoint, out);
}

}  // namespace Platform
