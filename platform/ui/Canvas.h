#pragma once
// Canvases: the roots of drawn user interface. A canvas on an object with a RectTransform draws
// the graphics below it. Root canvases (no enabled canvas above) are sized by the rebuild:
//  - ScreenSpaceOverlay: the rect is the screen divided by scaleFactor, scaled by scaleFactor and
//    centred on the screen, so world units are screen pixels; drawn after every camera.
//  - ScreenSpaceCamera: the same rect, placed planeDistance in front of worldCamera and scaled to
//    fill its view; without a camera it behaves as an overlay.
//  - WorldSpace: placed and sized by its own transform, seen through worldCamera (or the main
//    camera).
// Drawing order: canvases sort by (overlay after camera ones, camera depth, sorting layer value,
// sorting order, tree order). A nested canvas draws inside its parent's order unless it has
// overrideSorting, in which case it sorts by its own layer and order.
#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace Platform {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
  public:
    Canvas() = default;
    Canvas(const Canvas& other) = default;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d);
    // Set by the canvas scaler on root canvases; values at or below 0 are refused.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }
    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value);

    // No enabled canvas above it.
    bool isRootCanvas() const;
    // The top-most enabled canvas of its tree (itself when root).
    Canvas* rootCanvas() const;
    // The canvas whose order this one draws in: itself when root or override-sorted, else its
    // parent canvas's sorting canvas.
    const Canvas* sortingCanvas() const;
    // Layer and order it actually sorts by (a nested canvas without override takes its parent's).
    int effectiveSortingLayerID() const;
    int effectiveSortingOrder() const;
    // The camera events and drawing go through: null for an overlay (or a camera canvas without
    // camera), else worldCamera, or Camera::main() for a world canvas without one.
    Camera* eventCamera() const;
    // Position of the canvas among the frame's sorted canvases (-1 before it was drawn).
    int renderOrder() const { return renderOrder_; }
    // Screen pixels covered by a root canvas (the screen, or its camera's pixel rect).
    Rect pixelRect() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class UISystem;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    int renderOrder_ = -1;
};

}  // namespace Platform
