// A frame of a 1080 x 1920 window of about fifty widgets (panel, toggles, button, texts, two rows
// of cards with icons and names, a mask) drawn offscreen by SDL's software renderer. Goal: a
// frame under 8 ms.
//   BM_DrawFrame/1     the draw list drawn (textures and glyphs already uploaded)
//   BM_DrawFrame/0     the same with every picture blended (the reference for OpaqueCopy.h)
//   BM_ChangedFrame    a whole frame in which a text changes: input, interface rebuild, drawing
//   BM_IdleFrame/1     a whole frame in which nothing changes, not drawn again (UnchangedFrame.h)
//   BM_IdleFrame/0     the same frame drawn again all the same (the reference)
//   BM_Screenshot      the frame read back and written as a PNG file (the window tour's step)
//   BM_BlurredFrame/1  the draw list drawn with the interface camera's Blur on (the popups'
//                      blurred background: the picture read back, blurred on the CPU at the
//                      shipped settings, copied back); /0 the same with the Blur off
//   BM_BlurPasses      the Blur's passes alone on a 1080 x 1920 picture
// and the client's login window (LoginFrameBench.cpp): BM_LoginDraw, BM_LoginFrame.
// Run pinned to a core: taskset -c 3 build/release/bench/sdl/sdl_frame_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/presentation/views/CameraEffects.h"
#include "bench/sdl/OffscreenFrame.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SampleWindow.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/graphics/Text.h"

namespace {

using namespace Platform;

struct Scene {
    Scene() {
        frontEnd = BenchSdl::OffscreenFrame(engine);
        window = BuildSampleWindow(SampleArt::Load(std::string(CLIENT_CONTENT_DIR) + "/Art"), 1);
        engine.Tick(1.0 / 60.0);
        engine.Tick(1.0 / 60.0);
    }
    Engine engine;
    std::unique_ptr<SdlFrontEnd> frontEnd;
    std::unique_ptr<SampleWindow> window;
};

size_t Widgets(const SampleWindow& w) {
    return 6 + 2 * 4 + w.cards.size() * 3 + 3;
}

// Argument: opaque pictures copied without blending (1, the default) or blended like the rest (0).
void BM_DrawFrame(benchmark::State& state) {
    Scene s;
    s.frontEnd->renderer().SetOpaqueCopies(state.range(0) != 0);
    s.frontEnd->SetSkipUnchanged(false);  // the same list, drawn each time
    const DrawList& list = UISystem::Current().drawList();
    for (auto _ : state) s.frontEnd->Render();
    state.counters["quads"] = double(list.size());
    state.counters["widgets"] = double(Widgets(*s.window));
    state.counters["batches"] = double(s.frontEnd->renderer().lastStats().batches);
}
BENCHMARK(BM_DrawFrame)->Arg(1)->Arg(0)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ChangedFrame(benchmark::State& state) {
    Scene s;
    int n = 0;
    for (auto _ : state) {
        s.window->title->SetText(n++ % 2 ? "Duskline 暮光" : "Duskline 黎明");
        s.engine.Tick(1.0 / 60.0);
    }
    state.counters["quads"] = double(UISystem::Current().drawList().size());
}
BENCHMARK(BM_ChangedFrame)->Unit(benchmark::kMillisecond);

// Argument: unchanged frames skipped (1, the default) or drawn again (0).
void BM_IdleFrame(benchmark::State& state) {
    Scene s;
    s.frontEnd->SetSkipUnchanged(state.range(0) != 0);
    const long drawnBefore = s.frontEnd->framesDrawn();
    long frames = 0;
    for (auto _ : state) {
        s.engine.Tick(1.0 / 60.0);
        ++frames;
    }
    state.counters["drawn"] = double(s.frontEnd->framesDrawn() - drawnBefore) / double(frames);
    state.counters["quads"] = double(UISystem::Current().drawList().size());
}
BENCHMARK(BM_IdleFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Screenshot(benchmark::State& state) {
    Scene s;
    const std::string path =
        (std::filesystem::temp_directory_path() / "sdl_frame_bench_shot.png").string();
    for (auto _ : state)
        if (!s.frontEnd->SaveScreenshot(path)) state.SkipWithError("screenshot not written");
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

// The interface camera as the client has it (tagged, its interface drawn in its turn) with the
// shipped Blur (down-sample 2, spread 3, one iteration).
Battle::Presentation::Blur* AddBlurredInterfaceCamera() {
    auto* object = GameObject::Create("UICamera");
    object->SetTag(std::string(kUICameraTag));
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetDepth(100.0f);
    camera->SetCullingMask(1 << 5);
    auto* blur = object->AddComponent<Battle::Presentation::Blur>();
    blur->_blurShader = Battle::Presentation::kBackgroundBlurShader;
    return blur;
}

// Argument: the Blur on (1) or off (0).
void BM_BlurredFrame(benchmark::State& state) {
    Scene s;
    Battle::Presentation::Blur* blur = AddBlurredInterfaceCamera();
    blur->SetEnabled(state.range(0) != 0);
    s.frontEnd->SetSkipUnchanged(false);
    s.engine.Tick(1.0 / 60.0);
    for (auto _ : state) s.frontEnd->Render();
    state.counters["passes"] = double(s.frontEnd->renderer().lastStats().imagePasses);
    Graphics::ClearLogs();
}
BENCHMARK(BM_BlurredFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BlurPasses(benchmark::State& state) {
    Engine engine;
    auto* object = GameObject::Create("camera");
    auto* blur = object->AddComponent<Battle::Presentation::Blur>();
    blur->_blurShader = Battle::Presentation::kBackgroundBlurShader;
    auto source = RenderTexture::Create(1080, 1920, 0);
    auto& px = source->WritablePixels();
    for (size_t i = 0; i < px.size(); ++i) px[i] = std::uint8_t(i * 7);
    auto destination = RenderTexture::Create(1080, 1920, 0);
    for (auto _ : state) blur->OnRenderImage(source, destination);
    Graphics::ClearLogs();
}
BENCHMARK(BM_BlurPasses)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("goal: a frame of the 1080 x 1920 window (and of the login window) under 8 ms\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
