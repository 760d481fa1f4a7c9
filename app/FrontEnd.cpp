#include "app/FrontEnd.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#ifdef CLIENT_HAS_SDL
#include "platform/core/GameObject.h"
#include "platform/sdl/SampleWindow.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Toggle.h"
#endif

namespace App {

#ifdef CLIENT_HAS_SDL
namespace {

// Clip names are content addresses below the content folder; anything that could leave it
// (absolute paths, "..") is refused.
std::optional<std::string> ReadClip(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
        Platform::Debug::LogWarning("audio: clip name \"" + name + "\" refused");
        return std::nullopt;
    }
    for (const std::string& path : {std::string(CLIENT_CONTENT_DIR) + "/" + name,
                                    std::string(CLIENT_CONTENT_DIR) + "/Audio/" + name}) {
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    return std::nullopt;
}

class SdlClientFrontEnd final : public FrontEnd {
  public:
    SdlClientFrontEnd(std::unique_ptr<Platform::SdlFrontEnd> fe, std::string screenshot)
        : fe_(std::move(fe)), screenshot_(std::move(screenshot)) {}
    void ShowSampleWindow() {
        window_ = Platform::BuildSampleWindow(
            Platform::SampleArt::Load(std::string(CLIENT_CONTENT_DIR) + "/Art"));
        // Kept across the client's scene loads.
        Platform::DontDestroyOnLoad(window_->canvas->gameObject());
        if (window_->eventSystem) Platform::DontDestroyOnLoad(window_->eventSystem);
        window_->startButton->onClick.Add(
            [] { Platform::Debug::Log("sample window: start pressed"); });
        for (int i = 0; i < 2; ++i)
            window_->toggles[i]->onValueChanged.Add([i](bool on) {
                Platform::Debug::Log("sample window: toggle " + std::to_string(i + 1) +
                                     (on ? " on" : " off"));
            });
    }
    bool Finish() override {
        if (screenshot_.empty()) return true;
        return fe_->SaveScreenshot(screenshot_);
    }

  private:
    std::unique_ptr<Platform::SdlFrontEnd> fe_;
    std::string screenshot_;
    std::unique_ptr<Platform::SampleWindow> window_;
};

}  // namespace
#endif

std::unique_ptr<FrontEnd> StartFrontEnd(Platform::Engine& engine, const FrontEndOptions& options) {
    if (options.mode == FrontEndOptions::Mode::Headless) return nullptr;
#ifdef CLIENT_HAS_SDL
    Platform::FrontEndOptions o;
    o.mode = options.mode == FrontEndOptions::Mode::Window
                 ? Platform::FrontEndOptions::Mode::Window
                 : Platform::FrontEndOptions::Mode::Offscreen;
    if (o.mode == Platform::FrontEndOptions::Mode::Offscreen) {
        o.width = 1080;
        o.height = 1920;
    }
    o.clipLoader = &ReadClip;
    auto fe = Platform::SdlFrontEnd::Create(engine, o);
    if (!fe) {
        Platform::Debug::LogWarning("client: no display; running headless");
        return nullptr;
    }
    auto client = std::make_unique<SdlClientFrontEnd>(std::move(fe), options.screenshotPath);
    if (options.sampleWindow) client->ShowSampleWindow();
    return client;
#else
    (void)engine;
    Platform::Debug::LogWarning("client: built without SDL; running headless");
    return nullptr;
#endif
}

}  // namespace App
