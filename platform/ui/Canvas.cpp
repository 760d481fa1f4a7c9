/*
 * Holds the settings of a canvas and works out which canvas above it decides its order and camera.
 * The root and sorting queries climb the transform tree through ParentCanvas and cache nothing, so
 * reparenting or disabling a canvas shows in the next call. The setters here mark drawing dirty,
 * and enabling or disabling adds the canvas to the UI system or removes it.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/UICast.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/UISystem.h"

namespace Platform {

namespace {
void DrawDirty() {
    // Without a current UI system there is nothing to redraw, so setters also work before one
    // exists.
    if (UISystem* s = UISystem::TryCurrent()) s->SetDrawDirty();
}
// The nearest enabled canvas strictly above `c`'s object.
Canvas* ParentCanvas(const Canvas* c) {
    // Starts at the parent, so a canvas never finds itself. A disabled canvas is passed over and
    // the search goes on above it.
    for (Transform* t = c->transform()->parent(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* pc = UICast<Canvas>(comp.get()); pc && pc->isActiveAndEnabled()) return pc;
    return nullptr;
}
}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    DrawDirty();
}
void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = Ref<Camera>(camera);
    DrawDirty();
}
void Canvas::SetPlaneDistance(float d) {
    planeDistance_ = d;
    DrawDirty();
}
void Canvas::SetScaleFactor(float f) {
    // Written as a negated test so that NaN is refused too; f <= 0 would let it through.
    if (!(f > 0.0f)) {
        Debug::LogError("canvas \"" + name() + "\": scale factor " + std::to_string(f) +
                        " refused");
        return;
    }
    // Setting the same factor again does not cause a redraw, which matters when the scaler applies
    // its result repeatedly.
    if (f == scaleFactor_) return;
    scaleFactor_ = f;
    DrawDirty();
}
void Canvas::SetSortingLayerID(int id) {
    sortingLayerID_ = id;
    DrawDirty();
}
void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    DrawDirty();
}
void Canvas::SetOverrideSorting(bool value) {
    overrideSorting_ = value;
    DrawDirty();
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas(this) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(c)) c = p;
    return const_cast<Canvas*>(c);
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Climbs to the first canvas with overrideSorting, or else to the root. A plain canvas under
    // an overriding one of order 5 sorts by 5, whatever the root's order is.
    while (!c->overrideSorting_) {
        Canvas* p = ParentCanvas(c);
        if (!p) break;
        c = p;
    }
    return c;
}

int Canvas::effectiveSortingLayerID() const {
    return sortingCanvas()->sortingLayerID_;
}
int Canvas::effectiveSortingOrder() const {
    return sortingCanvas()->sortingOrder_;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    // The root's mode decides, so a nested canvas's own mode and camera have no say.
    switch (root->renderMode_) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera_.get();
        case RenderMode::WorldSpace:
            return root->worldCamera_ ? root->worldCamera_.get() : Camera::main();
    }
    return nullptr;
}

Rect Canvas::pixelRect() const {
    // An overlay, or a canvas that finds no camera, covers the whole screen.
    if (renderMode_ != RenderMode::ScreenSpaceOverlay)
        if (Camera* cam = eventCamera()) return cam->pixelRect();
    return Rect{0.0f, 0.0f, static_cast<float>(Screen::width()),
                static_cast<float>(Screen::height())};
}

void Canvas::OnEnable() {
    if (!gameObject()->rectTransform())
        Debug::LogWarning("canvas \"" + name() + "\" is on an object without a rect transform");
    UISystem::Current().AddCanvas(this);
}

void Canvas::OnDisable() {
    // Unlike OnEnable, which needs a UI system, this has to cope with one that no longer exists.
    if (UISystem* s = UISystem::TryCurrent()) s->RemoveCanvas(this);
    renderOrder_ = -1;
}

void Canvas::OnDestroy() {
    if (UISystem* s = UISystem::TryCurrent()) s->RemoveCanvas(this);
}

}  // namespace Platform
