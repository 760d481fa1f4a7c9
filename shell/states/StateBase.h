#pragma once
// Base of the scene-backed client states, over the state's proxy class and its own class. The
// default enter routine loads the state's scene through the content system and waits for it (and
// one frame more); the default exit routine waits one frame; every entry gets a new proxy. A
// derived state that overrides OnEnter or OnExit awaits the base routine first.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "platform/routine/Routine.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/states/IGameStateNode.h"
#include "shell/states/StateMsgProxy.h"

namespace Game {

// The default routines, out of line (routines are not made in templates: clang 14's function
// sanitizer cannot compile a coroutine in a template's inline code).
// Loads `address` through the content system into `handle`, reporting progress each frame while
// it loads, then waits one more frame.
Platform::Routine LoadStateSceneRoutine(std::string address,
                                        std::shared_ptr<Platform::AsyncOperation>& handle,
                                        std::function<void(float)> onProgress);
Platform::Routine WaitOneFrameRoutine();

template <typename TProxy, typename TState>
class StateBase : public IGameStateNode {
  public:
    // The state object while it is the current state, else none.
    static TState* instance() { return GameRoot::GetState<TState>(); }

    Platform::Routine OnEnter(std::any paramter) override {
        return LoadStateSceneRoutine(GetSceneRes(), sceneResHandle_,
                                     [this](float progress) { OnLoadingScene(progress); });
    }
    Platform::Routine OnExit() override { return WaitOneFrameRoutine(); }
    std::unique_ptr<StateMsgProxy> CreateMsgProxy() override {
        auto proxy = std::make_unique<TProxy>();
        OnInitProxy(*proxy);
        return proxy;
    }

  protected:
    // Called once per frame with the load's completion fraction while the scene loads.
    virtual void OnLoadingScene(float progress) {}
    // Never called by the state loop; states that tick themselves use it.
    virtual void OnUpdate() {}
    virtual std::string GetSceneRes() const = 0;
    // Receives every new proxy before it is returned.
    virtual void OnInitProxy(TProxy& proxy) {}

    const std::shared_ptr<Platform::AsyncOperation>& sceneResHandle() const {
        return sceneResHandle_;
    }

  private:
    std::shared_ptr<Platform::AsyncOperation> sceneResHandle_;
};

}  // namespace Game
