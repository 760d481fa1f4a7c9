/*
 * Reads a clip's exposed name from JSON and resolves it against the given director each time a
 * playable is made, storing the result in the behaviour's root.
 */
#include "devtools/testkit/TestTrack.h"

#include "containers/GLog.h"

namespace DevTools {

std::unique_ptr<Platform::Timeline::PlayableBehaviour> TestTrackAsset::CreatePlayable(
    Platform::Timeline::PlayableDirector& director, Platform::GameObject*) {
    auto behaviour = std::make_unique<TestTrackBe>();
    behaviour->root = light.Resolve(director);
    return behaviour;
}

void TestTrackAsset::Read(const nlohmann::json& value) {
    auto it = value.find("light");
    // A missing key keeps the current name silently; a value that is no string keeps it too, but
    // logs an error.
    if (it == value.end()) return;
    if (it->is_string())
        light.exposedName = it->get<std::string>();
    else
        Qk::GLog::LogError("TestTrackAsset: \"light\" is not a name");
}

void TestTrackAsset::Register() {
    Platform::Timeline::TimelineTypes::RegisterClip(
        kTypeName, [] { return std::make_shared<TestTrackAsset>(); });
}

}  // namespace DevTools
