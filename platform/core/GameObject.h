#pragma once
// Scene objects. Every object has a name, its own active flag (activeSelf) and the derived
// activeInHierarchy (itself and every ancestor active), a layer (0..31), a tag, an instance id, a
// transform (a RectTransform for user-interface objects) with a parent and ordered children, and
// its components. The engine owns them: create with GameObject::Create, destroy with Destroy /
// DestroyImmediate, and keep Ref<GameObject> across frames.
//
// Objects belong to the active scene when created (or to their parent's scene); a single-mode
// scene load destroys every object of the unloaded scenes, except the trees marked with
// DontDestroyOnLoad (root objects only).
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {

class Scene;
class RectTransform;

enum class TransformKind { Plain, Rect };

class GameObject final : public Object {
  public:
    // A new active object at the root of the active scene, with an identity transform.
    static GameObject* Create(std::string name = "GameObject",
                              TransformKind kind = TransformKind::Plain);
    // A new user-interface object (RectTransform).
    static GameObject* CreateUI(std::string name = "GameObject") {
        return Create(std::move(name), TransformKind::Rect);
    }

    // The first object active in the hierarchy with this name, searching every loaded scene's roots
    // depth first in sibling order. A name containing '/' is a path from a root ("Root/Child").
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    int layer() const { return layer_; }
    // Layers outside 0..31 are refused with an error.
    void SetLayer(int layer);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform* transform() const { return transform_; }
    // The transform as a RectTransform, or nullptr for a plain object.
    RectTransform* rectTransform() const;
    Scene* scene() const;
    // True between Destroy() and the end of the frame that carries it out.
    bool isPendingDestroy() const { return pendingDestroy_; }

    // Adds a component built from `args`. Adding a RectTransform to a plain object replaces its
    // Transform (keeping parent, children and local values) and returns it; adding a second
    // Transform returns the existing one.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // Depth first from this object, in child order; objects inactive in the hierarchy are skipped
    // unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then each ancestor.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend void Destroy(Object*, float);
    friend void DestroyImmediate(Object*);
    friend GameObject* Instantiate(const GameObject*, Transform*, bool);
    friend void DontDestroyOnLoad(Object*);

    GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    RectTransform* PromoteToRect();
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;  // the scene of a root object (children read their root's)
    int objectIndex_ = -1;    // slot in the engine's object table
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys the object (with its children and components) or the component at the end of the
// current frame (or after `delaySeconds` of scaled time). Null is ignored. Destroying a Transform
// is refused with an error: destroy its object instead.
void Destroy(Object* object, float delaySeconds = 0.0f);
// Destroys at once: OnDisable and OnDestroy run before this returns.
void DestroyImmediate(Object* object);
// Deep copy of `original`'s tree with copies of its components. With a parent, the copy is its
// last child: local values are kept unless worldPositionStays. Without one it is a root of the
// active scene at the original's world pose. The copy's root is named after the original with
// "(Clone)" appended; the copy is active when the original is (activeSelf).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
// Copies the component's object and returns the matching component of the copy.
template <typename T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original,
                                                        Transform* parent = nullptr,
                                                        bool worldPositionStays = false);
// Keeps a root object (and its tree) across single-mode scene loads. For a component, its object.
void DontDestroyOnLoad(Object* object);

// ---- template definitions ---------------------------------------------------------------------

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    if constexpr (std::is_base_of_v<Transform, T>) {
        if constexpr (std::is_same_v<T, RectTransform>) {
            return PromoteToRect();
        } else {
            return static_cast<T*>(transform_);
        }
    } else {
        Component::Cloner cloner = nullptr;
        if constexpr (std::is_copy_constructible_v<T>) cloner = &Component::CloneAs<T>;
        return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), cloner));
    }
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroying_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroying_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <typename T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent,
                                                        bool worldPositionStays) {
    if (!original || !original->gameObject()) return nullptr;
    const GameObject* source = original->gameObject();
    GameObject* copy = Instantiate(source, parent, worldPositionStays);
    if (!copy) return nullptr;
    // Same position among the object's components.
    const auto& from = source->components();
    size_t index = 0;
    for (; index < from.size(); ++index)
        if (from[index].get() == original) break;
    size_t nth = 0;
    for (size_t i = 0; i < index; ++i)
        if (dynamic_cast<const T*>(from[i].get())) ++nth;
    auto found = copy->GetComponents<T>();
    return nth < found.size() ? found[nth] : nullptr;
}

}  // namespace Platform

// Transform.h ends with the definitions that need both classes complete.
#include "platform/core/Transform.h"
