// Feeds arbitrary text to the object-template reader. A text that is accepted is instantiated
// twice through a fresh engine and ticked, so that components are made by class name, fields of
// every serializable kind (numbers, texts, vectors, records, arrays, references) are converted and
// set, references are remapped, and the trees wake and are destroyed. The first byte picks where
// the rest goes: the whole template, the members of a component of a valid root, or its children
// (the last two reach the field and building paths from an empty corpus). Nothing may crash,
// hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace FuzzTemplates {

struct Range {
    float low = 0;
    float high = 1;
    std::vector<int> marks;
};

class Probe : public Platform::Component {
  public:
    int count = 0;
    float speed = 0;
    std::string path;
    glm::vec3 offset{0.0f};
    Range range;
    std::vector<std::string> names;
    Platform::Ref<Platform::GameObject> other;
    Platform::Ref<Probe> peer;
    void Update() override {
        if (auto* p = peer.get()) p->count += 1;
        if (auto* o = other.get()) o->transform()->SetLocalPosition(offset * speed);
    }
};

CLIENT_CLASS(Range, "Fuzz.Range", void) {
    c.Property("low", &Range::low);
    c.Property("high", &Range::high);
    c.Property("marks", &Range::marks);
}
CLIENT_CLASS(Probe, "Fuzz.Probe", void) {
    c.Mark(UI::ComponentClass::Of<Probe>());
    c.Property("count", &Probe::count);
    c.Property("speed", &Probe::speed);
    c.Property("path", &Probe::path);
    c.Property("offset", &Probe::offset);
    c.Property("range", &Probe::range);
    c.Property("names", &Probe::names);
    c.Property("other", &Probe::other);
    c.Property("peer", &Probe::peer);
}

}  // namespace FuzzTemplates

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        UI::FieldTypes::RegisterRecord<FuzzTemplates::Range>();
        UI::FieldTypes::RegisterReference<FuzzTemplates::Probe>();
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
            text.append(R"({"name": "Root", "$id": 1, "rect": true, "components": [)")
                .append(R"({"type": "Fuzz.Probe", "$id": 2, )")
                .append(rest)
                .append(R"(}], "children": [{"name": "Child", "$id": 3}]})");
            break;
        default:
            text.append(
                    R"({"name": "Root", "$id": 1, "components": [{"type": "Fuzz.Probe", "$id": 2,)")
                .append(R"( "peer": {"$ref": 2}, "other": {"$ref": 3}}], "children": [)")
                .append(rest)
                .append("]}");
            break;
    }
    Platform::LogCapture quiet;
    std::string error;
    auto tmpl = UI::ObjectTemplate::Parse("Fuzz/Input.prefab", text, error);
    if (!tmpl) return 0;
    Platform::Engine engine;
    Platform::GameObject* a = tmpl->Instantiate();
    Platform::GameObject* b = tmpl->Instantiate(a->transform());
    for (int i = 0; i < 3; ++i) engine.Tick(0.02);
    Platform::Destroy(b);
    engine.Tick(0.02);
    return 0;
}
