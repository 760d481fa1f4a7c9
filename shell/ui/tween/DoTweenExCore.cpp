/*
 * Plays an object's tween animations by id and tracks whether they are done. The core collects the
 * components once, on construction; the component around it clears its completion flag when a clip
 * starts, and OnPlayComplete sets it again.
 */
#include "shell/ui/tween/DoTweenExCore.h"

#include "shell/framework/ClassRegistry.h"
#include "shell/ui/viewmodel/WidgetEvent.h"

namespace UI {

DoTweenExCore::DoTweenExCore(Platform::GameObject* go) {
    if (!go) return;
    for (auto* a : go->GetComponents<Platform::TweenAnimation>()) animations_.emplace_back(a);
}

bool DoTweenExCore::isComplete() const {
    for (const auto& ref : animations_) {
        const Platform::TweenAnimation* a = ref.get();
        if (!a || !a->tween() || !a->isComplete()) return false;
    }
    return true;
}

void DoTweenExCore::PlayNoNameSingleClip() {
    for (const auto& ref : animations_) {
        if (Platform::TweenAnimation* a = ref.get()) {
            a->CreateTween(false);
            a->Restart();
        }
    }
}

bool DoTweenExCore::PlaySingleClip(std::string_view id) {
    bool any = false;
    for (const auto& ref : animations_) {
        Platform::TweenAnimation* a = ref.get();
        // The loop goes on after a match, so components that share an id restart together.
        if (!a || a->id != id) continue;
        if (!a->tween()) a->CreateTween(false);
        a->RestartById(id);
        any = true;
    }
    return any;
}

void CommonDoTweenEx::PlaySingleClip(const std::string& id) {
    currentPlayId_ = id;
    // Without a match no tween would report completion, so the flag becomes true at once.
    isComplete_ = !tweenCore_.PlaySingleClip(id);
}

CLIENT_CLASS(CommonDoTweenEx, "UI.CommonDoTweenEx", void) {
    c.Method("OnPlayComplete", &CommonDoTweenEx::OnPlayComplete);
}

}  // namespace UI
