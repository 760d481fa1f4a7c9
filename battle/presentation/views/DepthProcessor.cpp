/*
 * Whole views are reordered, moved between layers and greyed through lists of parts that are
 * gathered once and replayed later. DepthProcessor keeps the orders it found, so a start order can
 * be set again and again without adding up. CanvasNodeManager builds on that through UIPanel: it
 * walks its children and starts each panel one above the highest order of the panel before.
 * DimmedProcessor records colours at the moment of greying and writes them back on Revert. Parts
 * are held as refs and tested before use, because a part can go away between two calls.
 */
#include "battle/presentation/views/DepthProcessor.h"

#include <climits>

#include "battle/presentation/views/SpriteNumber.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/graphics/Image.h"
#include "shell/ui/pools/PoolResProcessor.h"

namespace Battle::Presentation {

using Platform::Canvas;
using Platform::Color;
using Platform::GameObject;
using Platform::SortingGroup;

// ---- DepthProcessor --------------------------------------------------------------------------

DepthProcessor::DepthProcessor(GameObject* object) {
    // The limits start at opposite extremes, so the first part found sets both.
    maxOrder = INT_MIN;
    minOrder = INT_MAX;
    if (object) {
        for (Canvas* c : object->GetComponentsInChildren<Canvas>(true)) {
            canvases_.emplace_back(c);
            canvasOrders_.push_back(c->sortingOrder());
            maxOrder = std::max(maxOrder, c->sortingOrder());
            minOrder = std::min(minOrder, c->sortingOrder());
            sourceRenderLayer_ = c->sortingLayerID();
        }
        for (SortingGroup* g : object->GetComponentsInChildren<SortingGroup>(true)) {
            groups_.emplace_back(g);
            groupOrders_.push_back(g->sortingOrder());
            maxOrder = std::max(maxOrder, g->sortingOrder());
            minOrder = std::min(minOrder, g->sortingOrder());
        }
    }
    // x holds the lowest and y the highest order found. Canvases at 0 and 5 with a group at 3 give
    // (0, 5).
    sourceMinMax_ = {minOrder, maxOrder};
}

// With isUseInit the value is added to the recorded orders, otherwise to the current ones. For
// recorded orders 0, 3 and 5, a start order of 10 gives 10, 13 and 15, and a following start order
// of 20 gives 20, 23 and 25, not 30 and up. Each order list runs parallel to its ref list, so an
// index stays right even when a ref has become empty.
void DepthProcessor::AddSortValue(int value, bool isUseInit) {
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (Canvas* c = canvases_[i].get())
            c->SetSortingOrder(value + (isUseInit ? canvasOrders_[i] : c->sortingOrder()));
    for (size_t i = 0; i < groups_.size(); ++i)
        if (SortingGroup* g = groups_[i].get())
            g->SetSortingOrder(value + (isUseInit ? groupOrders_[i] : g->sortingOrder()));
    if (isUseInit) {
        maxOrder = sourceMinMax_.y + value;
        minOrder = sourceMinMax_.x + value;
    } else {
        maxOrder += value;
        minOrder += value;
    }
}

// Groups are moved along with the canvases. With -1 they too get the canvas layer, whatever layer
// they had themselves.
void DepthProcessor::SetRenderLayer(int layer) {
    if (layer == -1) layer = sourceRenderLayer_;
    for (auto& c : canvases_)
        if (c) c->SetSortingLayerID(layer);
    for (auto& g : groups_)
        if (g) g->SetSortingLayerID(layer);
}

// ---- DimmedProcessor -------------------------------------------------------------------------

namespace {
// The parts of `root`'s subtree on objects that are active below it (the root's own state and
// its parents' do not count: a view is built while its tree is still waking up).
template <typename T>
std::vector<T*> ActiveParts(GameObject* root) {
    std::vector<T*> out;
    for (T* c : root->GetComponentsInChildren<T>(true)) {
        bool active = true;
        // The walk goes from the part up to the root and stops before it. A part on the root
        // itself never enters the loop and therefore counts as active.
        for (Platform::Transform* t = c->transform(); t && t != root->transform(); t = t->parent())
            active = active && t->gameObject()->activeSelf();
        if (active) out.push_back(c);
    }
    return out;
}
}  // namespace

DimmedProcessor::DimmedProcessor(GameObject* object) {
    if (!object) return;
    for (auto* r : ActiveParts<Platform::SpriteRenderer>(object)) {
        // The digits of a number dim as one number.
        Platform::Transform* parent = r->transform()->parent();
        // Without this skip a digit would be greyed twice, by its own colour and again through the
        // scale of its number.
        if (parent && parent->gameObject()->GetComponent<SpriteNumber>()) continue;
        Node n;
        n.spRender = r;
        n.sourceColor = r->color();
        nodes_.push_back(n);
    }
    for (auto* s : ActiveParts<SpriteNumber>(object)) {
        Node n;
        n.spNumber = s;
        n.sourceColor = Color(1, s->colorScale(), s->colorScale(), 1);
        nodes_.push_back(n);
    }
    for (auto* i : ActiveParts<Platform::Image>(object)) {
        Node n;
        n.image = i;
        n.sourceColor = i->color();
        nodes_.push_back(n);
    }
    for (auto* p : ActiveParts<SpritePlane>(object)) {
        Node n;
        n.spPlane = p;
        n.sourceColor = p->color;
        nodes_.push_back(n);
    }
}

void DimmedProcessor::Apply() {
    // A second pass would record grey as the source colour, and Revert would then leave the view
    // grey.
    if (isGray_) return;
    isGray_ = true;
    SetValue(false, kGrey);
}

void DimmedProcessor::Revert() {
    // Without a preceding Apply the stored colours may be older than the ones on screen, so
    // writing them back would undo later changes.
    if (!isGray_) return;
    isGray_ = false;
    SetValue(true, kGrey);
}

// Greying reads each part's colour just before painting over it, so a colour changed since
// construction survives: an image at (1, 0.8, 0.8, 1) goes to 0.5 grey and returns to exactly
// that. A colour set while the view is grey is overwritten by Revert. When isUsedSrc is true, clr
// is ignored.
void DimmedProcessor::SetValue(bool isUsedSrc, const Color& clr) {
    for (Node& n : nodes_) {
        Color c = clr;
        if (isUsedSrc) {
            c = n.sourceColor;
        } else if (n.image) {
            n.sourceColor = n.image->color();
        } else if (n.spPlane) {
            n.sourceColor = n.spPlane->color;
        } else if (n.spRender) {
            n.sourceColor = n.spRender->color();
        } else {
            n.sourceColor = Color(1, 0, 0, 1);  // a number comes back at colour scale 1
        }
        // Each node carries one kind of part. A node whose ref is empty matches no branch and is
        // passed over.
        if (n.image) {
            n.image->SetColor(c);
        } else if (n.spPlane) {
            n.spPlane->color = c;
            n.spPlane->Refresh();
        } else if (n.spRender) {
            n.spRender->SetColor(c);
        } else if (n.spNumber) {
            // A number has a scale and no colour, so only the red channel is used: 0.5 from kGrey,
            // 1 on the way back.
            n.spNumber->SetColorScale(c.r);
        }
    }
}

// ---- EntityUserData --------------------------------------------------------------------------

void EntityUserData::FreeSelf() {
    if (attachPool) attachPool->Free(gameObject());
}

// ---- UIPanel and CanvasNodeManager -----------------------------------------------------------

void UIPanel::SetUp() {
    // Awake, both setters and depthProcessor() all come through here, so a panel can be arranged
    // before it wakes. Building the processor a second time would record already shifted orders as
    // the originals.
    if (depthProcessor_) return;
    rootCanvas_ = GetComponent<Canvas>();
    depthProcessor_ = std::make_unique<DepthProcessor>(gameObject());
}

void UIPanel::SetSortingLayer(int layer) {
    SetUp();
    // The layer is applied once per panel. A later change of the manager's sortLayer does not move
    // panels that already have theirs.
    if (!isNeedSetLayer_) return;
    depthProcessor_->SetRenderLayer(layer);
    isNeedSetLayer_ = false;
}

void UIPanel::SetStartOrder(int order) {
    SetUp();
    // Only the panel's own canvas is switched to override sorting; canvases nested in it keep
    // their setting.
    if (Canvas* c = rootCanvas_.get(); c && !c->overrideSorting()) c->SetOverrideSorting(true);
    depthProcessor_->SetStartOrder(order);
}

// The children present at start are only counted. They are arranged when the count changes or when
// Arrange is called directly.
void CanvasNodeManager::Start() {
    lastVersion_ = transform()->childCount();
}

void CanvasNodeManager::LateUpdate() {
    if (transform()->childCount() == lastVersion_) return;
    lastVersion_ = transform()->childCount();
    Arrange();
}

void CanvasNodeManager::Arrange() {
    // A panel with recorded orders 0 to 3 takes 0 to 3, the next one with 0 to 1 takes 4 to 5, and
    // a third starts at 6. Children without a UIPanel use up no orders.
    int n = 0;
    for (Platform::Transform* child : transform()->children()) {
        auto* panel = child->gameObject()->GetComponent<UIPanel>();
        if (!panel) continue;
        panel->SetStartOrder(n);
        // maxOrder already includes the start order set just above, so it must be read after that
        // call.
        n = panel->depthProcessor()->maxOrder + 1;
        panel->SetSortingLayer(sortLayer);
    }
}

// ---- AutoCheckLayer --------------------------------------------------------------------------

void AutoCheckLayer::Awake() {
    // The layer is taken before any LateUpdate can replace it with the parent's.
    sourceLayer_ = gameObject()->layer();
}

// Enabling returns to the layer from Awake; the next LateUpdate then takes over the parent's layer
// if it differs.
void AutoCheckLayer::OnEnable() {
    if (gameObject()->layer() != sourceLayer_)
        Platform::SceneObjectExtension::SetChildLayer(gameObject(), sourceLayer_);
}

void AutoCheckLayer::LateUpdate() {
    Platform::Transform* parent = transform()->parent();
    if (parent && parent->gameObject()->layer() != gameObject()->layer())
        Platform::SceneObjectExtension::SetLayer(gameObject(), parent->gameObject()->layer());
}

}  // namespace Battle::Presentation
