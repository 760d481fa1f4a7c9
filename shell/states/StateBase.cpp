/*
 * Holds the coroutines behind the default enter and exit of scene-backed states.
 */
#include "shell/states/StateBase.h"

namespace Game {

// `handle` is a reference into the state, so the state must outlive the routine.
Platform::Routine LoadStateSceneRoutine(std::string address,
                                        std::shared_ptr<Platform::AsyncOperation>& handle,
                                        std::function<void(float)> onProgress) {
    handle = ShellHooks::startup().LoadStateScene(address);
    // A null handle skips the loop.
    while (handle && !handle->isDone()) {
        if (onProgress) onProgress(handle->progress());
        co_await Platform::NextFrame();
    }
    co_await Platform::NextFrame();
}

Platform::Routine WaitOneFrameRoutine() {
    co_await Platform::NextFrame();
}

}  // namespace Game
