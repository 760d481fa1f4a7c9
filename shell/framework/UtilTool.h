#pragma once
// Small tools of the framework core: null-safe calls, scene-object creation and destruction, a
// child-component search that stops at nested views, and a stepped value tween for progress bars.
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"

namespace Framework::Core {

namespace UtilTool {

// Calls the callable with the arguments when it is set; otherwise gives the result type's
// default (nothing for void).
template <typename F, typename... A>
auto SafeExecute(const F& f, A&&... args) -> decltype(f(std::forward<A>(args)...)) {
    using R = decltype(f(std::forward<A>(args)...));
    bool set = true;
    if constexpr (std::is_pointer_v<F> || std::is_constructible_v<bool, const F&>)
        set = static_cast<bool>(f);
    if (!set) {
        if constexpr (std::is_void_v<R>) {
            return;
        } else {
            return R{};
        }
    }
    return f(std::forward<A>(args)...);
}

// A new scene object with the components, local position zero, rotation identity, scale one.
template <typename... Comps>
Platform::GameObject* CreateSceneObject(const std::string& rName) {
    Platform::GameObject* go = Platform::GameObject::Create(rName);
    (go->AddComponent<Comps>(), ...);
    return go;
}
void ResetLocalTransform(Platform::Transform* t);
// The same, attached under the parent, then given the identity local transform.
template <typename... Comps>
Platform::GameObject* CreateSceneObject(Platform::GameObject* rParentGo, const std::string& rName) {
    Platform::GameObject* go = Platform::GameObject::Create(rName);
    if (rParentGo) go->transform()->SetParent(rParentGo->transform(), false);
    ResetLocalTransform(go->transform());
    (go->AddComponent<Comps>(), ...);
    return go;
}
// A copy of the template named exactly as the template, with the identity local transform
// (under the parent when given). Null for a missing template.
Platform::GameObject* CreateSceneObject(const Platform::GameObject* rTemplateGo,
                                        Platform::GameObject* rParentGo = nullptr);

// Destroys the object at once when it exists.
void SafeDestroy(Platform::Object* rObj);
// At once when bIsImmediate, else at the end of the frame. The engine keeps no loaded assets in
// the scene, so bAllowDestroyingAssets changes nothing.
void SafeDestroy(Platform::Object* rObj, bool bIsImmediate, bool bAllowDestroyingAssets = false);
// Destroys the children from the last to the first (with bNeedFilterDeactive only the children
// whose own active flag is set); nothing for a missing transform.
void DeleteChildren(Platform::Transform* rTrans, bool bIsImmediate, bool bNeedFilterDeactive);

// Shows or hides a user-interface group: opacity 1 or 0, interactable and blocking pointer hits
// as bIsDisplay; nothing for a missing group. G is the engine's canvas group (SetAlpha,
// SetInteractable, SetBlocksRaycasts).
template <typename G>
void SwitchDisplay(G* rCanvasGroup, bool bIsDisplay) {
    if (!rCanvasGroup) return;
    rCanvasGroup->SetAlpha(bIsDisplay ? 1.0f : 0.0f);
    rCanvasGroup->SetInteractable(bIsDisplay);
    rCanvasGroup->SetBlocksRaycasts(bIsDisplay);
}

// True when the predicate is missing; else whether an element satisfies it (in order, stopping
// at the first).
template <typename M, typename P>
bool AnyOne(std::span<const M> rArray, const P& rPredicate) {
    if constexpr (std::is_constructible_v<bool, const P&>) {
        if (!static_cast<bool>(rPredicate)) return true;
    }
    for (const M& m : rArray)
        if (rPredicate(m)) return true;
    return false;
}

// Every T of rComp's own object, then of its descendants in child order, leaving out every child
// (and its subtree) whose object carries a component of rComp's own run-time class: the
// bindings of one view and not of a view nested inside it.
template <typename T>
std::vector<T*> GetComponentsInChildrenUtilOrigin(const Platform::Component* rComp) {
    std::vector<T*> out;
    if (!rComp || !rComp->gameObject()) return out;
    const std::type_info& origin = typeid(*rComp);
    std::function<void(Platform::GameObject*)> visit = [&](Platform::GameObject* go) {
        for (Platform::Transform* child : go->transform()->children()) {
            Platform::GameObject* cgo = child->gameObject();
            bool nested = false;
            for (auto& c : cgo->components()) {
                const auto& component = *c;
                if (typeid(component) == origin) nested = true;
            }
            if (nested) continue;
            for (T* t : cgo->GetComponents<T>()) out.push_back(t);
            visit(cgo);
        }
    };
    for (T* t : rComp->gameObject()->GetComponents<T>()) out.push_back(t);
    visit(rComp->gameObject());
    return out;
}

// A routine that tweens a value across several passes (a bar filling across level-ups):
// with nCount > 0, nCount passes from the current start to fMaxValue (after each, the start
// becomes fMinValue and rOnStep runs), then one pass to fEndValue. A negative nCount swaps the
// minimum and the maximum and counts its absolute value (a bar that drains). rOnUpdate receives
// every value. Each pass is a tween of fDuration seconds with the default easing, started when the
// previous one has completed.
Platform::Routine SliderTween(float fStartValue, float fEndValue, float fDuration,
                              std::function<void(float)> rOnUpdate, std::function<void()> rOnStep,
                              int nCount, float fMinValue, float fMaxValue);

}  // namespace UtilTool

// Null-safe component access.
namespace ObjectExpand {
// The object's T, attaching a new one when it has none; null for a missing object.
template <typename T>
T* ReceiveComponent(Platform::GameObject* rGo) {
    if (!rGo) return nullptr;
    if (T* c = rGo->GetComponent<T>()) return c;
    return rGo->AddComponent<T>();
}
template <typename T>
T* SafeGetComponent(Platform::GameObject* rGo) {
    return rGo ? rGo->GetComponent<T>() : nullptr;
}
}  // namespace ObjectExpand

}  // namespace Framework::Core
