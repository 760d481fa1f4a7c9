#pragma once
// Tests only: a window of the interface, as the window layers hold them: a rect under `root`
// of `size` at `at` from its centre, with its own canvas sorting at `order` and a plain image of
// `colour`.
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/render/Color.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/graphics/Image.h"

namespace Platform::testing {

inline GameObject* AddPanelWindow(GameObject* root, const char* name, int order, glm::vec2 size,
                                  glm::vec2 at, const Color& colour = Colors::white) {
    GameObject* go = GameObject::CreateUI(name);
    go->transform()->SetParent(root->transform(), false);
    go->rectTransform()->SetSizeDelta(size);
    go->rectTransform()->SetAnchoredPosition(at);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    go->AddComponent<Image>()->SetColor(colour);
    return go;
}

}  // namespace Platform::testing
