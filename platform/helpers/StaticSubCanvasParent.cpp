/*
 * Fits sub-canvases to this object's rect and clears them whenever a scene unloads, through a
 * listener held from Start until OnDestroy.
 */
#include "platform/helpers/StaticSubCanvasParent.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/log/Log.h"

namespace Platform {

void StaticSubCanvasParent::ApplyCanvasChild(RectTransform* subCanvas) {
    RectTransform* own = gameObject()->rectTransform();
    if (!own) {
        Debug::LogError("StaticSubCanvasParent on \"" + name() +
                        "\" has no rect transform to hold sub-canvases");
        return;
    }
    SceneObjectExtension::SetSubCanvasToParent(subCanvas, own);
}

void StaticSubCanvasParent::Start() {
    // A token of 0 means not subscribed, so a repeated start adds no second listener.
    if (token_ != 0) return;
    token_ = SceneManager::Instance().sceneUnloaded.Add(
        [this](Scene& scene) { OnSceneUnloaded(scene); });
}

void StaticSubCanvasParent::OnDestroy() {
    if (token_ == 0) return;
    // The listener captures this, so it must go before the component does; with no current engine
    // there is nothing to remove it from.
    if (Engine* engine = Engine::TryCurrent()) engine->sceneManager().sceneUnloaded.Remove(token_);
    token_ = 0;
}

void StaticSubCanvasParent::OnSceneUnloaded(Scene&) {
    // A copy keeps the loop independent of changes to the child list.
    std::vector<Transform*> children = transform()->children();
    for (Transform* child : children) Destroy(child->gameObject());
}

}  // namespace Platform
