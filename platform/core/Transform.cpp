/*
 * Computes world poses from local ones by recursion up the parent chain and keeps the object tree
 * consistent. A link has two sides, parent_ and the parent's children_, while a root is listed in
 * its scene's roots_ instead; RemoveFromParentList undoes either kind and SetParent builds the new
 * one. World setters convert into the parent's space and store local values. Edits end up in
 * MarkChanged, which raises the counters up the chain. Local positions go through virtual hooks,
 * so a subclass may store them in another form.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace Platform {

namespace {

template <typename List, typename T>
int IndexOf(const List& list, T* item) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return static_cast<int>(i);
    return -1;
}

template <typename List>
void MoveWithin(List& list, int from, int to) {
    // IndexOf gives -1 for an item that is not in the list. Past this check the list has at least
    // one item, so the clamp below has a valid range.
    if (from < 0) return;
    to = std::clamp(to, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto item = list[from];
    list.erase(list.begin() + from);
    // The target is the index after the move: taking a from 0 to 2 in a, b, c gives b, c, a.
    list.insert(list.begin() + to, item);
}

float NormalizeDegrees(float d) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 on the next line.
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Rounding noise just below a full turn reads as 0 instead of 359.9999.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

// Euler angles applied z, then x, then y (q = qy * qx * qz), in degrees within [0, 360).
glm::vec3 ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    const float m12 = m[2][1];
    // Rounding can push the sine slightly past 1, for which asin would return NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90 degrees, y and z turn around the same axis and only their combination is
    // known. The other branch then sets z to 0 and gives the whole turn to y.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {NormalizeDegrees(glm::degrees(x)), NormalizeDegrees(glm::degrees(y)),
            NormalizeDegrees(glm::degrees(z))};
}

glm::quat FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace

Transform::~Transform() = default;

glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = FromEuler(degrees);
    MarkChanged();
}

void Transform::MarkChanged() {
    ++localVersion_;
    // A direct parent gets both counters raised, as the loop below starts with it too. Ancestors
    // are found through parent_, so the links must be in place when this runs.
    if (parent_) ++parent_->childrenVersion_;
    for (Transform* p = parent_; p; p = p->parent_) ++p->descendantsVersion_;
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition()) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    // The whole chain is multiplied again on each call, so the cost grows with depth.
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    // Only rotation is applied, so the vector keeps its length whatever the scales in the chain.
    return rotation() * local;
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(const glm::vec3& world) {
    // Going through the hook lets a RectTransform turn the point into an anchored position;
    // writing localPosition_ directly would have no effect on its x and y.
    AssignLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
    MarkChanged();
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    // Undoes the parent's rotation: under a parent turned 90 degrees about y, a world turn of 120
    // is stored as 30.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    MarkChanged();
}

glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself. SetParent relies on
    // that to refuse an object as its own parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

void Transform::RemoveFromParentList() {
    // Must come before the unlinking, while the old ancestors can still be reached and told of the
    // change.
    MarkChanged();
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
        return;
    }
    GameObject* go = gameObject();
    if (go && go->scene_) {
        auto& roots = go->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
        go->scene_ = nullptr;
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (!go) return;
    // Setting the same parent again changes nothing, not even the place among the siblings.
    if (newParent == parent_) return;
    // Accepting such a parent would close a loop, and the walks up the parent chain would never
    // end.
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent refused: \"" + newParent->name() +
                        "\" is inside the tree of \"" + name() + "\"");
        return;
    }
    glm::vec3 worldPos{0.0f}, worldScale{1.0f};
    glm::quat worldRot{1.0f, 0.0f, 0.0f, 0.0f};
    // The world pose depends on the old parents, so it is taken before the links change.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    // Read before the unlinking, which clears the scene_ of a root.
    Scene* scene = go->scene();
    RemoveFromParentList();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    } else if (scene) {
        go->scene_ = scene;
        scene->roots_.push_back(go);
    }
    // RemoveFromParentList has told the old ancestors; this call tells the new ones.
    MarkChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Scale is divided per axis: world scale 2 under a parent scale of 4 is stored as 0.5. An
        // axis where the parent's scale is 0 cannot be divided and takes the world scale as it is.
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            localScale_[i] =
                parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    // Comes last because the active state depends on the parents, so the new links must be in
    // place. Without a current engine this step is skipped.
    if (Engine* engine = Engine::TryCurrent()) engine->PropagateActive(go);
}

int Transform::GetSiblingIndex() const {
    if (parent_) return IndexOf(parent_->children_, this);
    const GameObject* go = gameObject();
    if (go && go->scene_) return IndexOf(go->scene_->roots_, go);
    // An object with neither a parent nor a scene has no sibling list and reports 0.
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    MarkChanged();
    if (parent_) {
        MoveWithin(parent_->children_, IndexOf(parent_->children_, this), index);
        return;
    }
    GameObject* go = gameObject();
    if (go && go->scene_) MoveWithin(go->scene_->roots_, IndexOf(go->scene_->roots_, go), index);
}

void Transform::SetAsLastSibling() {
    // Larger than any real list, so MoveWithin clamps it to the last place.
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" finds the same object as "a/b".
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->name() == part) {
                next = child;
                // The first child of that name wins and there is no backtracking: if a second "a"
                // holds the "b" of "a/b", it is not found.
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    // A path that is empty or only slashes never leaves the start and gives nullptr.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// Each SetParent call takes the front child out of children_, so the loop reads the front anew
// instead of keeping an iterator.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.front()->SetParent(nullptr, true);
}

// Parent, children and change counters stay the target's own.
void Transform::CopyLocalFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
}

}  // namespace Platform
