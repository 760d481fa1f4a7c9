#pragma once
// The user-interface rebuild of one engine. Installed on first use as a Render-phase hook of the
// current engine, it runs once per frame, after LateUpdate:
//   1. canvas scalers set their root canvas's scale factor; root canvases take the screen's size;
//   2. layout: layout groups and fitters whose children or own size changed mark themselves;
//      every marked layout root is rebuilt once (horizontal then vertical);
//   3. drawing: when any root canvas's tree changed (transforms, activation, graphics marked
//      dirty, the screen) the draw list is made again: canvases in drawing order, graphics in tree
//      order within each, quads clipped by masks and faded by canvas groups; graphic meshes are
//      reused unless dirty or resized.
// A frame where nothing changed does steps 1 to 3 as checks only and allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Rect.h"
#include "platform/core/Ref.h"
#include "platform/render/DrawList.h"
#include "platform/ui/GraphicRaycast.h"

namespace Platform {

class Canvas;
class CanvasScaler;
class Graphic;
class LayoutGroup;
class ContentSizeFitter;
class ILayoutElement;
class ILayoutController;
class RectTransform;
class Transform;
class Engine;
class Camera;

class UISystem {
  public:
    // The system of the current engine, made and hooked into its frame on first use.
    static UISystem& Current();
    // The current engine's system, or null when none was made (or no engine is running).
    static UISystem* TryCurrent();

    // What the render phase does; tests and immediate callers may call it between frames.
    void Rebuild();
    // The last rebuilt draw list.
    const DrawList& drawList() const { return drawList_; }

    // Marks the draw list for rebuilding (graphics call it from their setters).
    void SetDrawDirty() { drawDirty_ = true; }
    void MarkLayoutForRebuild(RectTransform* rect);
    void ForceRebuildLayoutImmediate(RectTransform* root);

    // Counters for tests and benchmarks.
    std::uint64_t layoutRebuilds() const { return layoutRebuilds_; }
    std::uint64_t drawRebuilds() const { return drawRebuilds_; }

    // Where a scene view under `canvas`, sorting at (layerValue, order), draws among the last
    // draw's canvases: the number of canvas ranks drawn before it (DrawQuad::canvasRank), the
    // canvases of its own sort group and those walked before it at the same layer and order
    // included; -1 when the canvas was not in the last draw.
    [[nodiscard]] int RendererSlot(const Canvas& canvas, int layerValue, int order) const;

    // Query over the last draw (see GraphicRaycast.h).
    void Raycast(const Canvas* onlyRoot, glm::vec2 screenPoint, std::vector<GraphicHit>& out) const;

    // Registration (components do it in OnEnable / OnDisable).
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    void AddLayoutGroup(LayoutGroup* g);
    void RemoveLayoutGroup(LayoutGroup* g);
    void AddFitter(ContentSizeFitter* f);
    void RemoveFitter(ContentSizeFitter* f);
    // A graphic leaving: its draw record is dropped so the query never sees it again.
    void ForgetGraphic(Graphic* g);

    UISystem();
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

  private:
    struct DrawnGraphic {
        Graphic* graphic;
        Canvas* sortingCanvas;
        Canvas* rootCanvas;
        int sortingLayerValue;
        int sortingOrder;
    };
    struct SortGroup {
        Canvas* canvas;
        Canvas* root;
        int overlay;
        float cameraDepth;
        int layerValue;
        int order;
        int sequence;
        size_t first;  // the group's rank in drawing order, once sorted
        size_t count;  // its graphics
        // Drawing order: overlay last, then camera depth, sorting layer, order, tree sequence.
        [[nodiscard]] bool DrawsBefore(const SortGroup& o) const {
            if (overlay != o.overlay) return overlay < o.overlay;
            if (cameraDepth != o.cameraDepth) return cameraDepth < o.cameraDepth;
            if (layerValue != o.layerValue) return layerValue < o.layerValue;
            if (order != o.order) return order < o.order;
            return sequence < o.sequence;
        }
    };
    struct PendingGraphic {
        Graphic* graphic;
        glm::mat4 matrix;  // local to world (overlay canvases: to screen pixels)
        const Camera* camera;
        Rect clip;
        bool clipped;
        float alpha;  // below 0: not drawn (a mask hiding its graphic)
        size_t group;
        Rect rect;  // the graphic's rect, local
    };
    struct WalkState;
    struct LayoutNode {
        RectTransform* rect;
        bool calcReach;  // its sizes are computed (reached through groups)
        bool setReach;   // its controllers run (reached through controllers)
        bool hasElement;
        bool hasController;
        bool hasGroup;
        size_t firstPart;
        size_t partCount;
    };
    struct LayoutPart {
        ILayoutElement* element;
        ILayoutController* controller;
        bool self;
        LayoutGroup* group;
    };

    void ApplyCanvasSizes();
    void PollLayoutControllers();
    void RunLayout();
    void LayoutSubtree(RectTransform* root);
    void CollectLayoutNodes(RectTransform* rect, bool calcReach, bool setReach);
    void LayoutAxis(int axis);
    bool DrawNeeded();
    void BuildDrawList();
    void Walk(Transform* t, const glm::mat4& parentMatrix, const Rect& parentRect, WalkState& state,
              size_t group);
    void EmitGraphic(const PendingGraphic& p);

    DrawList drawList_;
    std::vector<Canvas*> canvases_;
    std::vector<LayoutGroup*> groups_;
    std::vector<ContentSizeFitter*> fitters_;
    std::vector<Ref<RectTransform>> dirtyLayouts_;
    std::vector<RectTransform*> layoutRoots_;  // scratch
    std::vector<LayoutNode> layoutNodes_;      // scratch of one layout
    std::vector<LayoutPart> layoutParts_;
    std::vector<DrawnGraphic> drawn_;    // by depth
    std::vector<SortGroup> sortGroups_;  // scratch
    std::vector<PendingGraphic> pendingGraphics_;
    std::vector<size_t> groupOrder_;
    std::vector<size_t> slots_;
    std::vector<size_t> ordered_;
    struct CanvasSeen {
        Canvas* canvas;
        std::uint64_t local;
        std::uint64_t descendants;
        glm::mat4 cameraView;  // projection times view of the camera it is drawn through
        Rect cameraPixels;
    };
    std::vector<CanvasSeen> seen_;
    unsigned seenScreen_ = ~0u;
    bool drawDirty_ = true;
    bool inLayout_ = false;
    std::uint64_t layoutRebuilds_ = 0;
    std::uint64_t drawRebuilds_ = 0;
};

}  // namespace Platform
