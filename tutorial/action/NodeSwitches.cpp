#include "tutorial/action/NodeSwitches.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "battle/presentation/views/SmallComponents.h"
#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "shell/ui/windows/UIRoot.h"

namespace Tutorial {
namespace {

using Platform::SceneObjectExtension;

int NamedLayerOr(const char* name, int fallback) {
    const int layer = Platform::LayerMask::NameToLayer(name);
    return layer >= 0 ? layer : fallback;
}

template <typename F>
void ForEachNamedNode(Platform::Transform* root, const std::vector<std::string>& names, F apply) {
    for (const std::string& name : names) {
        Platform::Transform* node = SceneObjectExtension::FindChildDeep(root, name);
        if (!node) {
            Qk::GLog::LogError("找不到目标节点 " + name);
            continue;
        }
        apply(node->gameObject());
    }
}

}  // namespace

void SetTransformNodeActive(Platform::Transform* root, const std::vector<std::string>& names,
                            int flag) {
    ForEachNamedNode(root, names, [flag](Platform::GameObject* go) { go->SetActive(flag == 1); });
}

namespace {

// The layers that objects had before the guide put them on its scene layer, given back when it
// takes them off again: a switch back to layer 0 alone would wipe layers the game relies on (the
// zones' drop colliders sit on their own layer, and a card dragged onto a zone would never land).
// Objects the guide did not lift go to layer 0. Destroyed objects drop out of the list.
std::vector<std::pair<Platform::Ref<Platform::GameObject>, int>>& LiftedLayers() {
    static std::vector<std::pair<Platform::Ref<Platform::GameObject>, int>> saved;
    return saved;
}

}  // namespace

void SetTransformLayer(Platform::Transform* root, const std::vector<std::string>& names, int flag) {
    auto& saved = LiftedLayers();
    std::erase_if(saved, [](const auto& entry) { return !entry.first; });
    const auto savedAt = [&saved](Platform::GameObject* go) {
        return std::find_if(saved.begin(), saved.end(),
                            [go](const auto& entry) { return entry.first.get() == go; });
    };
    const int guideScene = NamedLayerOr("GuideScene", UI::UIRoot::kGuideSceneLayer);
    const std::function<void(Platform::GameObject*)> apply = [&](Platform::GameObject* go) {
        const auto at = savedAt(go);
        if (flag == 1) {
            if (at == saved.end() && go->layer() != guideScene)
                saved.emplace_back(Platform::Ref<Platform::GameObject>(go), go->layer());
            go->SetLayer(guideScene);
        } else if (at != saved.end()) {
            go->SetLayer(at->second);
            saved.erase(at);
        } else {
            go->SetLayer(0);
        }
        for (Platform::Transform* child : go->transform()->children()) apply(child->gameObject());
    };
    ForEachNamedNode(root, names, apply);
}

bool LiftToGuideTop(Platform::GameObject* ui) {
    auto* canvas = Battle::Presentation::GuideUICanvas::s_instance;
    if (!ui || !canvas) {
        Qk::GLog::LogError("guide: no guide canvas to lift a panel under");
        return false;
    }
    ui->transform()->SetParent(canvas->transform(), false);
    SceneObjectExtension::SetLayer(ui, NamedLayerOr("GuideUI", UI::UIRoot::kGuideUILayer));
    return true;
}

void EnsureGuideCanvas() {
    if (Battle::Presentation::GuideUICanvas::s_instance) return;
    if (Platform::Transform* layer = UI::UIRoot::Layer(UI::UIRoot::kGuideLayer))
        layer->gameObject()->AddComponent<Battle::Presentation::GuideUICanvas>();
}

}  // namespace Tutorial
