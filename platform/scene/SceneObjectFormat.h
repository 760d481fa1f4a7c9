#pragma once
// The object entries of scene files, shared by every reader of that format (the scene manager's
// own builder and the object templates of the UI kit):
//   {"name": "Root", "active": true, "layer": 0, "tag": "Untagged", "rect": false,
//    "position": [x,y,z], "euler": [x,y,z], "scale": [x,y,z], "anchorMin": [x,y],
//    "anchorMax": [x,y], "pivot": [x,y], "sizeDelta": [x,y], "anchoredPosition": [x,y],
//    "dontDestroyOnLoad": false, "components": [{"type": "Name", ...}], "children": [ ... ]}
// A reader may accept further members; it checks them through the `extra` hook, which sees each
// object entry and each component entry.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

class GameObject;
class Transform;

namespace SceneFormat {

// Deepest nesting of objects: checking and building recurse once per level, so an unbounded depth
// would let a small file overflow the stack.
inline constexpr int kMaxObjectDepth = 128;

using ExtraCheck =
    std::function<bool(const nlohmann::json& entry, const std::string& where, std::string& error)>;

// Checks one object entry and its children; `where` names it in the error, `depth` is 1 for a
// top-level object.
bool ValidateObject(const nlohmann::json& o, const std::string& where, std::string& error,
                    const ExtraCheck& extra = {}, int depth = 1);

// Parses and checks a whole scene file ({"loadFrames": n, "objects": [entries]}); false with
// `error` set when it is malformed.
bool ParseScene(const std::string& jsonText, nlohmann::json& doc, std::string& error,
                const ExtraCheck& extra = {});

// Makes the object of a checked entry, inactive (so that components added next wake with their
// final values), under `parent` (local values kept) or at the top of the active scene, with its
// layer, tag and transform values. Components, children and the active flag are the caller's.
GameObject* MakeObject(const nlohmann::json& o, Transform* parent);

}  // namespace SceneFormat
}  // namespace Platform
