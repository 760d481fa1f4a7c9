#include "tutorial/action/NodeSwitches.h"

#include "battle/presentation/views/SmallComponents.h"
#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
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

void SetTransformLayer(Platform::Transform* root, const std::vector<std::string>& names, int flag) {
    const int layer = flag == 1 ? NamedLayerOr("GuideScene", UI::UIRoot::kGuideSceneLayer) : 0;
    ForEachNamedNode(root, names, [layer](Platform::GameObject* go) {
        SceneObjectExtension::SetLayer(go, layer);
    });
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
