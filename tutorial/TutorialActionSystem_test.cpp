// The guide action runner with frames driven by hand: the switch, skipped rows, the panel lift in
// its two forms, the next-action conditions, the 3-second retry and the "guide" report.
#include "tutorial/TutorialActionSystem.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "battle/presentation/views/SmallComponents.h"
#include "platform/core/LayerMask.h"
#include "platform/input/InputDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tutorial/action/GuideRunnerFixture_testutil.h"

namespace Tutorial {
namespace {

using Testing::ActionRow;

class RunnerTest : public Testing::GuideRunnerFixture {};

TEST_F(RunnerTest, SwitchOffQueuesNothingAndTheRoutineStaysIdle) {
    Actions(ActionRow(1, 1, 1, "1", "", "", 0, "", 0));
    root->isRunGuide = false;
    Start();
    runner.AddAction(1);
    EXPECT_TRUE(runner.queue().empty());
    for (int i = 0; i < 8; ++i) {
        Tick();
        EXPECT_TRUE(runner.IsActionComplete());
    }
    EXPECT_TRUE(runner.isRunning());
    EXPECT_FALSE(log.Contains("run action"));
}

TEST_F(RunnerTest, CheckTypeTwoPlaysReportsAndChainsNothing) {
    // A server request with a mark and a next action, skipped by its check type.
    Actions(ActionRow(10, 3, 2, "55", "", "", 0, "", 11, 1, "skipped") +
            ActionRow(11, 1, 1, "1", "", "", 0, "", 0));
    Start();
    runner.AddAction(10);
    EXPECT_FALSE(runner.IsActionComplete());
    Tick();  // the idle wait of 0.2 s ends in the first frame
    EXPECT_TRUE(Ran("run action REQ_SERVER_RUN 10"));
    EXPECT_TRUE(runner.IsActionComplete());
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_FALSE(log.Contains("run action OPEN_TRIGGER 11"));
    EXPECT_FALSE(log.Contains("no game connector"));  // the request was not even tried
    EXPECT_TRUE(Platform::Analytics::recorded().empty());
    EXPECT_TRUE(runner.dataCenterTimeNodes().empty());
}

TEST_F(RunnerTest, PanelLiftAtOnceWithoutMarkOrNextAndQueuedWithBoth) {
    Actions(ActionRow(20, 308004, 1, "PanelX", "", "", 0, "", 21, 1, "lift") +
            ActionRow(21, 1, 1, "1", "", "", 0, "", 0));
    Start();
    auto* canvas = Battle::Presentation::GuideUICanvas::s_instance;
    ASSERT_NE(canvas, nullptr);  // the runner gave the guide layer its canvas
    EXPECT_EQ(canvas->transform(), UI::UIRoot::Layer(UI::UIRoot::kGuideLayer));
    const int guideLayer = Platform::LayerMask::NameToLayer("GuideUI");

    Platform::GameObject* open = OpenPanel("PanelX");
    runner.AddAction(20);
    EXPECT_EQ(open->transform()->parent(), canvas->transform());
    EXPECT_EQ(open->layer(), guideLayer);
    EXPECT_TRUE(runner.IsActionComplete());
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_FALSE(log.Contains("run action"));
    EXPECT_TRUE(Platform::Analytics::recorded().empty());

    // Not open yet: queued; the panel opens 1 s later and the queued action lifts it.
    Platform::DestroyImmediate(open);
    runner.AddAction(20);
    ASSERT_EQ(runner.queue().size(), 1u);
    Platform::GameObject* later = nullptr;
    for (int i = 0; i < 12; ++i) {
        if (i == 4) later = OpenPanel("PanelX");
        Tick();
        if (i < 4) EXPECT_FALSE(runner.IsActionComplete()) << "frame " << i;
    }
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->transform()->parent(), canvas->transform());
    EXPECT_EQ(later->layer(), guideLayer);
    EXPECT_EQ(Platform::Analytics::recorded().size(), 1u);
    EXPECT_TRUE(Ran("run action OPEN_TRIGGER 21"));
    EXPECT_EQ(Count("找不到目标点 PanelX"), 0u);
}

TEST_F(RunnerTest, TimeDelayChainStartsTheNextOnItsFrameAndNeverReadsIdle) {
    Actions(ActionRow(30, 1, 1, "1", "", "", 1, "1.5", 31) +
            ActionRow(31, 2, 1, "1", "", "", 0, "", 0));
    runner.AddAction(30);
    const long started = Platform::Time::frameCount();
    Start();  // the queued action starts at once: its effect is now
    EXPECT_TRUE(Ran("run action OPEN_TRIGGER 30"));
    long chainedAt = -1;
    for (int i = 0; i < 12 && chainedAt < 0; ++i) {
        const long frame = Tick();
        EXPECT_FALSE(runner.IsActionComplete()) << "frame " << frame;
        if (Ran("run action CLOSE_TRIGGER 31")) chainedAt = frame;
    }
    // 1.5 s of 0.25-s frames end in the sixth frame; A ends a frame later and B starts then.
    EXPECT_EQ(chainedAt - started, 7);
    EXPECT_FALSE(runner.IsActionComplete());  // B's own last frame is still to come
    Tick();
    EXPECT_TRUE(runner.IsActionComplete());
}

TEST_F(RunnerTest, ClickOnNamedObjectChainsInEitherOrderButNotFromEarlierClicks) {
    struct Case {
        const char* name;
        std::vector<std::string> beforeCondition;  // clicked before the action ran
        std::vector<std::string> clicks;           // clicked in one frame while it waits
        bool chains;
    } cases[] = {
        {"other then wanted", {}, {"BtnA", "BtnB"}, true},
        {"wanted then other", {}, {"BtnB", "BtnA"}, true},
        {"only other", {}, {"BtnA"}, false},
        {"wanted before the wait", {"BtnB"}, {}, false},
    };
    Actions(ActionRow(40, 1, 1, "1", "", "", 3, "BtnB", 41) +
            ActionRow(41, 2, 1, "1", "", "", 0, "", 0));
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        for (const auto& name : c.beforeCondition) Click(name);
        Tick();  // delivered before the action is taken
        runner.AddAction(40);
        Tick();  // taken: now catching
        EXPECT_TRUE(runner.isCatchClickEvent());
        for (const auto& name : c.clicks) Click(name);
        Tick();
        Tick();
        EXPECT_EQ(Ran("run action CLOSE_TRIGGER 41"), c.chains);
        EXPECT_EQ(Ran("Check Click Object 40 BtnB"), c.chains);
        if (c.chains) {
            for (const auto& name : c.clicks) EXPECT_TRUE(Ran("click " + name));
            EXPECT_FALSE(runner.isCatchClickEvent());
            Tick();
            EXPECT_TRUE(runner.IsActionComplete());
        } else {
            // Still waiting: release it for the next case.
            Click("BtnB");
            for (int i = 0; i < 3; ++i) Tick();
            EXPECT_TRUE(Ran("run action CLOSE_TRIGGER 41"));
        }
        EXPECT_TRUE(runner.IsActionComplete());
    }
}

TEST_F(RunnerTest, MouseClickChainsInTheFrameThePointerWentDown) {
    Actions(ActionRow(50, 1, 1, "1", "", "", 2, "", 51) +
            ActionRow(51, 2, 1, "1", "", "", 0, "", 0));
    Start();
    runner.AddAction(50);
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_TRUE(runner.queue().empty());
    EXPECT_FALSE(runner.IsActionComplete());  // waiting for the pointer
    auto& device = Platform::InputDevice::Current();
    device.PressMouse();
    Tick();  // queued in the press frame, started when the action's last frame has passed
    EXPECT_EQ(runner.queue().size(), 1u);
    EXPECT_FALSE(Ran("run action CLOSE_TRIGGER 51"));
    device.ReleaseMouse();
    Tick();
    EXPECT_TRUE(Ran("run action CLOSE_TRIGGER 51"));
}

TEST_F(RunnerTest, RetryActsWhenTheTargetComesAndLogsOnceAtThreeSeconds) {
    struct Case {
        const char* name;
        int openAtFrame;  // -1: never
        bool shown;
    } cases[] = {{"opened after 2 s", 8, true}, {"never opened", -1, false}};
    Actions(ActionRow(60, 200003, 1, "PanelY", "Node1", "1", 0, "", 61, 1, "retry") +
            ActionRow(61, 2, 1, "1", "", "", 0, "", 0));
    Start();
    Tick();  // past the first idle wait
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        const size_t reportsBefore = Platform::Analytics::recorded().size();
        runner.AddAction(60);
        Tick();  // taken in this frame; the first look finds nothing
        const double began = Platform::Time::timeAsDouble();
        Platform::GameObject* node = nullptr;
        double timedOutAfter = -1;
        for (int f = 1; f <= 16; ++f) {
            if (f == c.openAtFrame) {
                Platform::GameObject* panel = OpenPanel("PanelY");
                node = Platform::GameObject::Create("Node1");
                node->transform()->SetParent(panel->transform(), false);
                node->SetActive(false);
            }
            Tick();
            if (timedOutAfter < 0 && Ran("找不到目标点 PanelY"))
                timedOutAfter = Platform::Time::timeAsDouble() - began;
        }
        if (c.shown) {
            EXPECT_TRUE(node->activeSelf());
            EXPECT_LT(timedOutAfter, 0.0);
        } else {
            EXPECT_DOUBLE_EQ(timedOutAfter, 3.0);
            EXPECT_EQ(Count("找不到目标点 PanelY"), 1u);
        }
        // Mark and next action happen either way.
        EXPECT_EQ(Platform::Analytics::recorded().size(), reportsBefore + 1);
        EXPECT_TRUE(Ran("run action CLOSE_TRIGGER 61"));
        if (node) Platform::DestroyImmediate(node->transform()->parent()->gameObject());
    }
}

TEST_F(RunnerTest, GuideReportKeysInOrderAndWholeSecondsSinceThePrevious) {
    Actions(ActionRow(70, 1, 1, "1", "", "", 0, "", 0, 1, "first") +
            ActionRow(71, 1, 1, "1", "", "", 0, "", 0, 1, "second"));
    Start();
    runner.AddAction(70);
    Tick();
    for (int i = 0; i < 11; ++i) Tick();
    runner.AddAction(71);
    Tick();  // taken 12 frames (3 s) after the first
    const auto events = Platform::Analytics::recorded();
    ASSERT_EQ(events.size(), 2u);
    const char* keys[] = {"userName",  "playerId", "guideName",    "status",
                          "guideType", "sequence", "lastSequence", "completionTime"};
    for (const auto& e : events) {
        EXPECT_EQ(e.name, "guide");
        const auto props = nlohmann::ordered_json::parse(e.properties);
        std::vector<std::string> order;
        for (auto it = props.begin(); it != props.end(); ++it) order.push_back(it.key());
        EXPECT_EQ(order, std::vector<std::string>(std::begin(keys), std::end(keys)));
    }
    const auto first = nlohmann::json::parse(events[0].properties);
    const auto second = nlohmann::json::parse(events[1].properties);
    EXPECT_EQ(first["userName"], "tester");
    EXPECT_EQ(first["playerId"], "p-42");
    EXPECT_EQ(first["guideName"], "first");
    EXPECT_EQ(first["status"], "7");
    EXPECT_EQ(first["guideType"], "3");
    EXPECT_EQ(first["sequence"], "70");
    EXPECT_EQ(first["lastSequence"], "69");
    EXPECT_EQ(first["completionTime"], "0");
    EXPECT_EQ(second["completionTime"], "3");  // 3.0 s between the two reports
    EXPECT_TRUE(Ran("打点数据: first"));
    ASSERT_EQ(runner.dataCenterTimeNodes().size(), 2u);
    EXPECT_EQ(runner.dataCenterTimeNodes()[1].id, 71);
}

TEST_F(RunnerTest, MissingRowsAndParametersAreLoggedAndSkipped) {
    Actions(ActionRow(80, 200001, 1, "", "", "", 0, "", 0) +  // no node names
            ActionRow(81, 1, 1, "1", "", "", 0, "", 0));
    Start();
    runner.AddAction(9999);
    runner.AddAction(80);
    runner.AddAction(81);
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_TRUE(Ran("guide action 9999 is not in the action table; skipped"));
    EXPECT_TRUE(log.Contains("guide action 80: its node names is missing"));
    EXPECT_TRUE(Ran("run action OPEN_TRIGGER 81"));
    EXPECT_TRUE(runner.IsActionComplete());
}

TEST_F(RunnerTest, InitAgainRestartsTheRoutineAndKeepsTheQueue) {
    Actions(ActionRow(90, 1, 1, "1", "", "", 0, "", 0));
    Start();
    Tick();
    root->isRunGuide = true;
    runner.AddAction(90);
    Start();  // a second guide list: the queued action starts at once
    EXPECT_TRUE(Ran("run action OPEN_TRIGGER 90"));
    runner.Stop();
    EXPECT_FALSE(runner.isRunning());
    Click("BtnB");
    Tick();  // no handler left: nothing recorded, nothing crashes
    EXPECT_FALSE(log.Contains("click BtnB"));
}

TEST_F(RunnerTest, UIWorldPositionSitsOverTheSceneObjectAtTheGivenDepth) {
    Platform::Screen::SetResolution(1080, 1920);
    auto* mainGo = Platform::GameObject::Create("main camera");
    mainGo->SetTag("MainCamera");
    auto* main = mainGo->AddComponent<Platform::Camera>();
    main->SetFieldOfView(40.0f);
    mainGo->transform()->SetPosition({0.0f, 8.0f, -12.0f});
    mainGo->transform()->SetEulerAngles({30.0f, 0.0f, 0.0f});
    auto* uiGo = Platform::GameObject::Create("ui camera");
    auto* ui = uiGo->AddComponent<Platform::Camera>();
    ui->SetOrthographic(true);
    ui->SetOrthographicSize(960.0f);
    uiGo->transform()->SetPosition({540.0f, 960.0f, -500.0f});
    root->uiCamera = ui;

    auto* card = Platform::GameObject::Create("card");
    card->transform()->SetPosition({2.5f, 0.0f, 3.0f});
    const glm::vec3 placed =
        TutorialActionSystem::ComputeUIWorldPosition(card->transform(), 400.0f);
    const glm::vec3 seen = main->WorldToScreenPoint(card->transform()->position());
    const glm::vec3 back = ui->WorldToScreenPoint(placed);
    EXPECT_NEAR(back.x, seen.x, 1e-2f);
    EXPECT_NEAR(back.y, seen.y, 1e-2f);
    EXPECT_NEAR(back.z, 400.0f, 1e-2f);
    EXPECT_GT(seen.x, 540.0f);  // right of the centre: the projection really went through both
}

}  // namespace
}  // namespace Tutorial
