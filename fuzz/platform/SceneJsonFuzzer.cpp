// Feeds arbitrary text to the scene-file registration. A text that is accepted is loaded through a
// fresh engine and ticked for a few frames, so that the objects, transforms, rect layouts and the
// components it names are really built, woken, updated and destroyed. Refused texts are only
// logged. The first byte picks where the rest goes: the whole scene text, the children of a valid
// object, or the fields of a top-level object (the last two reach the object-building path from an
// empty corpus). Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"

namespace {

// A component type scene files can name: reads its fields with the usual accessors (which throw on
// a field of the wrong kind) and moves its object every frame.
class Probe : public Platform::Component {
  public:
    float speed = 0;
    std::string label;
    void Update() override {
        auto* t = gameObject()->transform();
        t->SetLocalPosition(t->localPosition() + glm::vec3(speed, 0, 0));
    }
};

void RegisterTypes() {
    Platform::ComponentTypes::Register("Probe",
                                       [](Platform::GameObject& go, const nlohmann::json& f) {
                                           auto* p = go.AddComponent<Probe>();
                                           p->speed = f.value("speed", 0.0f);
                                           p->label = f.value("label", std::string());
                                           return p;
                                       });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        RegisterTypes();
        return true;
    }();
    (void)registered;
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string text;
    switch (data[0] % 3) {
        case 0:
            text = rest;
            break;
        case 1:
            text.append(
                    R"({"loadFrames": 1, "objects": [{"name": "Root", "rect": true, "sizeDelta": [100, 50],)")
                .append(R"( "components": [{"type": "Probe", "speed": 1}], "children": [)")
                .append(rest)
                .append("]}]}");
            break;
        default:
            text.append(R"({"loadFrames": 1, "objects": [{)").append(rest).append("}]}");
            break;
    }
    Platform::LogCapture quiet;
    Platform::Engine engine;
    auto& scenes = engine.sceneManager();
    if (!scenes.RegisterSceneJson("Fuzz", text)) return 0;
    // Single load, then the same scene beside it, so the kept objects survive one unload.
    scenes.LoadScene("Fuzz");
    for (int i = 0; i < 3; ++i) engine.Tick(0.02);
    scenes.LoadScene("Fuzz", Platform::LoadSceneMode::Additive);
    for (int i = 0; i < 3; ++i) engine.Tick(0.02);
    return 0;
}
