/*
 * Drives a panel through its life as chained coroutines. On creation the tween components under
 * the panel are collected; a show then makes the view controller if there is none, starts its
 * initialisation beside the main sequence, and waits for the panel's step and the tween in turn.
 * Leaving closes the controller but keeps it, so the next show initialises the same one again.
 * Tween waits are timed by duration, not by a completion signal.
 */
#include "shell/ui/panels/DoTweenMode.h"

#include "platform/tween/Tween.h"

#include "containers/GLog.h"
#include "shell/framework/ClassRegistry.h"

namespace UI {

using Qk::GLog;

// ---------------------------------------------------------------------------------------------
// Tweens

void DefaultAnimationComponent::OnApply(Platform::Transform* transform) {
    if (transform) Platform::Tweens::Scale(transform, 1.0f, kDuration)->SetAutoKill(true);
}

void DefaultAnimationComponent::Revert(Platform::Transform* transform) {
    if (transform) Platform::Tweens::Scale(transform, 0.0f, kDuration)->SetAutoKill(true);
}

void DoTweenUICore::Init(Platform::GameObject* root) {
    // Cleared first, so a second call replaces the lists, and a null root leaves them empty, which
    // makes show and leave end without a wait.
    attachedAnimation_.clear();
    commonDoTween_.clear();
    if (!root) return;
    for (auto* c : root->GetComponentsInChildren<CommonDoTweenEx>(false))
        commonDoTween_.emplace_back(c);
    for (auto* a : root->GetComponentsInChildren<Platform::TweenAnimation>(false))
        attachedAnimation_.emplace_back(a);
}

Platform::Routine DoTweenUICore::OnShow() {
    if (!commonDoTween_.empty())
        co_await PlayCommonDoTween(std::string(SHOW_ID));
    else if (!attachedAnimation_.empty())
        co_await PlayEnableDoTween();
}

Platform::Routine DoTweenUICore::OnLeave() {
    if (!commonDoTween_.empty())
        co_await PlayCommonDoTween(std::string(HIDE_ID));
    else if (!attachedAnimation_.empty())
        co_await PlayDisableDoTween();
}

Platform::Routine DoTweenUICore::PlayCommonDoTween(std::string id) {
    for (auto& ref : commonDoTween_)
        if (CommonDoTweenEx* c = ref.get()) c->PlaySingleClip(id);
    // The wait is fixed whatever the clips' own lengths, so a clip longer than 0.5 s is still
    // playing when the routine ends.
    co_await Platform::WaitForSeconds(DEFAULT_DURATION);
}

// The first animation with a show id plays alone and sets the wait; later matches are passed over.
// With animations but no such id the default is spent: a lone "disable" of 0.3 s delays the show
// by 0.5 s.
Platform::Routine DoTweenUICore::PlayEnableDoTween() {
    for (auto& ref : attachedAnimation_) {
        Platform::TweenAnimation* a = ref.get();
        if (!a || (a->id != SHOW_ID && a->id != SHOW_AND_HIDE_ID)) continue;
        const float duration = a->duration;
        if (!a->tween()) a->CreateTween(false);
        a->RestartById(a->id);
        co_await Platform::WaitForSeconds(duration);
        co_return;
    }
    co_await Platform::WaitForSeconds(DEFAULT_DURATION);
}

Platform::Routine DoTweenUICore::PlayDisableDoTween() {
    // A lone animation plays on leave only if it carries the shared id, running its show
    // backwards; a lone "disable" is skipped with no wait.
    if (attachedAnimation_.size() == 1) {
        Platform::TweenAnimation* a = attachedAnimation_.front().get();
        if (!a || a->id != SHOW_AND_HIDE_ID) co_return;
        const float duration = a->duration;
        a->PlayBackwards();
        co_await Platform::WaitForSeconds(duration);
        co_return;
    }
    // Among several, the first "disable" plays and "enable_disable" is passed over. Without a
    // match the routine ends at once, unlike the show side.
    for (auto& ref : attachedAnimation_) {
        Platform::TweenAnimation* a = ref.get();
        if (!a || a->id != HIDE_ID) continue;
        const float duration = a->duration;
        if (!a->tween()) a->CreateTween(false);
        a->RestartById(a->id);
        co_await Platform::WaitForSeconds(duration);
        co_return;
    }
}

// ---------------------------------------------------------------------------------------------
// Panel

void DoTweenMode::Awake() {
    uiCore_.Init(gameObject());
}

void DoTweenMode::InitializeViewModel() {
    if (viewController_) return;  // a panel shown again keeps its controller and bindings
    auto* container = gameObject()->GetComponent<Framework::Core::ViewControllerContainer>();
    viewModelContainer_ = container;
    if (!container) {
        GLog::Log("Prefab " + gameObject()->name() + " has not ViewContainer Component..");
        return;
    }
    const auto* cls = Framework::Core::ClassRegistry::Global().Find(container->ViewControllerClass);
    if (!cls) {
        GLog::Log("Can not find ViewModel Type: " + container->ViewControllerClass);
        return;
    }
    // Create below hands back a ViewController, so a class that does not derive from it, or cannot
    // be made, is turned away and the panel goes on without a controller.
    const auto* base =
        Framework::Core::ClassRegistry::Global().Find<Framework::Core::ViewController>();
    if (!base || !cls->IsA(*base) || !cls->canCreate()) {
        viewController_.reset();
        GLog::LogError("ViewController为空");
        return;
    }
    try {
        viewController_ = cls->Create<Framework::Core::ViewController>();
        viewController_->BindingViewModels(container);
        viewController_->DataBindingConnect(container);
        viewController_->UIObj = gameObject();
        GLog::Log("打开界面绑定成功");
    } catch (const std::exception& e) {
        GLog::LogError(e.what());
        throw;
    }
}

Platform::Routine DoTweenMode::SetUpViewModelData() {
    if (!viewController_) co_return;
    Framework::Core::TaskPtr init = viewController_->Initialize();
    co_await std::static_pointer_cast<Platform::AsyncOperation>(init);
    // OnDestroy may have reset the controller during the wait, hence the second test.
    if (viewController_) viewController_->Show();
}

// With a slow Initialize the controller's Show may come after the panel's own step or even after
// the tween, so OnPanelShow must not count on initialised data.
Platform::Routine DoTweenMode::OnShow(std::any parameter) {
    InitializeViewModel();
    (void)StartRoutine(SetUpViewModelData());  // not awaited: it may finish later
    co_await Platform::NextFrame();
    co_await OnPanelShow(std::move(parameter));
    co_await uiCore_.OnShow();
}

Platform::Routine DoTweenMode::OnLeave() {
    if (viewController_) viewController_->Closing();
    co_await Platform::NextFrame();
    co_await uiCore_.OnLeave();
    co_await OnPanelLeave();
}

Platform::Routine DoTweenMode::OnPanelShow(std::any) {
    co_return;
}
Platform::Routine DoTweenMode::OnPanelLeave() {
    co_return;
}

void DoTweenMode::OnDestroy() {
    // Without a controller nothing was bound. Otherwise the bindings go before the controller is
    // disposed, and the reset makes a repeated call do nothing.
    if (!viewController_) return;
    viewController_->DataBindingDisconnect(viewModelContainer_.get());
    viewController_->Dispose();
    viewController_.reset();
}

CLIENT_CLASS(DoTweenMode, "UI.DoTweenMode", SimpleModeUI) {}

}  // namespace UI
