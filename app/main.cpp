// The client's entry point: parses the command line, builds the engine and the client (the
// composition root) and runs frames at the target frame rate until quit (or for --frames N).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/CompositionRoot.h"
#include "app/FrontEnd.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/text/CompositeFormat.h"

namespace {

// Ctrl-C or a termination request ends the run loop after the current frame, so the quit hooks
// (preferences saved, connections closed) run as on a normal quit.
volatile std::sig_atomic_t g_stopRequested = 0;
extern "C" void OnStopSignal(int) {
    g_stopRequested = 1;
}

struct Options {
    std::optional<long> frames;  // none: until quit
    App::FrontEndOptions frontEnd;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || n < 0) return false;
            o.frames = n;
        } else if (a == "--headless") {
            o.frontEnd.mode = App::FrontEndOptions::Mode::Headless;
        } else if (a == "--screenshot" && i + 1 < argc) {
            o.frontEnd.mode = App::FrontEndOptions::Mode::Screenshot;
            o.frontEnd.screenshotPath = argv[++i];
        } else if (a == "--sample-window") {
            o.frontEnd.sampleWindow = true;
        } else if (a == "--window-size" && i + 1 < argc) {
            // WIDTHxHEIGHT, each 64 to 8192 pixels.
            int w = 0, h = 0;
            char x = 0, rest = 0;
            if (std::sscanf(argv[++i], "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 64 ||
                h < 64 || w > 8192 || h > 8192)
                return false;
            o.frontEnd.windowWidth = w;
            o.frontEnd.windowHeight = h;
        } else if (a == "--fullscreen") {
            o.frontEnd.fullScreen = true;
        } else if (a == "--click-through") {
            o.frontEnd.clickThrough = true;
        } else if (a == "--login-shot" && i + 1 < argc) {
            o.frontEnd.loginShot = argv[++i];
        } else if (a == "--home-shot" && i + 1 < argc) {
            o.frontEnd.homeShot = argv[++i];
        } else if (a == "--guide-shots" && i + 1 < argc) {
            o.frontEnd.guideShots = argv[++i];
        } else if (a == "--window-tour" && i + 1 < argc) {
            o.frontEnd.clickThrough = true;
            o.frontEnd.tourDir = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: client [--headless | --screenshot FILE] [--frames N] [--sample-window]\n"
            "              [--window-size WIDTHxHEIGHT] [--fullscreen]\n"
            "              [--click-through [--login-shot FILE] [--home-shot FILE]]\n"
            "              [--guide-shots DIR] [--window-tour DIR]\n");
        return 2;
    }
    // A screenshot is of a few frames unless told how many.
    if (options.frontEnd.mode == App::FrontEndOptions::Mode::Screenshot && !options.frames)
        options.frames = 10;
    Platform::EngineOptions engineOptions;
    engineOptions.clock = std::make_shared<Platform::SteadyClock>();
    Platform::Engine engine(engineOptions);
    Platform::InstallEngineServices(engine);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    engine.AddFrameHook([&engine] {
        if (g_stopRequested && !engine.quitRequested()) {
            Platform::Debug::Log("client: stop requested by a signal");
            engine.RequestQuit();
        }
    });
    App::BuildClient();
    std::unique_ptr<App::FrontEnd> frontEnd = App::StartFrontEnd(engine, options.frontEnd);
    const long frames = engine.Run(options.frames);
    Platform::Debug::Log(Platform::Format("client: stopped after {0} frames", frames));
    return frontEnd && !frontEnd->Finish() ? 1 : 0;
}
