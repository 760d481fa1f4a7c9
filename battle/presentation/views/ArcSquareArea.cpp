/*
 * Spreads an ordered hand of cards along a sine-shaped arc and slides them to their slots. Places
 * depend on the slot count, so adding, setting or removing a card works out all targets again
 * through Layout, and Update then closes the distance frame by frame. MeasureWidth caches the area
 * and slot widths, so it has to run again after the collider, squareWidth or cardScale changes,
 * and before the next layout.
 */
#include "battle/presentation/views/ArcSquareArea.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/time/Time.h"

namespace Battle::Presentation {

using Platform::Transform;

// Takes over the settings alone: the copy starts with no slots or pending cards and with default
// widths until its own MeasureWidth runs.
ArcSquareArea::ArcSquareArea(const ArcSquareArea& other)
    : Component(other),
      heightScale(other.heightScale),
      radianScale(other.radianScale),
      initPosPercent(other.initPosPercent),
      squareWidth(other.squareWidth),
      orginOffset(other.orginOffset),
      lerpTime(other.lerpTime),
      cardScale(other.cardScale) {}

void ArcSquareArea::MeasureWidth() {
    auto* box = GetComponent<Platform::BoxCollider>();
    width_ = box ? box->bounds().size().x : 0.0f;
    currentSquareWidth_ = squareWidth * 1.1f * cardScale;
}

float ArcSquareArea::Fit(int n) const {
    const float W = width_, S = currentSquareWidth_;
    // With W = 10 and S = 2.2, four cards need 8.8 and keep factor 1, while five need 11 and get
    // 10 / 11, about 0.91.
    if (n > 0 && W <= S * float(n) && S > 0) return W / (S * float(n));
    return 1.0f;
}

glm::vec3 ArcSquareArea::GetSquarePosition(int index, float& rotate) const {
    // Slot `index` of n, n being the present slot count (GetNextPosition asks for i = n).
    const int n = int(children_.size());
    const float W = width_;
    const float d = currentSquareWidth_ * Fit(n);
    const float pi = glm::pi<float>();
    // For those five cards d is 2, so with initPosPercent at 0.5 x runs from -4 to 4 around the
    // area's position, and index 5 gives 6.
    const float x = d * float(index) + W * initPosPercent - d * float(n - 1) / 2 - W / 2;
    // A zero-width area has no angle per slot (the ratio d / W is undefined): every slot sits at
    // the middle of the arc instead of at a position of infinities.
    const float a = W > 0 ? radianScale * (d / W) * pi : 0.0f;
    const float theta = a * float(index) + initPosPercent * pi - a * float(n - 1) / 2;
    const float y = std::sin(theta) * heightScale;
    // At theta = pi / 2 atan2 gives 90 degrees for a positive height, so the tilt is 0; smaller
    // angles tilt positive and larger ones negative. A larger orginOffset flattens the fan.
    rotate = 57.29578f * std::atan2(y + orginOffset, theta - pi / 2) - 90.0f;
    const Transform* t = transform();
    return glm::vec3(x, y, 0) + (t ? t->position() : glm::vec3(0));
}

void ArcSquareArea::LayoutSlot(int i, bool moving) {
    Node& node = children_[size_t(i)];
    float tilt = 0;
    node.targetPosition = GetSquarePosition(i, tilt);
    Transform* card = node.child.get();
    if (!card) return;
    card->SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 0, tilt))));
    const float s = Scale(int(children_.size()));
    node.targetScale = glm::vec3(s, s, 1);
    if (moving) {
        // Restarts the timer from wherever the card is now, so a layout during a slide bends the
        // path without a jump.
        node.isEnd = false;
        node.currentLerpTime = 0;
    } else {
        node.isEnd = true;
        card->SetLocalScale(node.targetScale);
        card->SetPosition(node.targetPosition);
    }
}

void ArcSquareArea::Layout(bool moving) {
    for (int i = 0; i < int(children_.size()); ++i) LayoutSlot(i, moving);
}

int ArcSquareArea::IndexOf(const Transform* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].child.get() == child) return int(i);
    return -1;
}

void ArcSquareArea::AddSquare(Transform* child, int index) {
    Node node;
    node.child = child;
    if (index < 0 || index >= int(children_.size()))
        children_.push_back(node);
    else
        children_.insert(children_.begin() + index, node);
    Layout(true);
}

bool ArcSquareArea::SetSquare(Transform* child, int index) {
    if (index < 0 || index >= int(children_.size())) {
        Qk::GLog::LogErrorFormat("hand arc: slot {0} is outside the {1} slots; card not placed",
                                 index, children_.size());
        return false;
    }
    children_[size_t(index)].child = child;
    Layout(true);
    return true;
}

void ArcSquareArea::RemoveSquare(Transform* child) {
    if (int i = IndexOf(child); i >= 0) children_.erase(children_.begin() + i);
    Layout(true);
    if (child) child->SetLocalScale({1, 1, 1});
}

void ArcSquareArea::Replace(Transform* source, Transform* dest) {
    // No layout follows: the new card inherits the slot's target and progress, and if the slot has
    // already ended it stays where it is until the next layout.
    if (int i = IndexOf(source); i >= 0) children_[size_t(i)].child = dest;
}

void ArcSquareArea::EndAddSquareArray() {
    if (added_.empty()) return;
    // The whole batch is appended before any position is computed, because the final count sets
    // the spacing. With 3 cards and 2 new ones, both new ones land on index 5.
    const int first = int(children_.size());
    for (Transform* t : added_) {
        Node node;
        node.child = t;
        children_.push_back(node);
    }
    // The new cards are placed at once at the slot after the last; the earlier ones move.
    for (int i = first; i < int(children_.size()); ++i) {
        float tilt = 0;
        Node& node = children_[size_t(i)];
        node.targetPosition = GetSquarePosition(int(children_.size()), tilt);
        const float s = Scale(int(children_.size()));
        node.targetScale = glm::vec3(s, s, 1);
        node.isEnd = true;
        if (Transform* card = node.child.get()) {
            card->SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 0, tilt))));
            card->SetLocalScale(node.targetScale);
            card->SetPosition(node.targetPosition);
        }
    }
    for (int i = 0; i < first; ++i) LayoutSlot(i, true);
    added_.clear();
}

void ArcSquareArea::Update() {
    const float dt = Platform::Time::deltaTime();
    for (Node& node : children_) {
        Transform* card = node.child.get();
        if (!card || node.isEnd) continue;
        const float t = node.currentLerpTime + dt;
        // Tested before the division, so a lerpTime of 0 arrives in the first frame.
        if (lerpTime <= t) {
            card->SetPosition(node.targetPosition);
            card->SetLocalScale(node.targetScale);
            node.isEnd = true;
            continue;
        }
        const float f = std::clamp(t / lerpTime, 0.0f, 1.0f);
        // The fraction applies to the distance still left, not to the full path: at quarter steps
        // the card has covered 0.25, 0.625, then about 0.91, and the branch above snaps it home.
        card->SetPosition(card->position() + (node.targetPosition - card->position()) * f);
        card->SetLocalScale(card->localScale() + (node.targetScale - card->localScale()) * f);
        node.currentLerpTime = t;
    }
}

}  // namespace Battle::Presentation
