#pragma once
// The benchmarks' front end: a 1080 x 1920 offscreen surface drawn by SDL's software renderer,
// without sound.
#include <cstdlib>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace BenchSdl {

inline std::unique_ptr<Platform::SdlFrontEnd> OffscreenFrame(Platform::Engine& engine) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::FrontEndOptions o;
    o.mode = Platform::FrontEndOptions::Mode::Offscreen;
    o.width = 1080;
    o.height = 1920;
    o.audio = false;
    return Platform::SdlFrontEnd::Create(engine, o);
}

}  // namespace BenchSdl
