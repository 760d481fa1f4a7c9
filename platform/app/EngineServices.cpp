#include "platform/app/EngineServices.h"

#include <memory>

#include "platform/app/Application.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Engine.h"

namespace Platform {

void InstallEngineServices(Engine& engine) {
    Engine* e = &engine;
    auto forwardQuit = [e] {
        if (Application::isQuitRequested() && !e->quitRequested()) e->RequestQuit();
    };
    engine.SetTargetFrameRate(Application::targetFrameRate());
    engine.AddFrameHook([] { Content::ContentSystem::Pump(); });
    auto lastRate = std::make_shared<int>(Application::targetFrameRate());
    engine.AddFrameHook([e, lastRate, forwardQuit] {
        if (const int rate = Application::targetFrameRate(); rate != *lastRate) {
            *lastRate = rate;
            e->SetTargetFrameRate(rate);
        }
        forwardQuit();  // a quit asked for between frames
    });
    // A quit asked for during a frame ends the loop after that frame.
    engine.AddPhaseHook(FramePhase::EndOfFrame, forwardQuit);
    engine.AddQuitHook([] { Application::Shutdown(); });
}

}  // namespace Platform
