// Pointer events end to end: scripted input, the input phase, raycasts, and what each handler
// receives (click once, no click after a drag, hover chains, selection, touches, scroll).
#include "platform/ui/events/EventSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/events/ExecuteEvents.h"
#include "platform/ui/events/PointerScene_testutil.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;

// Points at the running test's event list. The handlers are created by AddComponent and have no
// link to the fixture, so they write through this.
std::vector<std::string>* g_events = nullptr;

// Records every pointer event it takes as "<object> <event>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
  public:
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    // The count is part of the text, so an unexpected double click would show up as "click2" and
    // fail the comparison.
    void OnPointerClick(PointerEventData& e) override {
        Note("click" + std::to_string(e.clickCount));
    }

  protected:
    void Note(const std::string& what) { g_events->push_back(name() + " " + what); }
};

// Adds the drag events to everything Recorder notes, so a test sees in one list how presses,
// clicks and drags are ordered.
class Dragger : public Recorder,
                public IInitializePotentialDragHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
  public:
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Note("potential");
        // Sent during the press, after the module has set useDragThreshold back to true, so
        // clearing it holds for this press and has to be done again at the next.
        if (noThreshold) e.useDragThreshold = false;
    }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& e) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    bool noThreshold = false;
};

// Takes drops and wheel events but no pointer down, click or drag, so pressing or releasing over
// it adds no such lines to the list.
class DropTarget : public Component, public IDropHandler, public IScrollHandler {
  public:
    void OnDrop(PointerEventData&) override { g_events->push_back(name() + " drop"); }
    void OnScroll(PointerEventData& e) override {
        g_events->push_back(name() + " scroll " + std::to_string(int(e.scrollDelta.y)));
    }
};

class Selectee : public Component,
                 public ISelectHandler,
                 public IDeselectHandler,
                 public IPointerDownHandler {
  public:
    void OnSelect(BaseEventData&) override { g_events->push_back(name() + " select"); }
    void OnDeselect(BaseEventData&) override { g_events->push_back(name() + " deselect"); }
    void OnPointerDown(PointerEventData& e) override {
        // By the time this runs the module has already dropped a selection that differs from the
        // pressed object, so the select handlers follow the deselect handlers of the old one.
        e.eventSystem()->SetSelectedGameObject(gameObject());
    }
};

// Joins the scripted scene to the event list. The list belongs to the fixture, so each test starts
// with an empty one, and g_events is valid from the constructor to the destructor.
class EventSystemTest : public ::testing::Test, public PointerTestScene {
  protected:
    EventSystemTest() { g_events = &events; }
    ~EventSystemTest() override { g_events = nullptr; }
    std::vector<std::string> events;
};

TEST_F(EventSystemTest, PressAndReleaseOverAHandlerClickOnce) {
    GameObject* button = Box("button", root, {100, 100}, {200, 80});
    button->AddComponent<Recorder>();
    GameObject* label = Box("label", button, {10, 10}, {50, 20});  // no handler: bubbles up
    // The point lies over the label. The press climbs from there to the button, the nearest object
    // with a handler, and both press and release resolve to the same click handler.
    input.MoveMouse({120, 115});
    Frame();
    input.PressMouse();
    Frame();
    input.ReleaseMouse();
    Frame();
    // An extra frame with no new input shows that the release is not handled a second time.
    Frame();
    EXPECT_THAT(events, ElementsAre("button enter", "button down", "button up", "button click1"));
    EXPECT_TRUE(system->IsPointerOverGameObject());
    (void)label;
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressClicksNothing) {
    Box("a", root, {0, 0}, {100, 100})->AddComponent<Recorder>();
    Box("b", root, {500, 0}, {100, 100})->AddComponent<Recorder>();
    input.MoveMouse({50, 50});
    input.PressMouse();
    Frame();
    // At the release the press is still eligible for a click, because the distance check runs
    // after the release is handled. What stops the click is that the click handler under the
    // pointer is now "b" while the press recorded "a".
    input.MoveMouse({550, 50});
    input.ReleaseMouse();
    Frame();
    // The press comes before the hover of its frame; the release before the move of its frame.
    EXPECT_THAT(events, ElementsAre("a down", "a enter", "a up", "a exit", "b enter"));
}

// Movements of the pointer between press and release: below the threshold the press stays a
// click; past it the press is a drag and never clicks, with or without a drag handler.
TEST_F(EventSystemTest, ADragBeyondTheThresholdFiresNoClick) {
    struct Case {
        const char* name;
        float move;
        bool dragHandler;
        std::vector<std::string> expected;
    };
    // The pointer moves in two equal steps against the default threshold of 10 pixels. A move of 6
    // reaches 3 and then 6, so the click survives. A move of 40 reaches 20 at the first step,
    // which ends the click and, with a drag handler, sends begin and drag together; the second
    // step sends the other drag.
    const std::vector<Case> cases = {
        {"small move", 6, false, {"t down", "t up", "t click1"}},
        {"swipe", 40, false, {"t down", "t up"}},
        {"small move on dragger", 6, true, {"t down", "t potential", "t up", "t click1"}},
        {"drag",
         40,
         true,
         {"t down", "t potential", "t begin", "t drag", "t drag", "t up", "t end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* t = Box("t", root, {0, 0}, {300, 300});
        if (c.dragHandler)
            t->AddComponent<Dragger>();
        else
            t->AddComponent<Recorder>();
        input.MoveMouse({50, 50});
        Frame();
        // Drops what the hover before the press recorded, so the comparison starts at the press.
        events.clear();
        input.PressMouse();
        Frame();
        input.MoveMouse({50 + c.move / 2, 50});
        Frame();
        input.MoveMouse({50 + c.move, 50});
        Frame();
        input.ReleaseMouse();
        Frame();
        std::erase_if(events, [](const std::string& e) { return e == "t enter" || e == "t exit"; });
        EXPECT_EQ(events, c.expected);
        DestroyImmediate(t);
        // With the old object gone, this frame lets the module notice that nothing is under the
        // pointer before the next case builds its own.
        Frame();
    }
}

TEST_F(EventSystemTest, ADragHandlerWithoutThresholdDragsFromTheFirstMove) {
    GameObject* slider = Box("s", root, {0, 0}, {300, 300});
    slider->AddComponent<Dragger>()->noThreshold = true;
    GameObject* target = Box("drop", root, {400, 0}, {100, 100});
    target->AddComponent<DropTarget>();
    input.MoveMouse({10, 10});
    input.PressMouse();
    Frame();
    // Two pixels are far below the threshold of 10, yet the drag begins because the handler
    // switched the threshold off for this press.
    input.MoveMouse({12, 10});
    Frame();
    input.MoveMouse({450, 50});
    // Move and release fall in one frame. The release is handled first and clears the drag, so no
    // further "s drag" appears; the drop goes to the object under the pointer before the dragged
    // one gets its end.
    input.ReleaseMouse();
    Frame();
    EXPECT_THAT(events, ElementsAre("s down", "s potential", "s enter", "s begin", "s drag", "s up",
                                    "drop drop", "s end", "s exit"));
}

TEST_F(EventSystemTest, HoverSendsEnterAndExitUpToTheCommonAncestor) {
    GameObject* panel = Box("panel", root, {0, 0}, {400, 400});
    panel->AddComponent<Recorder>();
    Box("left", panel, {0, 0}, {100, 100})->AddComponent<Recorder>();
    Box("right", panel, {200, 0}, {100, 100})->AddComponent<Recorder>();
    input.MoveMouse({50, 50});
    Frame();
    // From "left" to "right" the nearest common ancestor is the panel, so the panel gets neither
    // exit nor enter. Leaving for empty space has no common ancestor, and the whole chain exits,
    // innermost first.
    input.MoveMouse({250, 50});
    Frame();
    input.MoveMouse({900, 900});
    Frame();
    EXPECT_THAT(events, ElementsAre("left enter", "panel enter", "left exit", "right enter",
                                    "right exit", "panel exit"));
}

TEST_F(EventSystemTest, APressSelectsAndAPressElsewhereDeselects) {
    Box("field", root, {0, 0}, {100, 100})->AddComponent<Selectee>();
    Box("plain", root, {200, 0}, {100, 100});
    input.MoveMouse({50, 50});
    input.PressMouse();
    // Press and release in one frame are both handled, press first, so the selection is already
    // made when the frame ends.
    input.ReleaseMouse();
    Frame();
    ASSERT_NE(system->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(system->currentSelectedGameObject()->name(), "field");
    input.MoveMouse({250, 50});
    // "plain" has no select handler on itself or above it, which counts as pressing elsewhere and
    // clears the selection before any new one could be made.
    input.PressMouse();
    Frame();
    EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
    EXPECT_THAT(events, ElementsAre("field select", "field deselect"));
}

TEST_F(EventSystemTest, TouchesClickAndEachFingerIsItsOwnPointer) {
    Box("a", root, {0, 0}, {100, 100})->AddComponent<Recorder>();
    Box("b", root, {200, 0}, {100, 100})->AddComponent<Recorder>();
    input.BeginTouch(0, {50, 50});
    input.BeginTouch(1, {250, 50});
    Frame();
    // Finger 1 lifts while finger 0 stays down. Only "b" gets up, click and exit, since the state
    // of a press is kept per finger id.
    input.EndTouch(1);
    Frame();
    input.EndTouch(0);
    Frame();
    // A tap that begins and ends between two frames still clicks.
    input.BeginTouch(2, {50, 50});
    // The press and the release are seen in two successive frames, hence the two calls below. The
    // click is again "click1", because a new finger starts with fresh pointer data and no previous
    // press to count from.
    input.EndTouch(2);
    Frame();
    Frame();
    EXPECT_THAT(events, ElementsAre("a enter", "a down", "b enter", "b down", "b up", "b click1",
                                    "b exit", "a up", "a click1", "a exit", "a enter", "a down",
                                    "a up", "a click1", "a exit"));
}

TEST_F(EventSystemTest, TheWheelScrollsTheNearestScrollHandlerUpTheTree) {
    GameObject* list = Box("list", root, {0, 0}, {400, 400});
    list->AddComponent<DropTarget>();
    Box("cell", list, {0, 0}, {100, 100});
    input.MoveMouse({50, 50});
    input.ScrollWheel({0, -3});
    Frame();
    // The second frame has no wheel movement, so a single "scroll -3" shows that the delta is not
    // sent again.
    Frame();
    EXPECT_THAT(events, ElementsAre("list scroll -3"));
}

TEST_F(EventSystemTest, HitsAreSortedFrontToBackAcrossRaycasters) {
    GameObject* other = GameObject::CreateUI("Other");
    // A raycaster that reports its own object wherever the pointer is, with a sorting order the
    // test picks. It lets the test check the merge of two raycasters without drawing a second
    // canvas.
    struct Fixed : BaseRaycaster {
        void Raycast(const PointerEventData&, std::vector<RaycastResult>& out) override {
            RaycastResult r;
            r.gameObject = gameObject();
            r.module = this;
            r.sortingOrder = order;
            out.push_back(r);
        }
        Camera* eventCamera() const override { return nullptr; }
        int order = 0;
    };
    other->AddComponent<Fixed>()->order = 5;
    Box("low", root, {0, 0}, {100, 100});
    PointerEventData data(system);
    data.position = {50, 50};
    std::vector<RaycastResult> hits;
    system->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Other");
    EXPECT_EQ(hits[1].gameObject->name(), "low");
}

}  // namespace
}  // namespace Platform
