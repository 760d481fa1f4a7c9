#pragma once
// Components: the behaviour attached to a scene object. Derive from Component, override the hooks
// you need, attach with GameObject::AddComponent<T>(args...). The engine owns every component.
//
// Lifecycle (each hook at most once per transition; exceptions from a hook are logged and the frame
// goes on):
//  - Awake: when the component is added to an object that is active in the hierarchy, else when
//    the object first becomes active in the hierarchy. Runs once.
//  - OnEnable: after Awake, and whenever the component is enabled while its object is active in the
//    hierarchy, or its object becomes active in the hierarchy while it is enabled.
//  - Start: once, before the component's first FixedUpdate/Update, at the start of the fixed or
//    update phase of the first frame in which it is enabled and active. A component added during
//    the update phase starts in the next frame.
//  - FixedUpdate (per fixed step), Update, LateUpdate: every frame while enabled, active and
//  started.
//  - OnDisable: when it is disabled, or its object becomes inactive in the hierarchy, or before it
//    is destroyed (only after a matching OnEnable).
//  - OnDestroy: when it is destroyed (only when Awake has run).
// Routines started on a component (StartRoutine) end when the component is destroyed or its object
// becomes inactive in the hierarchy; disabling the component alone does not stop them.
//
// Instantiate copies components with their copy constructor; a component whose copy must point at
// objects of the copied tree overrides OnCloned and maps its references through the CloneMap.
// Components that cannot be copied are left out of copies (with a warning).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace Platform {

class GameObject;
class Transform;
class Engine;
class Component;

// Originals of a copied tree mapped to their copies (objects and components).
class CloneMap {
  public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* Find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    // The copy of the referenced object when it is part of the copied tree, else the reference.
    template <typename T>
    Ref<T> Map(const Ref<T>& ref) const {
        if (Object* copy = Find(ref.get())) return Ref<T>(static_cast<T*>(copy));
        return ref;
    }
    template <typename T>
    T* Map(T* ptr) const {
        if (Object* copy = Find(ptr)) return static_cast<T*>(copy);
        return ptr;
    }

  private:
    std::unordered_map<const Object*, Object*> map_;
};

class Component : public Object, public RoutineOwner {
  public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The object's name (components have no name of their own).
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Delayed calls, kept by the engine for this component: `action` runs in the routine phase of
    // the first frame after this one in which `delaySeconds` of scaled time have passed (the timing
    // of WaitForSeconds), and for InvokeRepeating again every `repeatRate` seconds after that first
    // call (at most once per frame, no catching up after a stall). Unlike routines they go on while
    // the object is inactive; they end when cancelled or when the component is destroyed. Returns a
    // token for CancelInvoke (0 for an empty action).
    std::uint64_t Invoke(std::function<void()> action, float delaySeconds);
    std::uint64_t InvokeRepeating(std::function<void()> action, float delaySeconds,
                                  float repeatRate);
    void CancelInvoke(std::uint64_t token);
    // Cancels every delayed call of this component.
    void CancelInvoke();
    bool IsInvoking() const;

  protected:
    Component() = default;
    // Copies the enabled flag only: the copy is a new, unattached component.
    Component(const Component& other)
        : Object(other), RoutineOwner(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions mark the component so the engine stops calling a per-frame hook that its
    // class does not override: an override must not call them.
    virtual void FixedUpdate() { skipFixedUpdate_ = true; }
    virtual void Update() { skipUpdate_ = true; }
    virtual void LateUpdate() { skipLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCloned(const CloneMap& map) {}

    bool CanStartRoutines() const override;

  private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;
    friend void Destroy(Object*, float);
    friend void DestroyImmediate(Object*);
    friend GameObject* Instantiate(const GameObject*, Transform*, bool);
    friend void DontDestroyOnLoad(Object*);
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    template <typename T>
    static std::unique_ptr<Component> CloneAs(const Component& c) {
        return std::make_unique<T>(static_cast<const T&>(c));
    }

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    int listIndex_ = -1;  // slot in the engine's lifecycle list; -1 for transforms
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool pendingDestroy_ = false;
    bool skipFixedUpdate_ = false;
    bool skipUpdate_ = false;
    bool skipLateUpdate_ = false;
};

}  // namespace Platform

#include "platform/core/GameObject.h"
