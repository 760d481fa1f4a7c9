#pragma once
// Base of the scene-backed client states, over the state's proxy class and its own class. The
// default enter routine loads the state's scene through the content system and waits for it (and
// one frame more); the default exit routine waits one frame; every entry gets a new proxy. A
// derived state that overrides OnEnter or OnExit awaits the base routine first.
#include <any>
#include <memory>
#include <string>

#include "platform/routine/Routine.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/states/IGameStateNode.h"
#include "shell/states/StateMsgProxy.h"

namespace Game {

template <typename TProxy, typename TState>
class StateBase : public IGameStateNode {
  public:
    // The state object while it is the current state, else none.
    static TState* instance() { return GameRoot::GetState<TState>(); }

    Platform::Routine OnEnter(std::any paramter) override { return LoadStateScene(); }
    Platform::Routine OnExit() override { return WaitOneFrame(); }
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
    Platform::Routine LoadStateScene() {
        sceneResHandle_ = ShellHooks::startup().LoadStateScene(GetSceneRes());
        while (sceneResHandle_ && !sceneResHandle_->isDone()) {
            OnLoadingScene(sceneResHandle_->progress());
            co_await Platform::NextFrame();
        }
        co_await Platform::NextFrame();
    }
    static Platform::Routine WaitOneFrame() { co_await Platform::NextFrame(); }

    std::shared_ptr<Platform::AsyncOperation> sceneResHandle_;
};

}  // namespace Game
