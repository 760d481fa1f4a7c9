// A frame of the client's login window (app/LoginScene: background, logo, panel, server bar, the
// two agreement toggles, start button, corner buttons, texts) at 1080 x 1920 with the content's
// art, drawn offscreen by SDL's software renderer. Goal: a frame under 8 ms.
//   BM_LoginDraw       the draw list drawn (textures and glyphs already uploaded)
//   BM_LoginFrame      a whole frame in which a toggle flips: input, interface rebuild, drawing
// Part of sdl_frame_bench (FrameBench.cpp has its main).
#include <benchmark/benchmark.h>

#include <string>

#include "app/LoginScene.h"
#include "bench/sdl/OffscreenFrame.h"
#include "platform/core/Engine.h"
#include "platform/input/InputDevice.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/controls/Toggle.h"
#include "shell/login/LoginWindow.h"

namespace {

using namespace Platform;

// The window as the login state shows it: content update done, the panel faded in.
struct LoginScreen {
    LoginScreen() {
        frontEnd = BenchSdl::OffscreenFrame(engine);
        ui = App::BuildLoginWindow(App::LoginArt::Load(std::string(CLIENT_CONTENT_DIR) + "/Art"));
        ui.updatePanel->SetActive(false);
        ui.loginPanel->SetActive(true);
        ui.window->ServiceToggle->SetIsOn(true);
        for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60.0);
    }
    Engine engine;
    InputDevice input;
    std::unique_ptr<SdlFrontEnd> frontEnd;
    App::LoginSceneWidgets ui;
};

void BM_LoginDraw(benchmark::State& state) {
    LoginScreen s;
    s.frontEnd->SetSkipUnchanged(false);  // the same list, drawn each time
    for (auto _ : state) s.frontEnd->Render();
    state.counters["quads"] = double(UISystem::Current().drawList().size());
    state.counters["batches"] = double(s.frontEnd->renderer().lastStats().batches);
}
BENCHMARK(BM_LoginDraw)->Unit(benchmark::kMillisecond);

void BM_LoginFrame(benchmark::State& state) {
    LoginScreen s;
    Toggle* privacy = s.ui.window->PrivacyToggle.get();
    for (auto _ : state) {
        privacy->SetIsOn(!privacy->isOn());
        s.engine.Tick(1.0 / 60.0);
    }
    state.counters["quads"] = double(UISystem::Current().drawList().size());
}
BENCHMARK(BM_LoginFrame)->Unit(benchmark::kMillisecond);

}  // namespace
