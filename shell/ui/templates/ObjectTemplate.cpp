/*
 * Turns JSON text into live object trees in two passes. Parse and RegisterScene check the
 * structure and refuse a malformed file; Build then makes the objects and components with
 * MakeTree, noting ids, and FinishTree sets the fields once references can be looked up.
 * Activation comes last, with the root after its descendants, so components wake with their fields
 * set. What can't be resolved doesn't stop a build: its path is collected in one list that
 * Instantiate and BuildRoots pass to Report. Static initialization links the class registrations
 * and installs the asset decoder.
 */
#include "shell/ui/templates/ObjectTemplate.h"

#include <unordered_set>

#include "containers/GLog.h"
#include "platform/core/RectTransform.h"
#include "platform/scene/SceneObjectFormat.h"
#include "platform/text/CompositeFormat.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/pools/AssetLoader.h"
#include "shell/ui/templates/FieldTypes.h"

namespace UI {

namespace detail {
// Defined beside the registrations of the engine's and the controls' classes: referencing them
// here links those registrations wherever templates are used.
void LinkPlatformRegistrations();
void LinkControlRegistrations();
void LinkUiRegistrations();
void LinkHyperlinkRegistrations();
void LinkKitRegistrations();
}  // namespace detail

using json = nlohmann::json;
using Platform::Format;

namespace {

// An entry without "$id" passes. The set is shared by objects and components of one file, so
// {"$id": 1, "children": [{"$id": 1}]} fails at the child. The lookups in MakeTree rely on this
// check, as a second use would overwrite the first there.
bool CheckId(const json& o, const std::string& where, std::unordered_set<long long>& ids,
             std::string& error) {
    if (!o.contains("$id")) return true;
    if (!o["$id"].is_number_integer()) {
        error = where + ": \"$id\" must be an integer";
        return false;
    }
    if (!ids.insert(o["$id"].get<long long>()).second) {
        error = Format("{0}: id {1} is used twice", where, o["$id"].get<long long>());
        return false;
    }
    return true;
}

// The scene format's checks plus unique ids over objects and components.
bool Validate(const json& o, const std::string& where, std::unordered_set<long long>& ids,
              std::string& error) {
    return Platform::SceneFormat::ValidateObject(
        o, where, error, [&ids](const json& entry, const std::string& at, std::string& problem) {
            return CheckId(entry, at, ids, problem);
        });
}

// Links a made object to the JSON it came from. The entry pointers aim into the caller's document,
// which must stay alive and unchanged until FinishTree is done; both passes run inside one Build,
// so it does.
struct Made {
    const json* entry;
    Platform::GameObject* go;
    std::string path;
    std::vector<std::pair<const json*, Platform::Component*>> components;
};

// Pass 1: the objects and their components, inactive, with the ids noted.
Platform::GameObject* MakeTree(const json& o, Platform::Transform* parent, const std::string& path,
                               TemplateIds& ids, std::vector<Made>& made,
                               std::vector<std::string>& unresolved) {
    Platform::GameObject* go = Platform::SceneFormat::MakeObject(o, parent);
    Platform::Transform* t = go->transform();
    // The path from the root, such as Panel/Content/Title, which names the place in the unresolved
    // list.
    const std::string here = path.empty() ? go->name() : path + "/" + go->name();
    if (o.contains("$id")) ids.objects[o["$id"].get<long long>()] = go;
    made.push_back(Made{&o, go, here, {}});
    // Kept as an index because the recursion below appends to the same vector and may move its
    // elements.
    const size_t mine = made.size() - 1;
    auto& registry = Framework::Core::ClassRegistry::Global();
    if (o.contains("components")) {
        for (const auto& c : o["components"]) {
            const std::string type = c["type"].get<std::string>();
            const auto* cls = registry.Find(type);
            const ComponentClass* maker = cls ? cls->FindMark<ComponentClass>(false) : nullptr;
            Platform::Component* component = nullptr;
            std::string why = "no such component class";
            try {
                // A class marked in the registry wins over a maker known to scene files. A
                // throwing maker costs just its own component: the exception text becomes the
                // reason in the report and the loop goes on.
                if (maker && maker->add) {
                    component = maker->add(*go);
                } else if (Platform::ComponentTypes::Has(type)) {
                    // A component known only to scene files: made from its JSON as scenes do.
                    component = Platform::ComponentTypes::Create(type, *go, c);
                }
            } catch (const std::exception& e) {
                why = e.what();
            }
            if (!component) {
                // The id of a failed component is not noted, so references to it have nothing to
                // resolve to.
                unresolved.push_back(here + ": component " + type + " (" + why + ")");
                continue;
            }
            if (c.contains("$id")) ids.components[c["$id"].get<long long>()] = component;
            made[mine].components.emplace_back(&c, component);
        }
    }
    if (o.contains("children"))
        for (const auto& child : o["children"]) MakeTree(child, t, here, ids, made, unresolved);
    return go;
}

// Pass 2: fields (references can now name any object of the tree), then the active flags, the
// children's first so that the root's activation wakes the whole tree.
void FinishTree(std::vector<Made>& made, const TemplateIds& ids,
                std::vector<std::string>& unresolved) {
    auto& registry = Framework::Core::ClassRegistry::Global();
    for (auto& m : made) {
        for (auto& [entry, component] : m.components) {
            const std::string where = m.path + ":" + (*entry)["type"].get<std::string>();
            // "enabled": false places a component switched off until the code turns it on.
            const json* fields = entry;
            // Declared outside the if because fields may point to it until ApplyFields has run.
            json trimmed;
            if (entry->contains("enabled")) {
                const json& enabled = (*entry)["enabled"];
                if (!enabled.is_boolean())
                    unresolved.push_back(where + ".enabled (not a boolean)");
                else if (!enabled.get<bool>())
                    component->SetEnabled(false);
                trimmed = *entry;
                // "enabled" is handled here and is not a field of the component, so it is taken
                // out of a copy before the fields are applied. This also holds for a value that
                // isn't a boolean, which is reported once and leaves the component on.
                trimmed.erase("enabled");
                fields = &trimmed;
            }
            auto ref = Framework::Core::InstanceRef::Of(component, registry);
            if (!ref) continue;  // a scene-file component: its factory read its fields
            FieldTypes::ApplyFields(*fields, ref.get(), *ref.classInfo(), ids, where, unresolved,
                                    "type");
        }
    }
    // Parents precede their children in made, so walking backwards reaches children first. Index
    // 0, the root, is left out: with three entries the loop handles 2, then 1. Build activates the
    // root afterwards.
    for (size_t i = made.size(); i-- > 1;)
        made[i].go->SetActive(made[i].entry->value("active", true));
}

Platform::GameObject* Build(const json& entry, Platform::Transform* parent,
                            std::vector<std::string>& unresolved) {
    // Fresh for each build, which is what ties references to the new tree rather than to an
    // earlier instance.
    TemplateIds ids;
    std::vector<Made> made;
    Platform::GameObject* root = MakeTree(entry, parent, "", ids, made, unresolved);
    FinishTree(made, ids, unresolved);
    root->SetActive(entry.value("active", true));
    return root;
}

void Report(const std::string& what, const std::vector<std::string>& unresolved) {
    std::string names;
    for (const auto& u : unresolved) names += (names.empty() ? "" : "; ") + u;
    Qk::GLog::LogError(
        Format("{0}: {1} field(s) left at their defaults: {2}", what, unresolved.size(), names));
}

// Returns a value just so that it can initialize the constant at the end of the file and thus run
// at startup.
bool DecoderRegistered() {
    detail::LinkPlatformRegistrations();
    detail::LinkControlRegistrations();
    detail::LinkUiRegistrations();
    detail::LinkHyperlinkRegistrations();
    detail::LinkKitRegistrations();
    ObjectTemplate::RegisterDecoder();
    return true;
}

}  // namespace

std::shared_ptr<const ObjectTemplate> ObjectTemplate::Parse(std::string address,
                                                            const std::string& text,
                                                            std::string& error) {
    // The false turns exceptions off; bad text gives a discarded value instead, which is tested
    // next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    std::unordered_set<long long> ids;
    if (!Validate(doc, "root", ids, error)) return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<const ObjectTemplate>(
        new ObjectTemplate(std::move(address), std::move(doc)));
}

Platform::GameObject* ObjectTemplate::Instantiate(Platform::Transform* parent) const {
    std::vector<std::string> unresolved;
    Platform::GameObject* root = Build(root_, parent, unresolved);
    if (!unresolved.empty() && !reported_) {
        // The flag is mutable as instances are made from a const template. Later instances with
        // the same gaps stay silent.
        reported_ = true;
        Report(Format("object template \"{0}\"", address_), unresolved);
    }
    return root;
}

void ObjectTemplate::BuildRoots(const json& objects, const std::string& where) {
    // One list for all the roots, so a scene with gaps in several objects still logs a single
    // line.
    std::vector<std::string> unresolved;
    for (const auto& o : objects) {
        Platform::GameObject* go = Build(o, nullptr, unresolved);
        if (o.value("dontDestroyOnLoad", false)) Platform::DontDestroyOnLoad(go);
    }
    if (!unresolved.empty()) Report(where, unresolved);
}

bool ObjectTemplate::RegisterScene(Platform::SceneManager& scenes, std::string name,
                                   const std::string& jsonText) {
    json doc;
    std::string error;
    std::unordered_set<long long> ids;
    Platform::SceneFormat::ParseScene(
        jsonText, doc, error,
        [&ids](const json& entry, const std::string& at, std::string& problem) {
            return CheckId(entry, at, ids, problem);
        });
    // The error text decides: a scene that fails the checks is logged and never reaches the scene
    // manager.
    if (!error.empty()) {
        Qk::GLog::LogError(Format("scene \"{0}\" is refused: {1}", name, error));
        return false;
    }
    const int frames = static_cast<int>(doc.value("loadFrames", 2LL));
    // Held by shared pointer so that copies of the builder share one document, which lives as long
    // as the builder does and can be built from on each load.
    auto objects = std::make_shared<json>(std::move(doc["objects"]));
    // Has to be formed before name is moved into the call below.
    const std::string where = Format("scene \"{0}\"", name);
    scenes.RegisterScene(
        std::move(name), [objects, where](Platform::Scene&) { BuildRoots(*objects, where); },
        frames);
    return true;
}

void ObjectTemplate::RegisterDecoder() {
    // An empty any tells the loader that decoding failed, with the reason in error; otherwise it
    // holds the shared pointer to the const template.
    AssetLoader::RegisterDecoder(
        typeid(ObjectTemplate),
        [](const std::string& address, const std::string& text, std::string& error) -> std::any {
            auto parsed = Parse(address, text, error);
            if (!parsed) return {};
            return parsed;
        });
}

// The decoder is there before any template can be asked for.
[[maybe_unused]] const bool kDecoderRegistered = DecoderRegistered();

}  // namespace UI
