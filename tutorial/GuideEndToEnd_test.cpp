// The guide end to end, headless, on the shipped guide tables: a new player's guide list through
// the login proxy, the login event's action before the home screen, the home series that hides
// the lobby's side buttons and waits for a tap on the battle button (a real tap through the event
// system), the guide sync that closes a series, a new login's tutorial, the analytics records and
// the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/GameEventCenterSystem.h"
#include "data/tables/LanguageTemplate.h"
#include "platform/analytics/Analytics.h"
#include "shell/login/LoginMsgProxy.h"
#include "shell/ui/kit/DefWidgets.h"
#include "testing/LobbyFixture.h"
#include "tutorial/GuideContent_testutil.h"
#include "tutorial/GuideRun_testutil.h"
#include "tutorial/TutorialInstall.h"
#include "tutorial/TutorialSystem.h"

namespace Tutorial {
namespace {

using E = Config::TutorialTriggerConfig::EEventType;

using TestContent::ConfigText;

class GuideEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Analytics::ResetForTests();
        Platform::Analytics::Start("guide-test", "key", "secret", "test", "");
        triggers.ProcessCSV(ConfigText("教学触发表GuideTrigger.csv"));
        actions.ProcessCSV(ConfigText("教学动作表GuideAction.csv"));
        texts.ProcessCSV(ConfigText("语言中文简体表LanguageZhCN.csv"));
        InstallTutorial();
        ASSERT_TRUE(f.Login());
        f.h.root->isRunGuide = true;
        f.log.Clear();  // from here on, the guide's run
    }
    void TearDown() override { Platform::Analytics::ResetForTests(); }

    // The guide list as the login proxy receives it.
    static void GuideList(std::initializer_list<int> series) { TestRun::DeliverGuideList(series); }
    void GuideSync(int type, std::initializer_list<int> series) {
        f.Answer(msg::RSP_SYNC_ADD_GUIDE, TestRun::GuideSyncBody(type, series));
    }
    // The login logic's "login complete": the event, then frames until the guide is idle.
    void LoginComplete() {
        TestRun::QueueLoginComplete();
        f.Frames(2);
    }
    TutorialSystem* tutorial() { return TestRun::CurrentTutorial(f.h.root); }
    std::vector<int> GuideActionIds() { return TestRun::GuideActionIds(f.server); }

    Testing::LobbyFixture f;
    Config::TutorialTriggerTemplateManager triggers;
    Config::TutorialActionTemplateManager actions;
    Config::ZhCNLanguageTemplate texts;
};

TEST_F(GuideEndToEnd, LoginHomeBattleButtonGuideSyncAndANewLogin) {
    // A new player's guide list: the first battle and the login-and-home series.
    GuideList({101, 102});
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_TRUE(tutorial()->triggerSystem().subscribed());

    // The login event's action runs (and its half-second chain) before the home screen is asked.
    LoginComplete();
    EXPECT_FALSE(Game::GameRoot::IsTutorialIdle());
    ASSERT_TRUE(f.h.TickUntil([] { return Game::GameRoot::IsTutorialIdle(); }, 100, 0.05));
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(GuideActionIds(), (std::vector<int>{9000}));
    // Its chained action opened the level trigger by id.
    const auto* level = tutorial()->triggerSystem().NodesOf(E::PLAYER_LEVEL_CHANGED);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->size(), 1u);

    // The home entry: the side buttons are hidden, the battle button shown, and the entry is held
    // until the player taps the battle button.
    ASSERT_TRUE(f.EnterHome());
    ASSERT_TRUE(
        f.h.TickUntil([&] { return !f.Shown("HomeCanvas/HomeMainUI/ShopGroup"); }, 20, 0.05));
    EXPECT_FALSE(f.Shown("HomeCanvas/HomeMainUI/TaskGroup"));
    EXPECT_FALSE(f.Shown("HomeCanvas/HomeMainUI/MailGroup"));
    EXPECT_TRUE(f.Shown("HomeCanvas/HomeMainUI/MatchBtn"));
    EXPECT_FALSE(Game::GameRoot::IsTutorialIdle());
    // The home scene's battle button is the kit's button, so its taps reach the guide.
    Platform::GameObject* battle = f.Find("HomeCanvas/HomeMainUI/MatchBtn");
    ASSERT_NE(battle, nullptr);
    EXPECT_NE(battle->GetComponent<Framework::UI::DefButton>(), nullptr);
    f.Frames(20);
    EXPECT_FALSE(Game::GameRoot::IsTutorialIdle());
    ASSERT_TRUE(f.Click("HomeCanvas/HomeMainUI/MatchBtn"));
    ASSERT_TRUE(f.h.TickUntil([] { return Game::GameRoot::IsTutorialIdle(); }, 100, 0.05));
    EXPECT_TRUE(f.WaitForRequests(msg::REQ_MATCH, 1));
    // The chain closed the home trigger: a second home event fires nothing.
    EXPECT_EQ(tutorial()->triggerSystem().NodesOf(E::ENTER_HOME_STATE)->size(), 0u);

    // The guide sync closes the login series: its event then fires nothing.
    GuideSync(0, {102});
    LoginComplete();
    f.Frames(10);
    EXPECT_TRUE(Game::GameRoot::IsTutorialIdle());
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(GuideActionIds(), (std::vector<int>{9000}));

    // Back to login: the dropped tutorial leaves the event centre; a new one fires alone.
    f.h.root->ClearTutorialSystem();
    GuideSync(1, {102});  // with no tutorial: nothing happens, and nothing waits
    LoginComplete();
    EXPECT_TRUE(Game::GameRoot::IsTutorialIdle());
    GuideList({102});
    LoginComplete();
    ASSERT_TRUE(f.h.TickUntil([] { return Game::GameRoot::IsTutorialIdle(); }, 100, 0.05));
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(GuideActionIds(), (std::vector<int>{9000, 9000}));

    // Marked actions report in order: the login, the battle button, the second login.
    EXPECT_EQ(TestRun::GuideSequences(), (std::vector<std::string>{"32020", "32023", "32020"}));

    // The log holds the guide's progress lines and no other error.
    TestRun::ExpectOnlyProgressErrors(f.log);
}

}  // namespace
}  // namespace Tutorial
