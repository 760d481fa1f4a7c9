// The tutorial root on the game root: creation from the factory, the start from a guide list, and
// dropping it (its handlers leave the event centre, also when dropped during a delivery).
#include "tutorial/TutorialSystem.h"

#include <gtest/gtest.h>

#include "data/player/LogicDataManager.h"
#include "platform/log/Log.h"
#include "shell/ShellFixtures_testutil.h"
#include "tutorial/TutorialInstall.h"

namespace Tutorial {
namespace {

using E = Config::TutorialTriggerConfig::EEventType;
using OneValue = GameEvents::SingleParaEvent<int>;
using Platform::LogCapture;

msg::GuideList Guides(std::initializer_list<int> series) {
    msg::GuideList list;
    for (int s : series) list.add_openlist(s);
    return list;
}

// Calls `onEvent` from inside the centre's delivery.
struct DuringDelivery : Qk::IEventHandler<OneValue> {
    // May be empty, which lets a test disarm the handler while it is still registered.
    std::function<void()> onEvent;
    void OnRun(OneValue) override {
        if (onEvent) onEvent();
    }
};

// Runs each test from the login state with the guide switched on and one row in each table:
// trigger 1 of series 1 waits for ENTER_HOME_STATE (308002) and names action 1.
class TutorialRootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.StartToLogin());
        h.root->isRunGuide = true;
        LogicData::LogicDataManager::Create();
        triggers.ProcessCSV(
            "ID\tSeriesID\tEventType\tEventPara_1\tEventPara_2\tActionID\n1\t1\t308002\t\t\t1\n");
        actions.ProcessCSV("ID\tActionType\n1\t206001\n");
        InstallTutorial();
    }
    void Raise() {
        // The event is only queued here; the tick delivers it, so log counts are read after both.
        LogicData::QueueGameEvent(OneValue{E::ENTER_HOME_STATE, 0});
        h.Tick();
    }
    // The matcher writes this line before it tests the row's parameters, so the count shows that
    // the event reached the matcher, not that an action ran.
    static size_t Examined(const LogCapture& log) {
        return CountOf(log, "run event ENTER_HOME_STATE trigger 1");
    }
    static size_t CountOf(const LogCapture& log, std::string_view text) {
        size_t n = 0;
        // Counts log entries, not occurrences: an entry holding the text twice adds one.
        for (const auto& e : log.entries()) n += e.text.find(text) != std::string::npos;
        return n;
    }

    Game::Testing::ClientHarness h;
    Config::TutorialTriggerTemplateManager triggers;
    Config::TutorialActionTemplateManager actions;
};

TEST_F(TutorialRootTest, TheRootMakesStartsAndDropsTheTutorial) {
    LogCapture log;
    EXPECT_EQ(h.root->tutorialSystem(), nullptr);
    EXPECT_TRUE(Game::GameRoot::IsTutorialIdle());
    h.root->CreateTutorialSystem();
    ASSERT_NE(h.root->tutorialSystem(), nullptr);
    h.root->tutorialSystem()->Start(Guides({1}));
    Raise();
    EXPECT_EQ(Examined(log), 1u);
    h.root->ClearTutorialSystem();
    EXPECT_EQ(h.root->tutorialSystem(), nullptr);
    EXPECT_TRUE(Game::GameRoot::IsTutorialIdle());
    Raise();
    EXPECT_EQ(Examined(log), 1u);  // the dropped matcher left the centre
    // A new one fires alone.
    h.root->CreateTutorialSystem();
    // The new matcher begins with empty lists and needs the guide list again. The log is shared,
    // so one examination moves the count from 1 to 2; a leftover matcher would make it 3.
    h.root->tutorialSystem()->Start(Guides({1}));
    Raise();
    EXPECT_EQ(Examined(log), 2u);
}

TEST_F(TutorialRootTest, ADropDuringADeliveryFinishesAtTheRootsNextUpdate) {
    LogCapture log;
    h.root->CreateTutorialSystem();
    h.root->tutorialSystem()->Start(Guides({1}));
    DuringDelivery dropper;
    dropper.onEvent = [&] { h.root->ClearTutorialSystem(); };
    auto& dispatcher = LogicData::GameEventCenterSystem::s_instance->dispatcher();
    dispatcher.AddEventHandler<OneValue>(&dropper);
    Raise();  // the matcher (registered first) examines it, then the dropper drops the tutorial
    // The root gives up its pointer at once, even though the drop was asked for in mid-delivery.
    EXPECT_EQ(h.root->tutorialSystem(), nullptr);
    EXPECT_EQ(Examined(log), 1u);
    // Disarmed so that the next two raises do not ask for the drop again.
    dropper.onEvent = nullptr;
    Raise();
    Raise();
    EXPECT_EQ(Examined(log), 1u);
    // Both refusals, to subscribe and to unsubscribe, end in this text; none logged means the
    // handlers were removed outside delivery.
    EXPECT_EQ(CountOf(log, "while events are delivered"), 0u);
    // The dispatcher was given the address of a local, which must be taken out before the test
    // returns.
    dispatcher.Remove<OneValue>(&dropper);
}

TEST_F(TutorialRootTest, WithTheSwitchOffTheStartFilesAndSubscribesNothing) {
    LogCapture log;
    // Set before Start, since the matcher's Init reads the switch to decide on filing and
    // subscribing.
    h.root->isRunGuide = false;
    h.root->CreateTutorialSystem();
    auto* tutorial = static_cast<TutorialSystem*>(h.root->tutorialSystem());
    tutorial->Start(Guides({1}));
    tutorial->OpenTrigger(1);
    EXPECT_TRUE(tutorial->triggerSystem().empty());
    EXPECT_FALSE(tutorial->triggerSystem().subscribed());
    Raise();
    EXPECT_EQ(Examined(log), 0u);
    EXPECT_TRUE(tutorial->IsIdle());
}

}  // namespace
}  // namespace Tutorial
