/*
 * Keeps the table of component factories, turns scene descriptions into builder functions, and
 * runs loads and unloads. A load request only queues an entry; BeginFrame counts the queued
 * entries down and activates the finished ones from the front. Activation creates the scene, makes
 * it active while its builder runs so that new root objects join it, and then notifies listeners
 * before completing the operation. Scenes live in one ordered list, with the scene for kept
 * objects held apart from it so that loads and unloads pass it by.
 */
#include "platform/scene/SceneManager.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObjectFormat.h"
#include "platform/text/CompositeFormat.h"

namespace Platform {

using json = nlohmann::json;

// ---- component types --------------------------------------------------------------------------

namespace {
// A function-local static is built on first use, so registration also works from static
// initializers in other source files, whatever their order.
std::unordered_map<std::string, ComponentTypes::Factory>& TypeTable() {
    static std::unordered_map<std::string, ComponentTypes::Factory> table;
    return table;
}
}  // namespace

// An empty name or empty factory is ignored silently. Registering a name again replaces its
// factory.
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

// Builds one object and its subtree depth first: components, then children, then the active state.
// The active state comes last, so a child's is applied before its parent's.
void BuildObject(const json& o, Transform* parent, const std::string& sceneName) {
    GameObject* go = SceneFormat::MakeObject(o, parent);
    Transform* t = go->transform();
    if (o.contains("components")) {
        for (const auto& c : o["components"]) {
            const std::string type = c["type"].get<std::string>();
            if (!ComponentTypes::Has(type)) {
                Debug::LogError(
                    Format("scene \"{0}\": unknown component type \"{1}\" on \"{2}\" is skipped",
                           sceneName, type, go->name()));
                continue;
            }
            // A failing component is logged and skipped, so the object's other components and its
            // children are still built.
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
    // The flag counts only on root objects; on a child it is ignored.
    if (!parent && o.value("dontDestroyOnLoad", false)) DontDestroyOnLoad(go);
    go->SetActive(o.value("active", true));
}

}  // namespace

// ---- SceneManager -----------------------------------------------------------------------------

SceneManager::SceneManager() {
    // Takes handle 0 and stays out of scenes_, so a Single load never unloads it and sceneCount
    // leaves it out. The starting scene takes handle 1, so the first load gets 2.
    keep_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    scenes_.push_back(std::make_unique<Scene>("Untitled", nextHandle_++));
    active_ = scenes_.front().get();
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Instance() {
    return Engine::Current().sceneManager();
}

// A frame count below 1 is raised to 1. Replacing a name affects queued loads too: activation
// looks the builder up again, although the frame count was fixed at the request.
void SceneManager::RegisterScene(std::string name, Builder builder, int loadFrames) {
    registry_[std::move(name)] = Registration{std::move(builder), loadFrames < 1 ? 1 : loadFrames};
}

bool SceneManager::RegisterSceneJson(std::string name, const std::string& jsonText) {
    json doc;
    std::string error;
    SceneFormat::ParseScene(jsonText, doc, error);
    if (!error.empty()) {
        Debug::LogError(Format("scene \"{0}\" is refused: {1}", name, error));
        return false;
    }
    const int frames = doc.value("loadFrames", 2);
    // Copying a std::function copies its captures, and Activate copies the builder. Sharing the
    // parsed objects keeps that cheap and lets the scene be loaded repeatedly from one parse.
    auto objects = std::make_shared<json>(std::move(doc["objects"]));
    // Copied in a statement of its own because name is moved from in the call below, where the
    // order in which arguments are evaluated is unspecified.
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
    // Binary mode hands the bytes to the parser without newline translation.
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
    // Nothing else happens until BeginFrame. Requesting the same name twice queues two separate
    // loads.
    pending_.push_back({op, name, mode, frames, frames});
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(const std::string& name,
                                                            LoadSceneMode mode) {
    auto op = LoadSceneAsync(name, mode);
    if (op) {
        // The entry just queued is the last one. With one frame left it reaches zero in the next
        // BeginFrame, but it still waits behind earlier loads.
        pending_.back().framesLeft = 1;
        pending_.back().framesTotal = 1;
    }
    return op;
}

void SceneManager::BeginFrame() {
    const size_t n = pending_.size();
    // Queued loads count down together, though they activate in order. If a 3-frame load and then
    // a 1-frame load are requested together, the second is ready after one frame but activates in
    // the third, right after the first.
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
        // Moved out of the queue before activation, because builders and listeners may request
        // further loads, which append to it.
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
    // A copy, because the builder or an unload listener may register this name again and replace
    // the stored function while it is needed.
    const Builder builder = it->second.builder;
    auto fresh = std::make_unique<Scene>(load.name, nextHandle_++);
    Scene* scene = fresh.get();
    Scene* previousActive = active_;
    if (load.mode == LoadSceneMode::Single) {
        // A snapshot, since UnloadNow erases from scenes_ and would invalidate a loop over it.
        std::vector<Scene*> old;
        for (auto& s : scenes_) old.push_back(s.get());
        scenes_.push_back(std::move(fresh));
        active_ = scene;  // objects made by unload hooks join the new scene
        for (Scene* s : old) UnloadNow(*s);
        // The old scene is reported as null because it has already been freed.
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
    // Restores the active scene without an activeSceneChanged event, since the switch served only
    // the building.
    if (load.mode == LoadSceneMode::Additive) active_ = previousActive;
    sceneLoaded.Invoke(*scene, load.mode);
    // Set before Complete, so whoever reacts to completion can already read the scene.
    load.operation->scene_ = scene;
    load.operation->Complete();
}

void SceneManager::UnloadNow(Scene& scene) {
    // Cleared first, so listeners cannot make the dying scene active through SetActiveScene.
    scene.loaded_ = false;
    Engine* engine = Engine::TryCurrent();
    // Destroying objects can run code that adds new roots here, so the list is checked again after
    // each pass. The limit of 8 stops an endless cycle. Each pass walks a copy because destruction
    // changes the list.
    for (int pass = 0; pass < 8 && !scene.roots_.empty(); ++pass) {
        auto roots = scene.roots_;
        for (GameObject* root : roots)
            if (engine) engine->DestroyObjectNow(root);
    }
    // Runs before the erase below, which frees the scene; the reference must not be used after
    // that.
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
    // Switching first lets activeSceneChanged listeners receive the old scene while it is still
    // alive, and keeps objects created during the unload out of it.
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

// Refuses null, a scene being unloaded and the kept objects' scene. Choosing the scene that is
// already active succeeds without an event.
bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == keep_.get()) return false;
    if (scene == active_) return true;
    Scene* old = active_;
    active_ = scene;
    activeSceneChanged.Invoke(old, scene);
    return true;
}

// Returns the earliest match when a name was loaded more than once. The kept objects' scene is not
// searched, so UnloadScene cannot reach it.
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
