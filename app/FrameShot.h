#pragma once
// A screenshot on request while the client runs: the visible front end installs the writer, and
// the demo run's player asks for a picture at the moments it is told to record (the setting
// "demo.shots"). Without a visible front end nothing is written.
#include <functional>
#include <string>

namespace App {

using FrameShotWriter = std::function<bool(const std::string& path)>;

// Installs (or, with an empty function, removes) the writer.
void SetFrameShotWriter(FrameShotWriter writer);
// Writes the frame now shown to `path` as PNG; false without a writer or when writing failed.
[[nodiscard]] bool WriteFrameShot(const std::string& path);

}  // namespace App
