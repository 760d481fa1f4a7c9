// The clicked-object query of the client's input module, and the press/release reporter.
#include "shell/ui/kit/QuillInputModule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/controls/Button.h"
#include "platform/ui/events/PointerScene_testutil.h"
#include "shell/ui/kit/ButtonPosHelper.h"

namespace Framework::UI {
namespace {

using namespace Platform;

// Asks the module in every Update (after the frame's input phase) and keeps the answers.
class ClickProbe : public Component {
  public:
    // One entry is kept per frame, with "-" for null, so a list of answers reads as a timeline of
    // frames.
    void Update() override {
        GameObject* go = module->GetCurrentClickedObject();
        answers.push_back(go ? go->name() : "-");
    }
    QuillInputModule* module = nullptr;
    std::vector<std::string> answers;
};

class QuillInputModuleTest : public ::testing::Test {
  protected:
    QuillInputModuleTest() {
        // The scene's own module goes first, leaving the event system with the one under test.
        DestroyImmediate(scene.module);
        quill = scene.system->gameObject()->AddComponent<QuillInputModule>();
        button = scene.Box("button", scene.root, {100, 100}, {300, 100});
        button->AddComponent<Button>();
        // Placed relative to the button, the label covers x 110 to 210 and y 110 to 160 on screen,
        // so (150, 120) hits it while (120, 180) hits the bare button.
        label = scene.Box("label", button, {10, 10}, {100, 50});
        scene.Box("plain", scene.root, {600, 100}, {100, 100});
        probe = GameObject::Create("probe")->AddComponent<ClickProbe>();
        probe->module = quill;
        scene.Frame();
        // The settling frame above has already recorded an answer; dropping it makes the tests
        // count from their own first frame.
        probe->answers.clear();
    }
    PointerTestScene scene;
    QuillInputModule* quill = nullptr;
    GameObject* button = nullptr;
    GameObject* label = nullptr;
    ClickProbe* probe = nullptr;
};

TEST_F(QuillInputModuleTest, TheClickedObjectIsKnownOnlyInTheFrameOfTheRelease) {
    scene.input.MoveMouse({150, 120});  // over the label, a child of the button
    scene.Frame();
    scene.input.PressMouse();
    scene.Frame();
    scene.input.ReleaseMouse();
    scene.Frame();
    scene.Frame();
    // The four frames are move, press, release and idle. The release hits the label, which is
    // reported as its selected parent.
    EXPECT_THAT(probe->answers, ::testing::ElementsAre("-", "-", "button", "-"));
}

// The plain box has no Button, so pressing it selects nothing and the raycast hit itself is
// returned.
TEST_F(QuillInputModuleTest, WithoutSelectionTheObjectUnderTheTouchIsTheAnswer) {
    scene.input.BeginTouch(0, {650, 150});
    scene.Frame();
    scene.input.EndTouch(0);
    scene.Frame();
    EXPECT_THAT(probe->answers, ::testing::ElementsAre("-", "plain"));

    // A touch released on the selected button gives the button; released beside it, nothing.
    probe->answers.clear();
    scene.input.BeginTouch(1, {150, 120});
    scene.Frame();
    scene.input.EndTouch(1);
    scene.Frame();
    scene.input.BeginTouch(2, {120, 180});
    scene.Frame();
    // The finger leaves the button before lifting: the button stays selected, but the hit is now
    // the plain box, which is not below it, so the answer is null.
    scene.input.MoveTouch(2, {650, 150});
    scene.input.EndTouch(2);
    scene.Frame();
    EXPECT_THAT(probe->answers, ::testing::ElementsAre("-", "button", "-", "-"));
}

TEST(ButtonPosHelperTest, ReportsPressAndReleaseWithTheLocalPosition) {
    PointerTestScene scene;
    GameObject* go = scene.Box("pad", scene.root, {40, 60}, {100, 100});
    std::vector<std::pair<glm::vec3, bool>> seen;
    go->AddComponent<ButtonPosHelper>()->ButtonEvent.Add(
        [&](glm::vec3 p, bool down) { seen.emplace_back(p, down); });
    scene.Tap({50, 70});
    ASSERT_EQ(seen.size(), 2u);
    // The position passed on is the pad's own (40, 60), not the tapped point (50, 70).
    EXPECT_EQ(seen[0].first, glm::vec3(40, 60, 0));
    EXPECT_TRUE(seen[0].second);
    EXPECT_FALSE(seen[1].second);
}

}  // namespace
}  // namespace Framework::UI
