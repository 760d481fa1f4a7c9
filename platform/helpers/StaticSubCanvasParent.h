#pragma once
// Parent of user-interface sub-canvases that live until the next scene unload: ApplyCanvasChild
// adopts a sub-canvas and makes it fill this object's rect; every scene unload (whichever scene)
// destroys all children of this object at the end of that frame. Sits on the persistent root.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {

class RectTransform;
class Scene;

class StaticSubCanvasParent : public Component {
  public:
    StaticSubCanvasParent() = default;
    // A copy subscribes on its own start.
    StaticSubCanvasParent(const StaticSubCanvasParent& other) : Component(other) {}

    void ApplyCanvasChild(RectTransform* subCanvas);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnSceneUnloaded(Scene& scene);
    ListenerToken token_ = 0;
};

}  // namespace Platform
