#pragma once
// Position, rotation and scale of a scene object, relative to its parent, and the object tree
// itself (parent, ordered children, sibling index). World values are computed from the chain of
// parents on demand: world = parent.localToWorld * T(localPosition) * R(localRotation) *
// S(localScale).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace Platform {

class Transform : public Component {
  public:
    ~Transform() override;

    // Position of the object's origin in its parent's space. For a RectTransform it follows from
    // the anchored position and the parent's rect.
    glm::vec3 localPosition() const { return ComputeLocalPosition(); }
    void SetLocalPosition(const glm::vec3& p) {
        AssignLocalPosition(p);
        MarkChanged();
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        MarkChanged();
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        MarkChanged();
    }
    // Degrees, as x/y/z rotations applied z, then x, then y.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // Product of the scales up the chain (exact without rotated, non-uniformly scaled parents).
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Moves the object under `parent` (nullptr: root of its scene) as its last child. With
    // worldPositionStays the world position, rotation and scale are kept, else the local values.
    // A parent inside the object's own tree is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(children_.size()); }
    // nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Index among the parent's children (or the scene's roots).
    int GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'; nullptr when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    // Makes every child a root, keeping world poses.
    void DetachChildren();

    // Change counters, so that the user-interface rebuild notices edits without a callback per
    // change. localVersion counts changes of this transform's own local values, parent, sibling
    // place and activation; childrenVersion those of its direct children (added, removed, moved,
    // activated); descendantsVersion those of anything below it.
    std::uint64_t localVersion() const { return localVersion_; }
    std::uint64_t childrenVersion() const { return childrenVersion_; }
    std::uint64_t descendantsVersion() const { return descendantsVersion_; }
    void MarkChanged();

  protected:
    Transform() = default;
    Transform(const Transform&) = default;
    virtual glm::vec3 ComputeLocalPosition() const { return localPosition_; }
    virtual void AssignLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    // Copies the local values of another transform of the same kind (Instantiate).
    virtual void CopyLocalFrom(const Transform& other);

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

  private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    friend void Destroy(Object*, float);
    friend void DestroyImmediate(Object*);
    friend GameObject* Instantiate(const GameObject*, Transform*, bool);
    friend void DontDestroyOnLoad(Object*);
    void RemoveFromParentList();
    std::vector<Transform*>& SiblingList() const;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t localVersion_ = 0;
    std::uint64_t childrenVersion_ = 0;
    std::uint64_t descendantsVersion_ = 0;
};

}  // namespace Platform

#include "platform/core/GameObjectInl.h"
