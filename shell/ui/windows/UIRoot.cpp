/*
 * Builds the interface tree once and then answers lookups on it. Create makes the root, its layers
 * and their managers, and Layer finds a child by name for StaticCanvas and outside callers.
 * FindWindow and CloseWindow resolve a class name in the registry, then ask the fixed, popup and
 * single managers in that order and stop at the first that holds the class. An unknown name gives
 * null or false without the error line that WindowTypes::Named would log.
 */
#include "shell/ui/windows/UIRoot.h"

#include "platform/core/LayerMask.h"
#include "platform/core/RectTransform.h"
#include "platform/helpers/StaticSubCanvasParent.h"
#include "shell/ui/kit/ScreenAdaptation.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/SingleModeUIManager.h"

namespace UI {
namespace {

Platform::Ref<Platform::GameObject>& Root() {
    static Platform::Ref<Platform::GameObject> root;
    return root;
}

Platform::GameObject* MakeLayer(Platform::GameObject* root, const char* name) {
    auto* layer = Platform::GameObject::CreateUI(name);
    layer->transform()->SetParent(root->transform(), false);
    auto* rc = layer->rectTransform();
    // Anchors at 0 and 1 with a zero size delta make the layer exactly as large as its parent:
    // 1080 x 1920 under a root of that size, and it follows when the root is resized.
    rc->SetAnchorMin({0.0f, 0.0f});
    rc->SetAnchorMax({1.0f, 1.0f});
    rc->SetSizeDelta({0.0f, 0.0f});
    rc->SetAnchoredPosition({0.0f, 0.0f});
    return layer;
}

// A window layer kept inside the screen's safe area (clear of notches and cut-outs).
Platform::GameObject* MakeSafeLayer(Platform::GameObject* root, const char* name) {
    Platform::GameObject* layer = MakeLayer(root, name);
    layer->AddComponent<Framework::UI::AnchorSafeArea>();
    return layer;
}

// Defines a layer only when both the name and the index are still free, so an existing definition
// is neither duplicated nor overwritten.
void DefineLayer(int index, const char* name) {
    if (Platform::LayerMask::NameToLayer(name) < 0 &&
        Platform::LayerMask::LayerToName(index).empty())
        Platform::LayerMask::Define(index, name);
}

}  // namespace

Platform::GameObject* UIRoot::Create() {
    if (Root()) return Root().get();
    DefineLayer(kGuideUILayer, "GuideUI");
    DefineLayer(kGuideSceneLayer, "GuideScene");
    auto* root = Platform::GameObject::CreateUI(kRootName);
    root->rectTransform()->SetSizeDelta({1080.0f, 1920.0f});
    root->SetLayer(5);  // "UI"
    Platform::DontDestroyOnLoad(root);
    // First, so that every window draws above what it adopts.
    MakeLayer(root, kStaticCanvas)->AddComponent<Platform::StaticSubCanvasParent>();
    // The order of these calls is the order of the children and so the drawing order: popups above
    // the single window, that above the fixed ones, the guide on top.
    MakeSafeLayer(root, kFixedLayer)->AddComponent<FixedUIManager>();
    MakeSafeLayer(root, kSingleLayer)->AddComponent<SingleModeUIManager>();
    MakeSafeLayer(root, kPopupLayer)->AddComponent<PopupUIManager>();
    // The guide's overlay covers the whole screen.
    MakeLayer(root, kGuideLayer)->SetLayer(kGuideUILayer);
    // Stored last, so while the layers are being built root(), Layer() and StaticCanvas() still
    // give null to a component that asks from its Awake.
    Root() = root;
    return root;
}

Platform::GameObject* UIRoot::root() {
    return Root().get();
}

Platform::StaticSubCanvasParent* UIRoot::StaticCanvas() {
    Platform::Transform* layer = Layer(kStaticCanvas);
    return layer ? layer->gameObject()->GetComponent<Platform::StaticSubCanvasParent>() : nullptr;
}

Platform::Transform* UIRoot::Layer(std::string_view name) {
    auto* root = Root().get();
    return root ? root->transform()->Find(name) : nullptr;
}

SimpleModeUI* UIRoot::FindWindow(std::string_view className) {
    const auto* cls = Framework::Core::ClassRegistry::Global().Find(className);
    if (!cls) return nullptr;
    if (auto* m = FixedUIManager::Instance())
        if (auto* ui = m->GetInstance(cls)) return ui;
    if (auto* m = PopupUIManager::Instance())
        if (auto* ui = m->GetUI(cls)) return ui;
    if (auto* m = SingleModeUIManager::Instance())
        if (auto* ui = m->currentWindow(); ui && WindowTypes::OfInstance(ui) == cls) return ui;
    return nullptr;
}

bool UIRoot::CloseWindow(std::string_view className) {
    const auto* cls = Framework::Core::ClassRegistry::Global().Find(className);
    if (!cls) return false;
    if (auto* m = FixedUIManager::Instance(); m && m->IsRegistered(cls)) {
        m->ClearCurrentShow(cls);
        return true;
    }
    // Tests for a live window and not for registration, because a popup type stays registered
    // after its window has closed. The true returned here means that the close was queued; OnLeave
    // runs in later frames.
    if (auto* m = PopupUIManager::Instance(); m && m->GetUI(cls)) {
        m->CloseType(cls);
        return true;
    }
    if (auto* m = SingleModeUIManager::Instance();
        m && m->currentWindow() && WindowTypes::OfInstance(m->currentWindow()) == cls) {
        m->ClearCurrentShow();
        return true;
    }
    return false;
}

}  // namespace UI
