/*
 * Turns scene text into checked JSON, and checked entries into objects. ParseScene parses the
 * text, checks the top-level members and passes each entry to ValidateObject, which calls itself
 * for the children and stops at the first error, naming the place by a path such as
 * objects[0]/children[2]. MakeObject builds one object from one entry and repeats none of these
 * checks, so an entry must have passed them first. The functions share no state.
 */
#include "platform/scene/SceneObjectFormat.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/text/CompositeFormat.h"

namespace Platform::SceneFormat {

using json = nlohmann::json;

namespace {

// Integers and fractions both count as numbers, so [1, 2.5, 3] passes for n = 3.
bool IsNumberArray(const json& v, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (const auto& e : v)
        if (!e.is_number()) return false;
    return true;
}

// Reads the elements without checking them; IsNumberArray must have accepted the value for 3
// before, and for 2 in the case of Vec2.
glm::vec3 Vec3(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}
glm::vec2 Vec2(const json& v) {
    return {v[0].get<float>(), v[1].get<float>()};
}

}  // namespace

bool ValidateObject(const json& o, const std::string& where, std::string& error,
                    const ExtraCheck& extra, int depth) {
    if (!o.is_object()) {
        error = where + " is not an object";
        return false;
    }
    // Tested before anything descends further, so the recursion ends at level 129 however deep the
    // entry goes.
    if (depth > kMaxObjectDepth) {
        error = Format("{0}: objects nest deeper than {1} levels", where, kMaxObjectDepth);
        return false;
    }
    static const std::pair<const char*, size_t> vectors[] = {
        {"position", 3},  {"euler", 3}, {"scale", 3},     {"anchorMin", 2},
        {"anchorMax", 2}, {"pivot", 2}, {"sizeDelta", 2}, {"anchoredPosition", 2}};
    // An absent member is fine, but one that is present as null fails, because null is not an
    // array.
    for (const auto& [key, n] : vectors) {
        if (o.contains(key) && !IsNumberArray(o[key], n)) {
            error = Format("{0}: \"{1}\" must be an array of {2} numbers", where, key, n);
            return false;
        }
    }
    if (o.contains("name") && !o["name"].is_string()) {
        error = where + ": \"name\" must be a string";
        return false;
    }
    if (o.contains("tag") && !o["tag"].is_string()) {
        error = where + ": \"tag\" must be a string";
        return false;
    }
    for (const char* key : {"active", "rect", "dontDestroyOnLoad"}) {
        if (o.contains(key) && !o[key].is_boolean()) {
            error = Format("{0}: \"{1}\" must be true or false", where, key);
            return false;
        }
    }
    // The type is tested first because get throws on a text. The range is compared in 64 bits, so
    // 4294967301 is refused and does not wrap to 5.
    if (o.contains("layer") && (!o["layer"].is_number_integer() || o["layer"].get<int64_t>() < 0 ||
                                o["layer"].get<int64_t>() > 31)) {
        error = where + ": \"layer\" must be an integer in 0..31";
        return false;
    }
    // The hook runs after the standard members of this object have passed and before its
    // components and children. An empty hook is skipped.
    if (extra && !extra(o, where, error)) return false;
    if (o.contains("components")) {
        if (!o["components"].is_array()) {
            error = where + ": \"components\" must be an array";
            return false;
        }
        int i = 0;
        for (const auto& c : o["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                error = where + ": every component needs a \"type\" text";
                return false;
            }
            // The hook gets the component's own path, for example objects[0]/components[1], so its
            // error can name the exact entry.
            if (extra && !extra(c, Format("{0}/components[{1}]", where, i), error)) return false;
            ++i;
        }
    }
    if (o.contains("children")) {
        if (!o["children"].is_array()) {
            error = where + ": \"children\" must be an array";
            return false;
        }
        int i = 0;
        // The index goes into the path before it is incremented, so the first child is
        // children[0].
        for (const auto& child : o["children"])
            if (!ValidateObject(child, Format("{0}/children[{1}]", where, i++), error, extra,
                                depth + 1))
                return false;
    }
    return true;
}

bool ParseScene(const std::string& jsonText, json& doc, std::string& error,
                const ExtraCheck& extra) {
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // picks up.
    doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = "it needs an \"objects\" array";
        return false;
    }
    // Only the type is checked here, so zero and negative counts pass.
    if (doc.contains("loadFrames") && !doc["loadFrames"].is_number_integer()) {
        error = "\"loadFrames\" must be an integer";
        return false;
    }
    int i = 0;
    for (const auto& o : doc["objects"])
        if (!ValidateObject(o, Format("objects[{0}]", i++), error, extra)) return false;
    return true;
}

GameObject* MakeObject(const json& o, Transform* parent) {
    // value falls back to the default when the member is absent but throws when it has another
    // type, which is why the entry must be validated first.
    const bool rect = o.value("rect", false);
    GameObject* go = GameObject::Create(o.value("name", std::string("GameObject")),
                                        rect ? TransformKind::Rect : TransformKind::Plain);
    go->SetActive(false);
    if (parent) go->transform()->SetParent(parent, false);
    go->SetLayer(o.value("layer", 0));
    go->SetTag(o.value("tag", std::string("Untagged")));
    Transform* t = go->transform();
    // Null for a plain transform, so anchors, pivot and sizes in an entry without "rect": true
    // have no effect.
    if (auto* r = go->rectTransform()) {
        if (o.contains("anchorMin")) r->SetAnchorMin(Vec2(o["anchorMin"]));
        if (o.contains("anchorMax")) r->SetAnchorMax(Vec2(o["anchorMax"]));
        if (o.contains("pivot")) r->SetPivot(Vec2(o["pivot"]));
        if (o.contains("sizeDelta")) r->SetSizeDelta(Vec2(o["sizeDelta"]));
        if (o.contains("anchoredPosition")) r->SetAnchoredPosition(Vec2(o["anchoredPosition"]));
    }
    // Applied after the rect values, so if an entry has both anchoredPosition and position,
    // position is set last.
    if (o.contains("position")) t->SetLocalPosition(Vec3(o["position"]));
    if (o.contains("euler")) t->SetLocalEulerAngles(Vec3(o["euler"]));
    if (o.contains("scale")) t->SetLocalScale(Vec3(o["scale"]));
    return go;
}

}  // namespace Platform::SceneFormat
