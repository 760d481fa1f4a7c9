/*
 * Places children around a circle and turns that circle until a chosen child reaches angle 0.
 * Measuring and placing take their angles from the same function, so the reported size matches the
 * final positions. Arrange also publishes those angles in degrees, and the scroller picks its
 * targets from that list, so neither snapping nor selecting by index does anything until the group
 * has been arranged. Dragging turns the content directly, while releasing or selecting sets a
 * target rotation that Update approaches frame by frame.
 */
#include "shell/ui/widgets/CircleLayout.h"

#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/time/Time.h"
#include "platform/ui/events/PointerEventData.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Framework::UI {

namespace {
// Multiplying turns degrees into radians; Arrange divides by it to go back.
constexpr float kDeg = glm::pi<float>() / 180.0f;
// Degrees of content turn per pixel dragged sideways.
constexpr float kDragDegreesPerPixel = 0.05f;
}  // namespace

// ---------------------------------------------------------------------------------------------
// CircleLayoutGroup

std::vector<float> CircleLayoutGroup::ChildAngles(int n) const {
    std::vector<float> out;
    if (n < 1) return out;
    // Angles run counterclockwise from the positive x axis, as cos and sin take them further down.
    float init = initAngle * kDeg;
    float per = 0.0f;
    if (mode == LayoutMode::Hypodispersion) {
        // Divides by n, not n - 1, because the last child must not land on the first. Four
        // children from 0 stand at 0, 90, 180 and 270 degrees.
        per = 2.0f * glm::pi<float>() / static_cast<float>(n);
    } else {
        const float s = sectorAngle * kDeg;
        if (keepRadLen) {
            // A fixed arc length between neighbours: length over radius is the step in radians, so
            // 50 on a radius of 100 gives 0.5, about 28.6 degrees. A zero radius gives step 0
            // instead of a division by zero.
            per = radius != 0.0f ? keepRadLenVal / radius : 0.0f;
            if (sectorAlignCenter) {
                // Moves the start to the middle of the sector, then back by half the run of
                // children. Clockwise with a 90 degree sector, start 0, three children and a step
                // of 28.6 degrees, the start goes to -45 and back to about -16.4, which puts the
                // middle child at -45.
                init += s * (sectorAnticlockwise ? 0.5f : -0.5f);
                if (n >= 2) {
                    const float half = static_cast<float>(n - 1) * 0.5f * per;
                    init += sectorAnticlockwise ? -half : half;
                }
            }
        } else if (sectorAlignCenter) {
            // Leaves one step free at both ends of the sector. Two children in 90 degrees get a
            // step of 30 and stand at 30 and 60 when anticlockwise.
            per = s / static_cast<float>(n + 1);
            init += sectorAnticlockwise ? per : -per;
        } else {
            // Uses the full sector with a child on each edge: three children in 90 degrees stand
            // at 0, 45 and 90. A single child stays at the start, which also avoids dividing by
            // zero.
            per = n > 1 ? s / static_cast<float>(n - 1) : 0.0f;
        }
        // The step is negated last, as the branches above work with its unsigned size and give the
        // start shift its own sign.
        if (!sectorAnticlockwise) per = -per;
    }
    for (int i = 0; i < n; ++i) out.push_back(init + static_cast<float>(i) * per);
    return out;
}

void CircleLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // The layout size is the extent of the children where they will be placed.
    const auto angles = ChildAngles(static_cast<int>(rectChildren_.size()));
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    for (size_t i = 0; i < angles.size(); ++i) {
        const glm::vec2 size = rectChildren_[i]->rect().size();
        const float x = radius * std::cos(angles[i]);
        const float y = radius * std::sin(angles[i]);
        // The first child sets the bounds outright. Starting from 0 would pull the circle's centre
        // into the extent even when all children lie to one side. With no children the size stays
        // 0.
        if (i == 0 || x - size.x * 0.5f < minX) minX = x - size.x * 0.5f;
        if (i == 0 || x + size.x * 0.5f > maxX) maxX = x + size.x * 0.5f;
        if (i == 0 || y - size.y * 0.5f < minY) minY = y - size.y * 0.5f;
        if (i == 0 || y + size.y * 0.5f > maxY) maxY = y + size.y * 0.5f;
    }
    SetLayoutInputForAxis(maxX - minX, maxX - minX, 0.0f, 0);
    // Both axes are measured in this pass. The vertical pass only reports the stored height, so it
    // has to run after this one.
    extentHeight_ = maxY - minY;
}

void CircleLayoutGroup::CalculateLayoutInputVertical() {
    SetLayoutInputForAxis(extentHeight_, extentHeight_, 0.0f, 1);
}

void CircleLayoutGroup::Arrange() {
    LayoutGroup::CalculateLayoutInputHorizontal();  // the children to place
    const auto angles = ChildAngles(static_cast<int>(rectChildren_.size()));
    ChildDegList.clear();
    for (size_t i = 0; i < angles.size(); ++i) {
        Platform::RectTransform* child = rectChildren_[i];
        // Read before the anchors change, because the rect depends on them. With both anchors on
        // one point, the size delta is the size itself, so repeated calls keep the child's size.
        const glm::vec2 size = child->rect().size();
        child->SetAnchorMin(glm::vec2(0.5f));
        child->SetAnchorMax(glm::vec2(0.5f));
        child->SetPivot(glm::vec2(0.5f));
        child->SetSizeDelta(size);
        child->SetAnchoredPosition({radius * std::cos(angles[i]), radius * std::sin(angles[i])});
        const float degrees = angles[i] / kDeg;
        ChildDegList.push_back(degrees);
        // At 90 degrees, the top of the circle, a child stays upright; at 0 it turns by -90. Its
        // lower edge thus faces the centre.
        if (childLookCenter) child->SetLocalEulerAngles({0.0f, 0.0f, degrees - 90.0f});
    }
}

// ---------------------------------------------------------------------------------------------
// CircleScroller

void CircleScroller::Awake() {
    if (!Content) Content = gameObject()->rectTransform();
    if (!contentLayout && Content) contentLayout = Content->GetComponent<CircleLayoutGroup>();
}

CircleLayoutGroup* CircleScroller::Layout() {
    // Looked up again on demand, since Content may be assigned after Awake has run.
    if (!contentLayout && Content) contentLayout = Content->GetComponent<CircleLayoutGroup>();
    return contentLayout.get();
}

void CircleScroller::CancelScroll() {
    autoScrollState.Enable = false;
    autoScrollState.TargetRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The pending callback is dropped without being called; it runs only when a scroll reaches its
    // target.
    autoScrollState.OnComplete = nullptr;
}

void CircleScroller::OnPointerDown(Platform::PointerEventData&) {
    if (draggable) CancelScroll();
}

void CircleScroller::OnBeginDrag(Platform::PointerEventData& e) {
    CancelScroll();
    if (!draggable || !Content) return;
    dragging_ = true;
    scrollStartPosition_ = e.position;
    // OnDrag works from this rotation and the total distance since the start, so errors do not
    // build up from event to event. A drag of 200 pixels turns the content by 10 degrees.
    startRotation_ = Content->localRotation();
}

void CircleScroller::OnDrag(Platform::PointerEventData& e) {
    if (!dragging_ || !Content) return;
    const float degrees = (e.position.x - scrollStartPosition_.x) * kDragDegreesPerPixel;
    Content->SetLocalRotation(glm::angleAxis(degrees * kDeg, glm::vec3(0.0f, 0.0f, 1.0f)) *
                              startRotation_);
}

float CircleScroller::ContentAngle() const {
    if (!Content) return 0.0f;
    float z = Content->localEulerAngles().z;
    z = std::fmod(z, 360.0f);
    // fmod keeps the sign of its input, so negative angles are lifted first. 270 then becomes -90,
    // while 180 stays 180.
    if (z < 0.0f) z += 360.0f;
    return z > 180.0f ? z - 360.0f : z;
}

void CircleScroller::OnEndDrag(Platform::PointerEventData&) {
    // A drag that OnBeginDrag refused never set the flag, so its end must not start a scroll.
    if (!dragging_) return;
    dragging_ = false;
    CircleLayoutGroup* layout = Layout();
    if (!layout || layout->ChildDegList.empty()) return;
    const float z = ContentAngle();
    float best = layout->ChildDegList.front();
    for (float d : layout->ChildDegList)
        if (std::abs(z + d) < std::abs(z + best)) best = d;  // the first on ties
    ScrollTo(best);
}

void CircleScroller::SetTargetIndex(int i) {
    CircleLayoutGroup* layout = Layout();
    // An index outside the list changes nothing, not even the stored target. Before the first
    // Arrange the list is empty and every index is refused.
    if (!layout || i < 0 || i >= static_cast<int>(layout->ChildDegList.size())) return;
    targetIndex_ = i;
    ScrollTo(layout->ChildDegList[static_cast<size_t>(i)]);
}

void CircleScroller::ScrollTo(float degrees, std::function<void()> onComplete) {
    // Replaces a scroll already under way, whose callback is then lost.
    autoScrollState.Enable = true;
    // A child at `degrees` in the content comes to 0 when the content turns by -degrees.
    autoScrollState.TargetRotation = glm::angleAxis(-degrees * kDeg, glm::vec3(0.0f, 0.0f, 1.0f));
    autoScrollState.OnComplete = std::move(onComplete);
}

void CircleScroller::Update() {
    if (!autoScrollState.Enable || !Content) return;
    // The share of the remaining turn covered this frame. A speed of 5 and a frame of 0.02 s give
    // 0.1, so the motion slows towards the end. The cap at 1 prevents overshooting after a long
    // frame.
    const float t = std::min(1.0f, rotationSpeed * Platform::Time::deltaTime());
    const glm::quat target = autoScrollState.TargetRotation;
    const glm::quat now = glm::slerp(Content->localRotation(), target, t);
    const float remaining = glm::degrees(glm::angle(glm::inverse(target) * now));
    // A quaternion and its negative describe the same rotation, so the angle can come out the long
    // way round: 350 degrees means 10 are left.
    const float left = remaining > 180.0f ? 360.0f - remaining : remaining;
    if (left >= 1.0f) {
        Content->SetLocalRotation(now);
        return;
    }
    // Steps by a fraction would creep towards the target without quite arriving, so under one
    // degree the exact rotation is set.
    Content->SetLocalRotation(target);
    // The scroll is done: its callback runs once and the state resets.
    auto done = std::move(autoScrollState.OnComplete);
    // Reset before the call, so a callback that starts another ScrollTo does not have it wiped.
    // The callback was moved out first because the reset clears it.
    CancelScroll();
    if (done) done();
}

CLIENT_CLASS(CircleLayoutGroup, "Framework.UI.CircleLayoutGroup", void) {
    c.Mark(::UI::ComponentClass::Of<CircleLayoutGroup>());
    c.Property("mode", &CircleLayoutGroup::mode);
    c.Property("radius", &CircleLayoutGroup::radius);
    c.Property("initAngle", &CircleLayoutGroup::initAngle);
    c.Property("keepRadLen", &CircleLayoutGroup::keepRadLen);
    c.Property("keepRadLenVal", &CircleLayoutGroup::keepRadLenVal);
    c.Property("sectorAngle", &CircleLayoutGroup::sectorAngle);
    c.Property("sectorAlignCenter", &CircleLayoutGroup::sectorAlignCenter);
    c.Property("sectorAnticlockwise", &CircleLayoutGroup::sectorAnticlockwise);
    c.Property("childLookCenter", &CircleLayoutGroup::childLookCenter);
}
CLIENT_CLASS(CircleScroller, "Framework.UI.CircleScroller", void) {
    c.Mark(::UI::ComponentClass::Of<CircleScroller>());
    // Registered with its setter, so assigning the property by name starts a scroll as well as
    // storing the index.
    c.Property("TargetIndex", &CircleScroller::TargetIndex, &CircleScroller::SetTargetIndex);
    c.Property("draggable", &CircleScroller::draggable);
    c.Property("rotationSpeed", &CircleScroller::rotationSpeed);
    c.Property("Content", &CircleScroller::Content);
    c.Property("contentLayout", &CircleScroller::contentLayout);
}

// The value is not needed; initialising it runs the two registrations at program start-up.
[[maybe_unused]] const bool kCircleFields = [] {
    ::UI::FieldTypes::RegisterEnum<CircleLayoutGroup::LayoutMode>();
    ::UI::FieldTypes::RegisterReference<CircleLayoutGroup>();
    return true;
}();

}  // namespace Framework::UI
