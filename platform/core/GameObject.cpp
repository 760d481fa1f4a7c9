/*
 * Implements creation, lookup, activation and destruction of scene objects, plus attaching
 * components to them. Lookups walk the scenes in SearchOrder, then each scene's roots, then
 * children, and lifecycle changes are handed to the Engine. Lookups and the destroy functions
 * quietly give up when TryCurrent finds no engine, whereas Create, Attach and DontDestroyOnLoad go
 * through Engine::Current. The transform is owned by the first slot of components_, and transform_
 * is a raw pointer to it, so the two must change together.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/log/Log.h"
#include "platform/text/CompositeFormat.h"

namespace Platform {

// Leaves transform_ null and activeInHierarchy_ false; methods such as SetActive and scene
// dereference transform_, so it has to be set before they are called.
GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, TransformKind kind) {
    return Engine::Current().NewObject(std::move(name), kind, nullptr);
}

namespace {

GameObject* FindDepthFirst(GameObject* go, std::string_view name) {
    // An inactive object makes its whole subtree inactive in the hierarchy, so the branch can be
    // dropped here without looking at the children.
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (Transform* child : go->transform()->children())
        if (GameObject* found = FindDepthFirst(child->gameObject(), name)) return found;
    return nullptr;
}

// Preorder walk over active objects. False means that visit asked to stop, and it is passed up
// through every level; a skipped inactive branch returns true so that its siblings are still
// visited.
template <typename Visit>
bool VisitActive(GameObject* go, Visit& visit) {
    if (!go->activeInHierarchy()) return true;
    if (!visit(go)) return false;
    for (Transform* child : go->transform()->children())
        if (!VisitActive(child->gameObject(), visit)) return false;
    return true;
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    Engine* engine = Engine::TryCurrent();
    if (!engine || name.empty()) return nullptr;
    const auto scenes = engine->sceneManager().SearchOrder();
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        std::string_view path = name;
        // "/Root/A/B" and "Root/A/B" search alike: rootName is "Root" and rest is "A/B". With
        // "Root/" rest is empty and the root itself is the match.
        if (path.front() == '/') path.remove_prefix(1);
        const size_t cut = path.find('/');
        const std::string_view rootName = path.substr(0, cut);
        const std::string_view rest =
            cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
        for (Scene* scene : scenes) {
            for (GameObject* root : scene->GetRootGameObjects()) {
                // Several roots may share a name, so a root whose path fails or ends at an
                // inactive object doesn't end the search; the next one is tried.
                if (root->name() != rootName) continue;
                GameObject* found = root;
                if (!rest.empty()) {
                    Transform* t = root->transform()->Find(rest);
                    found = t ? t->gameObject() : nullptr;
                }
                if (found && found->activeInHierarchy()) return found;
            }
        }
        return nullptr;
    }
    for (Scene* scene : scenes)
        for (GameObject* root : scene->GetRootGameObjects())
            if (GameObject* found = FindDepthFirst(root, name)) return found;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return out;
    auto visit = [&](GameObject* go) {
        if (go->CompareTag(tag)) out.push_back(go);
        return true;
    };
    for (Scene* scene : engine->sceneManager().SearchOrder())
        for (GameObject* root : scene->GetRootGameObjects()) VisitActive(root, visit);
    return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* result = nullptr;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    auto visit = [&](GameObject* go) {
        if (go->CompareTag(tag)) {
            result = go;
            // Ends the walk at the first match; the loop below then returns without trying further
            // roots or scenes.
            return false;
        }
        return true;
    };
    for (Scene* scene : engine->sceneManager().SearchOrder())
        for (GameObject* root : scene->GetRootGameObjects())
            if (!VisitActive(root, visit)) return result;
    return result;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroying_) return;
    activeSelf_ = value;
    // activeSelf_ is already updated here, so the engine call that follows sees the new value when
    // it works through the tree.
    transform_->MarkChanged();
    if (Engine* engine = Engine::TryCurrent()) engine->PropagateActive(this);
}

void GameObject::SetLayer(int layer) {
    // A refused value such as -1 or 32 leaves the previous layer in place.
    if (layer < 0 || layer > 31) {
        Debug::LogError(Format("layer {0} of \"{1}\" is outside 0..31", layer, name_));
        return;
    }
    layer_ = layer;
}

RectTransform* GameObject::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform_);
}

// Read through the root because a child's own scene_ isn't kept up to date; moving a root to
// another scene thus moves its whole tree.
Scene* GameObject::scene() const {
    const Transform* root = transform_->root();
    return root->gameObject()->scene_;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    Engine& engine = Engine::Current();
    Component* c = component.get();
    // The owner and cloner are set and the component is stored before the engine hears of it, so
    // code run on waking can already reach its object and be found by GetComponent. On an inactive
    // object the component is registered but not woken here.
    c->gameObject_ = this;
    c->cloner_ = cloner;
    components_.push_back(std::move(component));
    engine.RegisterComponent(c);
    if (activeInHierarchy_) engine.WakeComponent(c);
    return c;
}

// Swaps the plain Transform for a RectTransform in place. An existing RectTransform is returned
// unchanged, so repeated calls are harmless.
RectTransform* GameObject::PromoteToRect() {
    if (auto* r = rectTransform()) return r;
    Transform* old = transform_;
    auto fresh = std::make_unique<RectTransform>();
    RectTransform* r = fresh.get();
    r->gameObject_ = this;
    r->parent_ = old->parent_;
    if (old->parent_) {
        // Overwrites the old pointer in its own slot, which keeps the sibling order.
        for (auto& child : old->parent_->children_)
            if (child == old) child = r;
    }
    r->children_ = std::move(old->children_);
    for (Transform* child : r->children_) child->parent_ = r;
    r->localRotation_ = old->localRotation_;
    r->localScale_ = old->localScale_;
    r->AssignLocalPosition(old->localPosition_);
    // Both this pointer and the links in parent and children must leave the old Transform before
    // the assignment to components_.front() frees it.
    transform_ = r;
    old->MarkDead();
    components_.front() = std::move(fresh);  // frees the old Transform
    return r;
}

void Destroy(Object* object, float delaySeconds) {
    if (!object || !object->alive()) return;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("a Transform cannot be destroyed on its own: destroy its object instead");
        return;
    }
    // Zero, negative and NaN delays all fail the comparison and become 0.
    engine->ScheduleDestroy(object, delaySeconds > 0.0f ? delaySeconds : 0.0);
}

void DestroyImmediate(Object* object) {
    if (!object || !object->alive()) return;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    // Transform is tested before Component because it is itself a Component and would otherwise
    // reach DestroyComponentNow.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        engine->DestroyObjectNow(go);
    } else if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("a Transform cannot be destroyed on its own: destroy its object instead");
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        engine->DestroyComponentNow(c);
    }
}

void DontDestroyOnLoad(Object* object) {
    if (!object || !object->alive()) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (!go) return;
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects: \"" + go->name() +
                          "\" has a parent");
        return;
    }
    Engine& engine = Engine::Current();
    Scene* keep = engine.sceneManager().dontDestroyOnLoadScene();
    if (go->scene_ == keep) return;
    go->transform_->RemoveFromParentList();
    // The children need no update, since scene() reads this field from their root.
    go->scene_ = keep;
    keep->roots_.push_back(go);
    go->dontDestroyOnLoad_ = true;
}

}  // namespace Platform
