/*
 * Copies templates under a parent, puts whole hierarchies on a named layer, clears children,
 * converts screen points and picks the side on which a menu fits. Both public add methods go
 * through one helper and differ only in whether the scale is reset. CheckMenuEdge expects a point
 * measured from the canvas centre with y upwards.
 */
#include "shell/ui/widgets/UITool.h"

#include "containers/GLog.h"
#include "platform/core/LayerMask.h"
#include "platform/ui/RectTransformUtility.h"

namespace Framework::UI {

namespace {
Platform::GameObject* Add(Platform::GameObject* parent, const Platform::GameObject* prefab,
                          std::string_view layer, bool unitScale) {
    if (!parent || !prefab) return nullptr;
    Platform::GameObject* go = Platform::Instantiate(prefab, parent->transform(), false);
    go->SetName(prefab->name());
    if (unitScale) go->transform()->SetLocalScale(glm::vec3(1.0f));
    UITool::SetLayer(go, layer);
    return go;
}
}  // namespace

Platform::GameObject* UITool::AddChild(Platform::GameObject* rParent,
                                       const Platform::GameObject* rPrefabGo,
                                       std::string_view rLayerName) {
    return Add(rParent, rPrefabGo, rLayerName, true);
}

Platform::GameObject* UITool::AddChildNoScale(Platform::GameObject* rParent,
                                              const Platform::GameObject* rPrefabGo,
                                              std::string_view rLayerName) {
    return Add(rParent, rPrefabGo, rLayerName, false);
}

void UITool::SetLayer(Platform::GameObject* go, std::string_view rLayerName) {
    if (go) SetLayer(go->transform(), rLayerName);
}

void UITool::SetLayer(Platform::Transform* t, std::string_view rLayerName) {
    if (!t) return;
    const int layer = Platform::LayerMask::NameToLayer(rLayerName);
    // An unknown name stops at the topmost object, so it logs one error and no descendant is
    // visited.
    if (layer < 0) {
        Qk::GLog::LogErrorFormat("UITool: no layer named {0}", std::string(rLayerName));
        return;
    }
    t->gameObject()->SetLayer(layer);
    for (Platform::Transform* child : t->children()) SetLayer(child, rLayerName);
}

void UITool::DeleteChildren(Platform::Transform* rTrans, bool bNeedFilterDeactive) {
    if (!rTrans) return;
    // Destroying a child removes it from the list at once and shifts those after it; going
    // backwards keeps the remaining indices valid.
    for (int i = rTrans->childCount() - 1; i >= 0; --i) {
        Platform::GameObject* go = rTrans->GetChild(i)->gameObject();
        // The object's own flag counts here, so an inactive parent does not protect its active
        // children.
        if (bNeedFilterDeactive && !go->activeSelf()) continue;
        Platform::DestroyImmediate(go);
    }
}

glm::vec2 UITool::ScreenPointToLocalPointInRectangle(const Platform::RectTransform* rRect,
                                                     glm::vec2 rScreenPoint,
                                                     const Platform::Camera* rCam) {
    glm::vec2 local(0.0f);
    if (!rRect || !Platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                      *rRect, rScreenPoint, rCam, local))
        return glm::vec2(0.0f);
    return local;
}

int CheckMenuEdge(glm::vec2 p, glm::vec2 size, glm::vec2 half) {
    const float x = p.x, y = p.y, w = size.x, h = size.y, W = half.x, H = half.y;
    // Touching the edge still counts as fitting. For (500, 0), size 100 by 100 and half size 540
    // by 960, 600 exceeds 540, so right fails; 400 and -100 are within bounds, giving 3.
    if (x + w <= W && y - h >= -H) return 2;
    if (x - w >= -W) {
        if (y - h >= -H) return 3;
        if (y + h <= H) return 0;
    }
    // Left-up was tried earlier, so right-up wins only when the left has no room, as at (-500,
    // -900) with the same sizes.
    if (x + w <= W && y + h <= H) return 1;
    return 4;
}

}  // namespace Framework::UI
