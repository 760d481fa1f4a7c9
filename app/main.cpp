// The client's composition root: parses the command line, builds the engine and runs frames at the
// target frame rate until quit (or for --frames N).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/log/Log.h"

namespace {

struct Options {
    long frames = -1;  // -1: until quit
    bool headless = true;
    int frameRate = 60;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            o.frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || o.frames < 0) return false;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            return false;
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
        std::fprintf(stderr, "usage: client [--headless] [--frames N]\n");
        return 2;
    }
    Platform::Debug::Log("client: no shell yet, running an empty scene (headless)");
    const auto frameTime = std::chrono::microseconds(1'000'000 / options.frameRate);
    auto next = std::chrono::steady_clock::now();
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        next += frameTime;
        std::this_thread::sleep_until(next);
    }
    Platform::Debug::Log("client: stopped after " + std::to_string(options.frames) + " frames");
    return 0;
}
