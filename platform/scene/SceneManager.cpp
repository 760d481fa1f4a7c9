#include "platform/scene/SceneManager.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/log/Log.h"
#include "platform/text/CompositeFormat.h"

namespace Platform {

using json = nlohmann::json;

// ---- component types --------------------------------------------------------------------------

namespace {
std::unordered_map<std::string, ComponentTypes::Factory>& TypeTable() {
    static std::unordered_map<std::string, ComponentTypes::Factory> table;
    return table;
}
}  // namespace

void ComponentTypes::Register(std::string typeName, Factory factory) {
    if (typeName.empty() || !factory) return;
    TypeTable()[std::move(typeName)] = std::move(factory);
}

bool ComponentTypes::Has(const std::string& typeName) {
    return TypeTable().count(typeName) != 0;
}

Component* ComponentTypes::Create(const std::string& typeName, GameObject& go,
                                  const nlohmann::json& fields) {
    auto it = TypeTable().find(typeName);
    if (it == TypeTable().end()) return nullptr;
    return it->second(go, fields);
}

// ---- scene files ------------------------------------------------------------------------------

namespace {

bool IsNumberArray(const json& v, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (const auto& e : v)
        if (!e.is_number()) return false;
    return true;
}

// Deepest nesting of objects a scene file may have. Checking and building recurse once per level,
// so an unbounded depth would let a small file overflow the stack.
constexpr int kMaxObjectDepth = 128;

// Checks one object entry; `where` names it in the error, `depth` is 1 for a top-level object.
bool ValidateObject(const json& o, const std::string& where, std::string& error, int depth = 1) {
    if (!o.is_object()) {
        error = where + " is not an object";
        return false;
    }
    if (depth > kMaxObjectDepth) {
        error = Format("{0}: objects nest deeper than {1} levels", where, kMaxObjectDepth);
        return false;
    }
    static const std::pair<const char*, size_t> vectors[] = {
        {"position", 3},  {"euler", 3}, {"scale", 3},     {"anchorMin", 2},
        {"anchorMax", 2}, {"pivot", 2}, {"sizeDelta", 2}, {"anchoredPosition", 2}};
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
    if (o.contains("layer") && (!o["layer"].is_number_integer() || o["layer"].get<int64_t>() < 0 ||
                                o["layer"].get<int64_t>() > 31)) {
        error = where + ": \"layer\" must be an integer in 0..31";
        return false;
    }
    if (o.contains("components")) {
        if (!o["components"].is_array()) {
            error = where + ": \"components\" must be an array";
            return false;
        }
        for (const auto& c : o["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                error = where + ": every component needs a \"type\" text";
                return false;
            }
        }
    }
    if (o.contains("children")) {
        if (!o["children"].is_array()) {
            error = where + ": \"children\" must be an array";
            return false;
        }
        int i = 0;
        for (const auto& child : o["children"])
            if (!ValidateObject(child, Format("{0}/children[{1}]", where, i++), error, depth + 1))
                return false;
    }
    return true;
}

glm::vec3 Vec3(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}
glm::vec2 Vec2(const json& v) {
    return {v[0].get<float>(), v[1].get<float>()};
}

void BuildObject(const json& o, Transform* parent, const std::string& sceneName) {
    const bool rect = o.value("rect", false);
    GameObject* go = GameObject::Create(o.value("name", std::string("GameObject")),
                                        rect ? TransformKind::Rect : TransformKind::Plain);
    // Configure while inactive so components wake with their final values.
    const bool active = o.value("active", true);
    go->SetActive(false);
    if (parent) go->transform()->SetParent(parent, false);
    go->SetLayer(o.value("layer", 0));
    go->SetTag(o.value("tag", std::string("Untagged")));
    Transform* t = go->transform();
    if (auto* r = go->rectTransform()) {
        if (o.contains("anchorMin")) r->SetAnchorMin(Vec2(o["anchorMin"]));
        if (o.contains("anchorMax")) r->SetAnchorMax(Vec2(o["anchorMax"]));
        if (o.contains("pivot")) r->SetPivot(Vec2(o["pivot"]));
        if (o.contains("sizeDelta")) r->SetSizeDelta(Vec2(o["sizeDelta"]));
        if (o.contains("anchoredPosition")) r->SetAnchoredPosition(Vec2(o["anchoredPosition"]));
    }
    if (o.contains("position")) t->SetLocalPosition(Vec3(o["position"]));
    if (o.contains("euler")) t->SetLocalEulerAngles(Vec3(o["euler"]));
    if (o.contains("scale")) t->SetLocalScale(Vec3(o["scale"]));
    if (o.contains("components")) {
        for (const auto& c : o["components"]) {
            const std::string type = c["type"].get<std::string>();
            if (!ComponentTypes::Has(type)) {
                Debug::LogError(
                    Format("scene \"{0}\": unknown component type \"{1}\" on \"{2}\" is skipped",
                           sceneName, type, go->name()));
                continue;
            }
            try {
                ComponentTypes::Create(type, *go, c);
            } catch (const std::exception& e) {
                Debug::LogError(Format("scene \"{0}\": component \"{1}\" on \"{2}\" failed: {3}",
                                       sceneName, type, go->name(), e.what()));
            }
        }
    }
    if (o.contains("children"))
        for (const auto& child : o["children"]) BuildObject(child, t, sceneName);
    if (!parent && o.value("dontDestroyOnLoad", false)) DontDestroyOnLoad(go);
    go->SetActive(active);
}

}  // namespace

// ---- SceneManager -----------------------------------------------------------------------------

SceneManager::SceneManager() {
    keep_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    scenes_.push_back(std::make_unique<Scene>("Untitled", nextHandle_++));
    active_ = scenes_.front().get();
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Instance() {
    return Engine::Current().sceneManager();
}

void SceneManager::RegisterScene(std::string name, Builder builder, int loadFrames) {
    registry_[std::move(name)] = Registration{std::move(builder), loadFrames < 1 ? 1 : loadFrames};
}

bool SceneManager::RegisterSceneJson(std::string name, const std::string& jsonText) {
    json doc = json::parse(jsonText, nullptr, false);
    std::string error;
    if (doc.is_discarded()) {
        error = "not valid JSON";
    } else if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = "it needs an \"objects\" array";
    } else if (doc.contains("loadFrames") && !doc["loadFrames"].is_number_integer()) {
        error = "\"loadFrames\" must be an integer";
    } else {
        int i = 0;
        for (const auto& o : doc["objects"])
            if (!ValidateObject(o, Format("objects[{0}]", i++), error)) break;
    }
    if (!error.empty()) {
        Debug::LogError(Format("scene \"{0}\" is refused: {1}", name, error));
        return false;
    }
    const int frames = doc.value("loadFrames", 2);
    auto objects = std::make_shared<json>(std::move(doc["objects"]));
    const std::string sceneName = name;
    RegisterScene(
        std::move(name),
        [objects, sceneName](Scene&) {
            for (const auto& o : *objects) BuildObject(o, nullptr, sceneName);
        },
        frames);
    return true;
}

bool SceneManager::RegisterSceneFile(std::string name, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError(Format("scene \"{0}\": cannot read \"{1}\"", name, file.string()));
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return RegisterSceneJson(std::move(name), text.str());
}

bool SceneManager::HasScene(const std::string& name) const {
    return registry_.count(name) != 0;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                                 LoadSceneMode mode) {
    auto it = registry_.find(name);
    if (it == registry_.end()) {
        Debug::LogError(Format("scene \"{0}\" cannot be loaded: it is not registered", name));
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>(name);
    const int frames = it->second.loadFrames;
    pending_.push_back({op, name, mode, frames, frames});
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(const std::string& name,
                                                            LoadSceneMode mode) {
    auto op = LoadSceneAsync(name, mode);
    if (op) {
        pending_.back().framesLeft = 1;
        pending_.back().framesTotal = 1;
    }
    return op;
}

void SceneManager::BeginFrame() {
    const size_t n = pending_.size();
    for (size_t i = 0; i < n; ++i) {
        PendingLoad& load = pending_[i];
        if (load.framesLeft > 0) --load.framesLeft;
        if (load.framesLeft > 0) {
            load.operation->SetProgress(0.9f *
                                        static_cast<float>(load.framesTotal - load.framesLeft) /
                                        static_cast<float>(load.framesTotal));
        } else {
            load.operation->SetProgress(0.9f);
        }
    }
    size_t activated = 0;
    while (activated < n && !pending_.empty() && pending_.front().framesLeft == 0 &&
           pending_.front().operation->allowSceneActivation()) {
        PendingLoad load = std::move(pending_.front());
        pending_.pop_front();
        ++activated;
        Activate(load);
    }
}

void SceneManager::Activate(PendingLoad& load) {
    auto it = registry_.find(load.name);
    if (it == registry_.end()) {
        Debug::LogError(Format("scene \"{0}\" was unregistered while loading", load.name));
        load.operation->Complete();
        return;
    }
    const Builder builder = it->second.builder;
    auto fresh = std::make_unique<Scene>(load.name, nextHandle_++);
    Scene* scene = fresh.get();
    Scene* previousActive = active_;
    if (load.mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (auto& s : scenes_) old.push_back(s.get());
        scenes_.push_back(std::move(fresh));
        active_ = scene;  // objects made by unload hooks join the new scene
        for (Scene* s : old) UnloadNow(*s);
        activeSceneChanged.Invoke(nullptr, scene);
    } else {
        scenes_.push_back(std::move(fresh));
        active_ = scene;
    }
    try {
        if (builder) builder(*scene);
    } catch (const std::exception& e) {
        Debug::LogError(Format("scene \"{0}\": building failed: {1}", load.name, e.what()));
    }
    if (load.mode == LoadSceneMode::Additive) active_ = previousActive;
    sceneLoaded.Invoke(*scene, load.mode);
    load.operation->scene_ = scene;
    load.operation->Complete();
}

void SceneManager::UnloadNow(Scene& scene) {
    scene.loaded_ = false;
    Engine* engine = Engine::TryCurrent();
    for (int pass = 0; pass < 8 && !scene.roots_.empty(); ++pass) {
        auto roots = scene.roots_;
        for (GameObject* root : roots)
            if (engine) engine->DestroyObjectNow(root);
    }
    sceneUnloaded.Invoke(scene);
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if (it->get() == &scene) {
            if (active_ == &scene) active_ = nullptr;
            scenes_.erase(it);
            break;
        }
    }
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

bool SceneManager::UnloadScene(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (!scene || scenes_.size() < 2) return false;
    if (active_ == scene) {
        for (auto& s : scenes_)
            if (s.get() != scene) {
                SetActiveScene(s.get());
                break;
            }
    }
    UnloadNow(*scene);
    return true;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == keep_.get()) return false;
    if (scene == active_) return true;
    Scene* old = active_;
    active_ = scene;
    activeSceneChanged.Invoke(old, scene);
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) return nullptr;
    return scenes_[index].get();
}

std::vector<Scene*> SceneManager::SearchOrder() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    out.push_back(keep_.get());
    return out;
}

}  // namespace Platform
