#pragma once
// The base of every interface panel. Showing binds the panel's view controller and view models
// once (from the container on its root), initialises and shows the controller, runs the panel's
// own show routine, then plays the show tween; leaving closes the controller, plays the hide
// tween, then runs the panel's own leave routine. Destroying the panel disconnects its bindings
// and disposes its controller (view models live on in their registry).
#include <any>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenAnimation.h"
#include "shell/ui/tween/DoTweenExCore.h"
#include "shell/ui/viewmodel/ViewController.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace UI {

// A stand-alone pair of scale tweens for a transform: OnApply grows it to full size, Revert shrinks
// it to nothing, each over one second and killed when done. No panel uses it.
class DefaultAnimationComponent {
  public:
    static constexpr float kDuration = 1.0f;
    void OnApply(Platform::Transform* transform);
    void Revert(Platform::Transform* transform);
};

// The show and hide tweens of a panel: its clip players when it has any, else its tween
// animations by id.
class DoTweenUICore {
  public:
    static constexpr std::string_view SHOW_ID = "enable";
    static constexpr std::string_view HIDE_ID = "disable";
    static constexpr std::string_view SHOW_AND_HIDE_ID = "enable_disable";
    static constexpr float DEFAULT_DURATION = 0.5f;

    // Collects the clip players and tween animations of the object and its active descendants.
    void Init(Platform::GameObject* root);
    Platform::Routine OnShow();
    Platform::Routine OnLeave();

    [[nodiscard]] bool hasCommonDoTween() const { return !commonDoTween_.empty(); }
    [[nodiscard]] bool hasAttachedAnimation() const { return !attachedAnimation_.empty(); }

  private:
    Platform::Routine PlayCommonDoTween(std::string id);
    Platform::Routine PlayEnableDoTween();
    Platform::Routine PlayDisableDoTween();

    std::vector<Platform::Ref<Platform::TweenAnimation>> attachedAnimation_;
    std::vector<Platform::Ref<CommonDoTweenEx>> commonDoTween_;
};

class DoTweenMode : public SimpleModeUI {
  public:
    Platform::Routine OnShow(std::any parameter) override;
    Platform::Routine OnLeave() override;

    Framework::Core::ViewController* viewController() const { return viewController_.get(); }
    Framework::Core::ViewControllerContainer* viewModelContainer() const {
        return viewModelContainer_.get();
    }

  protected:
    // The creation hook; a subclass that overrides it calls the base first.
    void Awake() override;
    void OnDestroy() override;
    // The panel's own show and leave routines (a panel's own steps between binding and tween).
    virtual Platform::Routine OnPanelShow(std::any parameter);
    virtual Platform::Routine OnPanelLeave();

  private:
    void InitializeViewModel();
    Platform::Routine SetUpViewModelData();

    DoTweenUICore uiCore_;
    Platform::Ref<Framework::Core::ViewControllerContainer> viewModelContainer_;
    std::unique_ptr<Framework::Core::ViewController> viewController_;
};

}  // namespace UI
