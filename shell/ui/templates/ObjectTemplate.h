#pragma once
// Object templates: a tree of scene objects with their components and serialized fields, stored
// as JSON and instantiated through the class registry.
//
// Format. A template file holds one object entry; a scene file holds {"loadFrames": n,
// "objects": [entries]}. An entry has the keys that scene files use (name, active, layer, tag,
// rect, position, euler, scale, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition,
// components, children) and may carry an integer "$id". A component entry is {"type": full class
// name, "$id": optional integer, member: value, ...}: each further member sets the registered
// property of that name (see FieldTypes.h for the value forms, references included). Ids are
// unique within a file; a reference names an id of the same file and is remapped to the objects
// made by each instantiation.
//
// Components are made by registered class name: a class registers the ComponentClass mark (and
// its properties) in the class registry. A class, property or reference that does not resolve
// leaves that field (or component) out: the tree is still made, and one log line per template
// names everything that was left at its default. Malformed structure refuses the whole file.
//
// Addresses of object templates end in kObjectTemplateSuffix; they load through AssetLoader as
// the type ObjectTemplate on a later frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace UI {

inline constexpr std::string_view kObjectTemplateSuffix = ".prefab";

// Class-registry mark of a component class that templates can create.
struct ComponentClass {
    static constexpr bool kInherited = false;  // every class makes its own kind
    Platform::Component* (*add)(Platform::GameObject&) = nullptr;

    template <typename T>
    static ComponentClass Of() {
        return {
            [](Platform::GameObject& go) -> Platform::Component* { return go.AddComponent<T>(); }};
    }
};

class ObjectTemplate {
  public:
    // Checks the structure of one object entry; null with `error` set when malformed.
    static std::shared_ptr<const ObjectTemplate> Parse(std::string address, const std::string& text,
                                                       std::string& error);

    const std::string& address() const { return address_; }
    const nlohmann::json& root() const { return root_; }

    // Makes a new tree (its root under `parent`, or a root of the active scene) with every
    // component and field; the tree wakes, active as the template says, once it is complete.
    Platform::GameObject* Instantiate(Platform::Transform* parent = nullptr) const;

    // Builds several entries as roots (a scene's objects); `where` names them in the log.
    static void BuildRoots(const nlohmann::json& objects, const std::string& where);

    // Registers a scene whose file is in the scene format above, built through the registry.
    // False (with an error logged) when the text is malformed.
    static bool RegisterScene(Platform::SceneManager& scenes, std::string name,
                              const std::string& jsonText);

    // The asset decoder of ObjectTemplate for AssetLoader (installed on first use of this class;
    // tests that replace the decoders may call it again).
    static void RegisterDecoder();

  private:
    ObjectTemplate(std::string address, nlohmann::json root)
        : address_(std::move(address)), root_(std::move(root)) {}
    std::string address_;
    nlohmann::json root_;
    mutable bool reported_ = false;  // the unresolved-fields line is written once per template
};

using ObjectTemplatePtr = std::shared_ptr<const ObjectTemplate>;

}  // namespace UI
