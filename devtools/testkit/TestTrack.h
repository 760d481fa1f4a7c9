#pragma once
// A timeline clip probe: the asset holds the exposed reference "light", and the behaviour it makes
// holds that reference resolved against the playing director (`root`).
#include <memory>

#include "platform/core/Ref.h"
#include "platform/timeline/ExposedReference.h"
#include "platform/timeline/Timeline.h"

namespace DevTools {

class TestTrackBe : public Platform::Timeline::PlayableBehaviour {
  public:
    Platform::Ref<Platform::GameObject> root;
};

class TestTrackAsset : public Platform::Timeline::PlayableAsset {
  public:
    // The clip type name of the JSON form: {"type": "DevTools.TestTrackAsset", "light": "<name>"}.
    static constexpr const char* kTypeName = "DevTools.TestTrackAsset";
    Platform::Timeline::ExposedReference<Platform::GameObject> light;

    std::unique_ptr<Platform::Timeline::PlayableBehaviour> CreatePlayable(
        Platform::Timeline::PlayableDirector& director, Platform::GameObject* owner) override;
    void Read(const nlohmann::json& value) override;
    // Makes the clip type known to timeline parsing (idempotent).
    static void Register();
};

}  // namespace DevTools
