/*
 * Helpers for creating, resetting and destroying scene objects, plus a coroutine that animates a
 * value in passes. The object helpers accept null and then do nothing or return null, so callers
 * can pass on unchecked pointers. CreateSceneObject and DeleteChildren build on the reset and
 * destroy helpers.
 */
#include "shell/framework/UtilTool.h"

#include "platform/tween/Tween.h"

namespace Framework::Core::UtilTool {

void ResetLocalTransform(Platform::Transform* t) {
    if (!t) return;
    t->SetLocalPosition(glm::vec3(0.0f));
    // glm::quat takes w first, so this is the identity rotation.
    t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t->SetLocalScale(glm::vec3(1.0f));
}

Platform::GameObject* CreateSceneObject(const Platform::GameObject* rTemplateGo,
                                        Platform::GameObject* rParentGo) {
    if (!rTemplateGo) return nullptr;
    Platform::GameObject* go =
        Platform::Instantiate(rTemplateGo, rParentGo ? rParentGo->transform() : nullptr, false);
    if (!go) return nullptr;
    go->SetName(rTemplateGo->name());
    // Offsets, rotation and scale set on the template's own transform are not carried over to the
    // copy.
    ResetLocalTransform(go->transform());
    return go;
}

void SafeDestroy(Platform::Object* rObj) {
    if (rObj) Platform::DestroyImmediate(rObj);
}

void SafeDestroy(Platform::Object* rObj, bool bIsImmediate, bool) {
    if (!rObj) return;
    if (bIsImmediate)
        Platform::DestroyImmediate(rObj);
    else
        Platform::Destroy(rObj);
}

void DeleteChildren(Platform::Transform* rTrans, bool bIsImmediate, bool bNeedFilterDeactive) {
    if (!rTrans) return;
    std::vector<Platform::Ref<Platform::GameObject>> children;
    // The children are collected first, since immediate destruction would change the list being
    // walked.
    for (Platform::Transform* c : rTrans->children()) children.emplace_back(c->gameObject());
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Platform::GameObject* go = it->get();
        if (!go) continue;
        // Tests the child's own flag, so an inactive parent does not cause its active children to
        // be kept.
        if (bNeedFilterDeactive && !go->activeSelf()) continue;
        SafeDestroy(go, bIsImmediate);
    }
}

// Runs nCount full passes and then one to fEndValue, each lasting fDuration. From 0.2 to 0.5 with
// nCount 2 and range 0 to 1, it goes 0.2 to 1, 0 to 1, then 0 to 0.5, calling rOnStep twice. The
// arguments are taken by value because the coroutine outlives the call.
Platform::Routine SliderTween(float fStartValue, float fEndValue, float fDuration,
                              std::function<void(float)> rOnUpdate, std::function<void()> rOnStep,
                              int nCount, float fMinValue, float fMaxValue) {
    if (nCount < 0) {
        // A negative count runs downwards: with -1 the same values go 0.2 to 0, then 1 to 0.5.
        std::swap(fMinValue, fMaxValue);
        nCount = -nCount;
    }
    while (nCount >= 0) {
        const float target = nCount > 0 ? fMaxValue : fEndValue;
        auto tween = Platform::Tweens::Value(fStartValue, target, fDuration, [rOnUpdate](float v) {
            if (rOnUpdate) rOnUpdate(v);
        });
        co_await tween->WaitForCompletion();
        if (nCount > 0) {
            fStartValue = fMinValue;
            if (rOnStep) rOnStep();
        }
        --nCount;
    }
}

}  // namespace Framework::Core::UtilTool
