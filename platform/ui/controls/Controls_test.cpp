// The controls driven through the event system by scripted input: button clicks and colour
// states, toggles in a group, slider values from the pointer, and the scroll rect's drag,
// elasticity, inertia, clamping, wheel and normalised position.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/events/PointerScene_testutil.h"

namespace Platform {
namespace {

// A graphic stand-in that records the tint and alpha the controls give it.
class FakeGraphic : public Component, public ITintTarget {
  public:
    void SetControlTint(const glm::vec4& c, float) override { tint = c; }
    void SetControlAlpha(float a) override { alpha = a; }
    glm::vec4 tint{1.0f};
    // Starts outside 0..1, so a mark that was never given an alpha fails both the 0 and the 1
    // check.
    float alpha = -1.0f;
};

// Box places by the lower left corner: {100, 100} with {200, 80} covers x 100..300 and y 100..180.
class ControlsTest : public ::testing::Test, public PointerTestScene {};

TEST_F(ControlsTest, AButtonClicksOnceAndOnlyWhileInteractable) {
    GameObject* go = Box("ok", root, {100, 100}, {200, 80});
    auto* graphic = go->AddComponent<FakeGraphic>();
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    EXPECT_EQ(button->targetGraphic.get(), graphic) << "the own graphic is the default target";

    Tap({150, 120});
    Frame();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(graphic->tint, button->colors.disabledColor);
    button->SetInteractable(true);
    Tap({500, 500});
    EXPECT_EQ(clicks, 1) << "a tap beside the button";
}

TEST_F(ControlsTest, ColourFollowsHoverPressAndSelection) {
    GameObject* go = Box("b", root, {0, 0}, {100, 100});
    auto* graphic = go->AddComponent<FakeGraphic>();
    auto* button = go->AddComponent<Button>();
    const ColorBlock& c = button->colors;
    Frame();
    EXPECT_EQ(graphic->tint, c.normalColor);
    input.MoveMouse({50, 50});
    Frame();
    EXPECT_EQ(graphic->tint, c.highlightedColor);
    // The press itself selects the button, before any release; while it is held the pressed colour
    // wins over the selected one.
    input.PressMouse();
    Frame();
    EXPECT_EQ(graphic->tint, c.pressedColor);
    EXPECT_EQ(system->currentSelectedGameObject(), go);
    // Released and moved off within one frame: neither press nor hover is left to cover the
    // selected colour, while the selection made by the press remains.
    input.ReleaseMouse();
    input.MoveMouse({500, 500});
    Frame();
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);
    EXPECT_EQ(graphic->tint, c.selectedColor);
}

TEST_F(ControlsTest, TogglesOfAGroupKeepExactlyOneOn) {
    GameObject* groupGo = GameObject::CreateUI("group");
    groupGo->transform()->SetParent(root->transform(), false);
    auto* group = groupGo->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<FakeGraphic*> marks;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The boxes start at x 0, 200 and 400 and are 100 wide, so the taps at x 450 below hit
        // toggle 2.
        GameObject* go = Box("t" + std::to_string(i), root, {i * 200.0f, 0}, {100, 100});
        auto* t = go->AddComponent<Toggle>();
        auto* mark = Box("mark", go, {0, 0}, {10, 10})->AddComponent<FakeGraphic>();
        t->graphic = mark;
        // Toggle 0 starts on. The state is set before the group is joined and before the listener
        // is added, so it leaves no entry in changes.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->onValueChanged.Add(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
        marks.push_back(mark);
    }
    Frame();
    Tap({450, 50});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(marks[0]->alpha, 0.0f);
    EXPECT_EQ(marks[2]->alpha, 1.0f);
    Tap({450, 50});  // the one that is on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    group->allowSwitchOff = true;
    Tap({450, 50});
    EXPECT_FALSE(toggles[2]->isOn());
    // The old toggle reports off before the new one reports on. The second tap is reported as 2+
    // again although the toggle was already on, and 2- comes only once switching off is allowed.
    EXPECT_THAT(changes, ::testing::ElementsAre("0-", "2+", "2+", "2-"));
}

TEST_F(ControlsTest, ASliderTakesItsValueFromThePointer) {
    GameObject* go = Box("slider", root, {100, 100}, {400, 40});
    auto* slider = go->AddComponent<Slider>();
    GameObject* area = GameObject::CreateUI("area");
    area->transform()->SetParent(go->transform(), false);
    // The area stretches over the whole slider: anchors 0 and 1 with no extra size. It runs from x
    // 100 to 500, so a pointer's share of the range is (x - 100) / 400.
    area->rectTransform()->SetAnchorMin({0, 0});
    area->rectTransform()->SetAnchorMax({1, 1});
    area->rectTransform()->SetSizeDelta({0, 0});
    GameObject* fill = GameObject::CreateUI("fill");
    fill->transform()->SetParent(area->transform(), false);
    GameObject* handle = GameObject::CreateUI("handle");
    handle->transform()->SetParent(area->transform(), false);
    handle->rectTransform()->SetSizeDelta({20, 40});
    slider->fillRect = fill->rectTransform();
    slider->handleRect = handle->rectTransform();
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.Add([&](float v) { values.push_back(v); });

    Tap({100 + 0.74f * 400, 120});  // 7.4 rounds to 7
    EXPECT_EQ(slider->value(), 7.0f);
    // The anchors follow the rounded value, 7 of 10, and not the pointer's 0.74.
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 0.7f);
    EXPECT_FLOAT_EQ(handle->rectTransform()->anchorMin().x, 0.7f);
    // Two steps from x 180 to 460: the press gives 2, the midpoint 320 gives 5.5, which rounds to
    // 6, and the end gives 9.
    Drag({100 + 0.2f * 400, 120}, {100 + 0.9f * 400, 120}, 2);
    EXPECT_EQ(slider->value(), 9.0f);
    Drag({0, 120}, {-50, 120}, 1);  // pressed left of the slider: outside, nothing changes
    EXPECT_THAT(values, ::testing::ElementsAre(7.0f, 2.0f, 6.0f, 9.0f));
}

TEST_F(ControlsTest, TheSliderDirectionDecidesWhereFillAndHandleGo) {
    // At a quarter of the range the fill covers a quarter of its parent along the slider's axis
    // and all of it across. The two reversed directions grow from the far end, so the fill runs
    // from 1 - 0.25 = 0.75 to 1 and the handle stands at 0.75.
    struct Case {
        Slider::Direction direction;
        glm::vec2 fillMin, fillMax, handle;
    };
    const Case cases[] = {
        {Slider::Direction::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}},
        {Slider::Direction::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}},
        {Slider::Direction::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}},
        {Slider::Direction::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        GameObject* go = Box("slider", root, {0, 0}, {100, 100});
        auto* slider = go->AddComponent<Slider>();
        GameObject* fill = GameObject::CreateUI("fill");
        fill->transform()->SetParent(go->transform(), false);
        GameObject* handle = GameObject::CreateUI("handle");
        handle->transform()->SetParent(go->transform(), false);
        slider->fillRect = fill->rectTransform();
        slider->handleRect = handle->rectTransform();
        slider->SetDirection(c.direction);
        slider->SetValue(0.25f);
        EXPECT_EQ(fill->rectTransform()->anchorMin(), c.fillMin);
        EXPECT_EQ(fill->rectTransform()->anchorMax(), c.fillMax);
        EXPECT_EQ(handle->rectTransform()->anchorMin(), c.handle);
        // Removed at once, so the next case's slider does not lie over this one in the same place.
        DestroyImmediate(go);
    }
}

TEST_F(ControlsTest, ASliderWhoseFillIsSetAfterItIsAddedShowsItsValueFromItsFirstFrame) {
    // Templates and scene files set the fill and handle after the component is added (and
    // enabled): the first frame must still draw the stored value, not a full bar.
    GameObject* go = Box("gauge", root, {0, 0}, {100, 20});
    auto* slider = go->AddComponent<Slider>();
    GameObject* fill = GameObject::CreateUI("fill");
    fill->transform()->SetParent(go->transform(), false);
    slider->fillRect = fill->rectTransform();
    Frame();
    // No value was set, so the default stands at the low end: the fill has no width (x 0) and full
    // height (y 1).
    EXPECT_EQ(fill->rectTransform()->anchorMax(), glm::vec2(0, 1));
}

// A view 400 wide and 500 high over content 2000 high, scrolling vertically only, which leaves
// 1500 of the content hidden.
class ScrollRectTest : public ControlsTest {
  protected:
    ScrollRectTest() {
        GameObject* view = Box("view", root, {0, 0}, {400, 500});
        scroll = view->AddComponent<ScrollRect>();
        GameObject* contentGo = GameObject::CreateUI("content");
        contentGo->transform()->SetParent(view->transform(), false);
        content = contentGo->rectTransform();
        // Anchored to the view's top, 2000 high.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 2000});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.Add([this](glm::vec2 p) { changes.push_back(p); });
        // Lets the first LateUpdate record its state, which raises nothing, so changes is still
        // empty when a test starts.
        Frame();
    }
    // 0 with the content's top in view, growing as the content moves up, to 1500 with its bottom
    // in view.
    float y() const { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<glm::vec2> changes;
};

TEST_F(ScrollRectTest, ADragMovesTheContentWithThePointerAndInertiaCarriesOn) {
    // 200 px up in four steps; the drag begins at the first step (past the threshold) and the
    // content follows the pointer from there.
    Drag({200, 100}, {200, 300}, 4, false);
    // The steps are 50 each: the drag starts at y 150, so 300 - 150 = 150 of the 200 count.
    EXPECT_FLOAT_EQ(y(), 150.0f);
    input.ReleaseMouse();
    Frame();
    const float afterRelease = y();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(y(), afterRelease + 10.0f) << "inertia after the release";
    EXPECT_GT(scroll->velocity().y, 0.0f);
    for (int i = 0; i < 600; ++i) Frame();
    // The exact 0 holds because LateUpdate snaps a speed below 1 to rest.
    EXPECT_EQ(scroll->velocity().y, 0.0f) << "the velocity decays to rest";
    EXPECT_FALSE(changes.empty());
    // Position 1 is the top and 0 the bottom: y 150 would give 1 - 150 / 1500 = 0.9.
    EXPECT_NEAR(changes.back().y, 1.0f - y() / 1500.0f, 1e-4f);
}

TEST_F(ScrollRectTest, MovementTypesAtTheBounds) {
    struct Case {
        ScrollRect::MovementType type;
        bool pulledPast;  // while held
        float restY;      // after letting go
    };
    const Case cases[] = {
        {ScrollRect::MovementType::Elastic, true, 0.0f},
        {ScrollRect::MovementType::Clamped, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        scroll->movementType = c.type;
        // Without inertia only the elastic pull can move the content after the release, so restY
        // checks the return alone.
        scroll->inertia = false;
        content->SetAnchoredPosition({0, 0});
        Frame();
        Drag({200, 400}, {200, 200}, 4, false);  // pull the top down by 200
        if (c.pulledPast) {
            // The drag starts after the first step of 50, so the pointer pulls 150 past the top.
            // The rubber lets through (1 - 1 / (150 * 0.55 / 500 + 1)) * 500, about 70.8, so y is
            // near -70.8.
            EXPECT_LT(y(), -20.0f);
            EXPECT_GT(y(), -190.0f) << "resistance grows";
        } else {
            EXPECT_EQ(y(), 0.0f);
        }
        input.ReleaseMouse();
        for (int i = 0; i < 120; ++i) Frame();
        EXPECT_NEAR(y(), c.restY, 0.01f);
    }
}

TEST_F(ScrollRectTest, NormalisedPositionAndWheel) {
    scroll->SetVerticalNormalizedPosition(0.0f);  // bottom of the content in view
    EXPECT_FLOAT_EQ(y(), 1500.0f);
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    scroll->scrollSensitivity = 30.0f;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    input.MoveMouse({200, 200});
    input.ScrollWheel({0, -2});  // wheel down scrolls down
    Frame();
    // The wheel's -2 is flipped to 2 and multiplied by the sensitivity of 30.
    EXPECT_FLOAT_EQ(y(), 60.0f);
    // Five steps up would move by -150, from 60 to -90; the clamp stops it at 0.
    input.ScrollWheel({0, 5});
    Frame();
    EXPECT_FLOAT_EQ(y(), 0.0f) << "clamped at the top";
}

TEST_F(ScrollRectTest, AButtonInsideTheContentClicksOnATapButNotAfterADrag) {
    // World 300..400 high: the content's bottom lies at 500 - 2000.
    GameObject* cell = Box("cell", content->gameObject(), {0, 1800}, {400, 100});
    int clicks = 0;
    cell->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    Frame();
    Tap({200, 350});
    EXPECT_EQ(clicks, 1);
    // The cell is carried up with the pointer, so the release is still over the button; the drag
    // alone must hold the click back.
    Drag({200, 350}, {200, 450});
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(y(), 50.0f);
}

}  // namespace
}  // namespace Platform
