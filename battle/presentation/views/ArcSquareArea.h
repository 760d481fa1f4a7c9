#pragma once
// The own hand as a fan of cards along a flat arc: an ordered list of slots, each holding one
// card, with a position on the arc, a tilt and a common scale that shrinks the cards when they
// no longer fit the area; cards tilt at once and move and scale toward their slots every frame.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Platform {
class Transform;
}

namespace Battle::Presentation {

class ArcSquareArea : public Platform::Component {
  public:
    struct Node {
        Platform::Ref<Platform::Transform> child;
        glm::vec3 targetPosition{0.0f};
        glm::vec3 targetScale{1.0f};
        float currentLerpTime = 0.0f;
        bool isEnd = true;
    };

    ArcSquareArea() = default;
    ArcSquareArea(const ArcSquareArea& other);

    float heightScale = 0.5f;
    float radianScale = 1.0f;
    float initPosPercent = 0.5f;
    float squareWidth = 1.0f;
    float orginOffset = 0.0f;
    float lerpTime = 0.0f;
    // The size of a card in the hand against its size on the board (cards held in the hand are
    // shown larger to be read and picked); the slots widen with it.
    float cardScale = 1.0f;

    // Inserts at `index`; a negative index or one not below the slot count appends.
    void AddSquare(Platform::Transform* child, int index);
    // Puts `child` into slot `index`; an index outside the slots is refused (logged), nothing
    // changes, and false is returned.
    bool SetSquare(Platform::Transform* child, int index);
    void RemoveSquare(Platform::Transform* child);
    void Replace(Platform::Transform* source, Platform::Transform* dest);
    glm::vec3 GetSquarePosition(int index, float& rotate) const;
    glm::vec3 GetNextPosition(float& rotate) const {
        return GetSquarePosition(int(children_.size()), rotate);
    }
    int GetLastIndex() const { return int(children_.size()) - 1; }
    std::vector<Platform::Transform*>& BeginAddSquareArray() { return added_; }
    void EndAddSquareArray();

    int IndexOf(const Platform::Transform* child) const;
    const std::vector<Node>& slots() const { return children_; }
    float width() const { return width_; }
    // Reads the area's width from its collider again (after the template set its size).
    void MeasureWidth();

  protected:
    void Awake() override { MeasureWidth(); }
    void Update() override;

  private:
    // The common shrink of n cards that do not fit the area at their size (1 when they do).
    float Fit(int n) const;
    // The cards' scale: cardScale, shrunk to fit.
    float Scale(int n) const { return cardScale * Fit(n); }
    void Layout(bool moving);
    void LayoutSlot(int i, bool moving);

    float width_ = 0.0f;
    float currentSquareWidth_ = 1.1f;
    std::vector<Node> children_;
    std::vector<Platform::Transform*> added_;
};

}  // namespace Battle::Presentation
