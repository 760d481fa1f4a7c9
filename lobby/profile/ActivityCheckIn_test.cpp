// The check-in over a small plan table: the automatic popup at the lobby start, the day states,
// the check-in request and its answer, reopening, a completed day, an Open before any data,
// plans without a popup, the preview that hides the popup, and the activity's name.
#include "lobby/activities/ActivityCheckIn.h"

#include "data/player/GameEvents.h"
#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "lobby/core/RoleFixtures_testutil.h"
#include "lobby/dialogs/RewardPopup.h"
#include "lobby/profile/RoleScreensInstall.h"
#include "platform/core/GameObject.h"
#include "shell/FunctionUIManager.h"

namespace Lobby {
namespace {

using Strings = std::vector<std::string>;

// Stands in for the popup windows: each call is logged as "verb:plan", and the one open plan is
// kept in shown, with -1 for none. IsShow answers from it, which lets the tests reach the path for
// opening a popup that is already open. SetActive only logs, so a hidden popup still counts as
// shown.
struct RecordingCheckInWindows : ICheckInWindows {
    Strings log;
    int shown = -1;
    void Open(int32_t plan) override {
        log.push_back("open:" + std::to_string(plan));
        shown = plan;
    }
    bool IsShow(int32_t plan) const override { return shown == plan; }
    void Close(int32_t plan) override {
        log.push_back("close:" + std::to_string(plan));
        shown = -1;
    }
    void SetActive(int32_t plan, bool on) override {
        log.push_back(std::string(on ? "show:" : "hide:") + std::to_string(plan));
    }
};

// The log is borrowed, not owned: it points at the fixture's itemLog, which has to outlive this
// object's use.
struct RecordingItemWindows : IItemWindows {
    Strings* log;
    explicit RecordingItemWindows(Strings* l) : log(l) {}
    void ShowRewardWindow() override { log->push_back("reward"); }
    void ShowItemWindow() override { log->push_back("item"); }
    void ShowRewardCard(int32_t id) override { log->push_back("card:" + std::to_string(id)); }
};

// Only plan 201 has a name, so plan 202 exercises the case where the activity name ends up empty.
struct Activities : ICheckInActivities {
    std::optional<std::string> OpenActivityName(int32_t plan) const override {
        if (plan == 201) return std::string("七日签到");
        return std::nullopt;
    }
};

// count is the current day and complete tells whether that day was already taken. Count 3 with
// false gives two taken days and a lit third; count 2 with true gives two taken days and none lit.
msg::RspCheckInData Data(int plan, int count, bool complete) {
    msg::RspCheckInData data;
    data.set_planid(plan);
    data.set_curcount(count);
    data.set_complete(complete);
    return data;
}

class CheckInTest : public Testing::RoleScreenTest {
  protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        // The manager is a singleton, so what one test leaves in it would reach the next. -1 means
        // no plan, no count and nothing shown.
        ActivityCheckInOpenManager& m = manager();
        m.CurrCheckInPlanID = m.CurrCheckInCount = m.CurShowPlanID = -1;
        m.CurrCheckInIsComplete = m.mIsSendReq = false;
        m.SetWindows(windows);
        m.SetActivities(std::make_shared<Activities>());
        ItemWindows::Set(std::make_shared<RecordingItemWindows>(&itemLog));
        // Two items with different roles: 1 is expected to appear as a plain item of quality 4,
        // and 5003 as a card.
        items.ProcessCSV(
            "ID\tType1\tType2\tName\tQuality\tIcon\n1\t99\t9902\tn_gold\t4\tgold\n"
            "5003\t1\t5003\tn_card\t2\tcard\n");
        std::string rows = "ID\tPlanID\tRewardItem_1_Id\tRewardItem_1_Count\n";
        // Plan 201 gets eight days, one more than the popup has cells. Day 2 rewards the card and
        // the others item 1; the count is ten times the day, so day 3 gives 30.
        for (int day = 1; day <= 8; ++day)
            rows += std::to_string(day) + "\t201\t" + (day == 2 ? "5003" : "1") + "\t" +
                    std::to_string(day * 10) + "\n";
        // Plan 202 has only two days, fewer than the cells. Plan 204, used further down, gets no
        // rows at all.
        rows += "20\t202\t1\t5\n21\t202\t1\t6\n";
        plans.ProcessCSV(rows);
        // The popup's seven cells.
        auto model = Model<ActivityCheckInModel>();
        // emplace starts a new list, so there are exactly seven cells whatever the model held
        // before.
        model->CreatRewardItemList.emplace();
        for (int i = 0; i < 7; ++i)
            model->CreatRewardItemList->push_back(
                Platform::GameObject::Create("cell")->AddComponent<CreatActivityCheckInItem>());
    }
    void TearDown() override {
        // The fakes are unhooked before the fixture's members go away; otherwise the item windows
        // would keep a pointer into a destroyed itemLog.
        manager().SetWindows(nullptr);
        manager().SetActivities(nullptr);
        ItemWindows::Set(nullptr);
        RoleScreenTest::TearDown();
    }
    static ActivityCheckInOpenManager& manager() { return ActivityCheckInOpenManager::Instance(); }
    // Taken and lit marks of the days ("g" taken, "s" lit, "-" neither).
    Strings Days() {
        // IsGet is tested first, so a day that is both taken and lit reads "g".
        Strings out;
        for (const auto& day : Model<ActivityCheckInModel>()->RewardItems)
            out.push_back(day->IsGet ? "g" : (day->IsSelect ? "s" : "-"));
        return out;
    }
    std::shared_ptr<RecordingCheckInWindows> windows = std::make_shared<RecordingCheckInWindows>();
    Strings itemLog;
    Config::ItemTemplateManager items;
    Config::ActivityCheckInManager plans;
};

TEST_F(CheckInTest, AnOpenDayOpensThePopupAndTheCheckInClosesItWithTheRewards) {
    RoleScreensReceiver receiver;
    // Day 3 is still to be taken, so the data alone opens the popup, with no call to Open.
    receiver.SetCheckInData(Data(201, 3, false));
    EXPECT_EQ(windows->log, Strings{"open:201"});
    EXPECT_EQ(ActivityCheckInOpenManager::PopupOf(201), "ActivityCheckInUI_1");
    EXPECT_EQ(Framework::Core::FunctionUIManager::GuardOf("ActivityCheckInUI_1"), 21101);
    auto model = Model<ActivityCheckInModel>();
    // The day states cover all eight plan rows, although only seven cells can show them.
    EXPECT_EQ(Days(), (Strings{"g", "g", "s", "-", "-", "-", "-", "-"}));
    EXPECT_TRUE(model->IsShowGetRewardBtn());
    EXPECT_EQ(model->ActivityName(),
              "七日签到");  // eight days: the first seven shown, the name set
    const auto& cells = *model->CreatRewardItemList;
    // Cells count from 0 and days from 1: cells[1] is day 2 with the card, cells[2] is day 3 with
    // 3 * 10 = 30 pieces.
    EXPECT_TRUE(cells[1]->rewardItem()->IsCard);
    EXPECT_EQ(cells[1]->rewardItem()->CardID, 5003);
    EXPECT_TRUE(cells[2]->rewardItem()->IsItem);
    EXPECT_EQ(cells[2]->rewardItem()->ItemNum, 30);
    EXPECT_EQ(cells[2]->rewardItem()->ItemQualityImage, "Atalas/Common/General/Quality_4");

    auto view = Framework::Core::CreateViewController("Lobby.ActivityCheckInView");
    // The view is created by its registered name and then cast to its class to reach the handler.
    // The request it causes carries the plan and the day, 201 and 3.
    static_cast<ActivityCheckInView&>(*view).OnGetRewardBtn_Clicked({});
    EXPECT_EQ(requests->sent, Strings{"140:201,3"});
    msg::RspDoCheckIn done;
    done.set_targetcount(3);
    msg::Item* item = done.add_items();
    item->set_id(1);
    item->set_count(30);
    // The popup closes only now, on the answer; the click itself logged no close.
    receiver.OnDoCheckInCallBack(done);
    EXPECT_EQ(windows->log, (Strings{"open:201", "close:201"}));
    EXPECT_EQ(itemLog, Strings{"reward"});

    // The answer's target count of 3 has become the taken state: the third day changes from "s" to
    // "g" and the button goes away.
    manager().Open();
    EXPECT_EQ(Days(), (Strings{"g", "g", "g", "-", "-", "-", "-", "-"}));
    EXPECT_FALSE(model->IsShowGetRewardBtn());
    EXPECT_EQ(requests->sent.size(), 1u);  // the kept data: no new request
}

TEST_F(CheckInTest, ACompletedDayOpensNothingButAnOpenBeforeAnyDataDoes) {
    // With the day already taken, data that nobody asked for must not bring up the popup.
    RoleScreensReceiver().SetCheckInData(Data(201, 3, true));
    EXPECT_TRUE(windows->log.empty());

    // Setting the plan back to -1 makes the manager act as if no data had come, so Open has to
    // send a request instead of showing a window.
    manager().CurrCheckInPlanID = -1;
    manager().Open();
    manager().Open();  // still no data: asks again, one request per Open
    EXPECT_EQ(requests->sent, (Strings{"139", "139"}));
    EXPECT_TRUE(windows->log.empty());
    // This day is complete too, yet the popup opens, because the data answers an earlier Open. Two
    // Opens were waiting, but only one window is opened.
    RoleScreensReceiver().SetCheckInData(Data(202, 2, true));
    EXPECT_EQ(windows->log, Strings{"open:202"});
    EXPECT_EQ(Days(), (Strings{"g", "g"}));  // a short plan fills the first cells only
    EXPECT_EQ(Model<ActivityCheckInModel>()->ActivityName(), "");
    // Opening while open: closed, then opened again.
    manager().Open();
    EXPECT_EQ(windows->log, (Strings{"open:202", "close:202", "open:202"}));
}

TEST_F(CheckInTest, APlanWithoutAPopupOpensNothing) {
    // The plan is remembered as the current one even though no window opens for it. Close must
    // still reset it to -1, without logging a close for a window that was never there.
    RoleScreensReceiver().SetCheckInData(Data(204, 1, false));
    EXPECT_TRUE(windows->log.empty());
    EXPECT_EQ(manager().CurShowPlanID, 204);
    manager().Close();
    EXPECT_EQ(manager().CurShowPlanID, -1);
    EXPECT_TRUE(windows->log.empty());
}

TEST_F(CheckInTest, APreviewHidesThePopupUntilTheItemWindowCloses) {
    RoleScreensReceiver().SetCheckInData(Data(201, 1, false));
    auto& cell = *(*Model<ActivityCheckInModel>()->CreatRewardItemList)[0];
    // Cell 0 holds day 1's plain item, so the item window is expected rather than a card. The
    // popup is hidden, not closed, which is why the log has no "close:201".
    cell.OnPreviewAward_Click();
    EXPECT_EQ(itemLog, Strings{"item"});
    EXPECT_EQ(windows->log, (Strings{"open:201", "hide:201"}));
    auto& events = Framework::Core::EventManager::Instance();
    events.Distribute(GameEvent::kEventPreviewItemUIClose);
    // The second event must add no further "show:201": the listener is good for one closing of the
    // item window.
    events.Distribute(GameEvent::kEventPreviewItemUIClose);  // heard once
    EXPECT_EQ(windows->log, (Strings{"open:201", "hide:201", "show:201"}));
}

}  // namespace
}  // namespace Lobby
