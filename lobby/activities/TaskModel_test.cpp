// The task screen's model over the real task list and connector: guide tabs and the tab to open,
// claims and refreshes with their answers, red points, daily counters and refresh buttons, the
// weekly bar, the pass groups, patches by task event, and the return to login.
#include "lobby/tasks/TaskModel.h"

#include <gtest/gtest.h>

#include "data/player/TaskItemDataManager.h"
#include "data/tables/CommonTipManager.h"
#include "lobby/activities/ActivityWorld_testutil.h"
#include "lobby/core/HomeReceivers.h"
#include "lobby/tasks/BattlePassModel.h"
#include "lobby/tasks/TaskView.h"

namespace Lobby {
namespace {

using Type = GameEvents::TaskItemEvent::EventType;

// The defaults describe a task in progress: {102} stands at 0 of 10 and unclaimed, {101, 10} is
// complete but unclaimed, and {204, 0, 10, true} is already claimed.
struct Task {
    int32_t id;
    int32_t cur = 0;
    int32_t max = 10;
    bool prize = false;
};

// Guide tasks 101, 102 (tab 1), 301 (tab 3) and 901 (no tab); daily 201..203; weekly 401, 402;
// pass tasks 501 (week 1), 502 (week 2), 503 (no week), 504 (week 3, never live).
class Tasks : public Testing::ActivityTestWorld {
  protected:
    // The constructor runs before SetUp, so these texts are complete when ActivityTestWorld::SetUp
    // starts.
    Tasks() {
        texts.items += "1\t99\t1\n";
        languageTexts.insert(languageTexts.end(),
                             {{"w1", "Week 1"}, {"w2", "Week 2"}, {"w3", "Week 3"}});
        // 102 stands before 101 on purpose of the order checks: a list that reads 101, 102 cannot
        // simply follow the rows of this table. Class1 separates guide (1), daily (2), pass (3)
        // and weekly (4) tasks; Class2 picks the guide tab or the pass week.
        texts.tasks =
            "ID\tClass1\tClass2\tGoalPara\tReward_1_ItemID\tReward_1_ItemCount\t"
            "Reward_2_ItemID\tReward_2_ItemCount\n"
            "102\t1\t1000001\t10\t1\t5\t0\t0\n"
            "101\t1\t1000001\t10\t1\t5\t1\t7\n"
            "301\t1\t1000003\t10\t1\t5\t0\t0\n"
            "901\t1\t1000009\t10\t0\t0\t0\t0\n"
            "201\t2\t0\t10\t1\t1\t0\t0\n"
            "202\t2\t0\t10\t1\t1\t0\t0\n"
            "203\t2\t0\t10\t1\t1\t0\t0\n"
            "204\t2\t0\t10\t1\t1\t0\t0\n"
            "401\t4\t0\t5\t0\t0\t0\t0\n"
            "402\t4\t0\t10\t0\t0\t0\t0\n"
            "501\t3\t90001\t10\t0\t0\t0\t0\n"
            "502\t3\t90002\t10\t0\t0\t0\t0\n"
            "503\t3\t90009\t10\t0\t0\t0\t0\n"
            "504\t3\t90003\t10\t0\t0\t0\t0\n";
    }
    void SetUp() override {
        ActivityTestWorld::SetUp();
        parameters.ProcessCSV("ID\tData\n208001\t3\n208004\t2\n208005\t3\n");
        passes.ProcessCSV(
            "ID\tName\tLvRewardPlanID\tTaskSeries_1_Class2ID\tTaskSeries_1_Name\t"
            "TaskSeries_2_Class2ID\tTaskSeries_2_Name\tTaskSeries_3_Class2ID\tTaskSeries_3_Name\n"
            "7\tbp\t70\t90001\tw1\t90002\tw2\t90003\tw3\n");
        // Taken last, so the parameter and pass tables are already loaded when the model is first
        // asked for.
        model = Model<TaskModel>();
    }
    // The list, update and refresh answers all carry the same task message, so each of them is
    // filled through here.
    static void Add(google::protobuf::RepeatedPtrField<msg::TaskInfo>* out, const Task& t) {
        msg::TaskInfo* info = out->Add();
        info->set_taskid(t.id);
        info->set_curval(t.cur);
        info->set_maxval(t.max);
        info->set_isprize(t.prize);
    }
    // A whole task list, its events delivered.
    void List(const std::vector<Task>& list, int32_t refreshNum = 0) {
        // ASSERT_TRUE returns from the function that holds it, so this helper and Update must stay
        // void.
        msg::CSRspBody body;
        for (const Task& t : list) Add(body.mutable_rsptaskinfo()->mutable_tasks(), t);
        body.mutable_rsptaskinfo()->set_refreshnum(refreshNum);
        ASSERT_TRUE(Deliver(msg::RSP_TASK_LIST, body));
        Frames(1);
    }
    // Carries only the changed tasks; those not named keep their state. The frame afterwards lets
    // the resulting events reach the model.
    void Update(const std::vector<Task>& list) {
        msg::CSRspBody body;
        for (const Task& t : list) Add(body.mutable_rsptasklist()->mutable_tasks(), t);
        ASSERT_TRUE(Deliver(msg::RSP_UPDATE_TASK, body));
        Frames(1);
    }
    // Keeps the list's order, so a comparison with it checks the places of the rows as well as
    // their ids.
    std::vector<int32_t> Ids(const TaskItemList& list) {
        std::vector<int32_t> out;
        for (const auto& e : list) out.push_back(e->TaskConfig()->ID);
        return out;
    }
    // Task events and red points are keyed by this handle, not by the table's id. It stays with
    // the row when a daily refresh puts another task there.
    uint64_t HandleOf(int32_t id) { return tasks().GetTaskItemById(id).handle; }
    int RedPoint(const char* path, int32_t id) {
        return RedPoint::RedPointManager::Instance().GetCount(path, std::to_string(HandleOf(id)));
    }
    // 101 is the one complete task, so it alone can be claimed. 504 is left out although the table
    // has it, which leaves week 3 of the pass without a task.
    std::vector<Task> Everything() {
        return {{101, 10},   {102},        {301}, {901}, {201}, {202},
                {401, 3, 5}, {402, 7, 10}, {501}, {502}, {503}};
    }

    // Members are destroyed in reverse order, so the fixture lets go of its model before these
    // tables go away.
    Config::PublicGlobalParaManager parameters;
    Config::BattlePassTemplateManager passes;
    std::shared_ptr<TaskModel> model;
};

TEST_F(Tasks, GuideTabsOneAndThreeOpenOnIndexTwoAndARequestedTabAppliesOnce) {
    List(Everything());
    model->ViewOpen();
    EXPECT_TRUE(model->GuiedTaskActive());
    EXPECT_FALSE(model->DailyTaskActive());
    EXPECT_FALSE(model->GuiedTask2Active());
    EXPECT_TRUE(model->GuiedTask3Active());
    // Indexes count from 0, so tab 3 is index 2. It is chosen even though the claimable task, 101,
    // is in the first tab.
    EXPECT_EQ(model->GuiedTaskTabIndex(), 2);
    EXPECT_EQ(Ids(*model->GuideTaskList(0)), (std::vector<int32_t>{101, 102}));
    // Opening the view sets the tab index but leaves the shown list at index 0;
    // SwitchGuideTaskList is what moves that list.
    EXPECT_EQ(Ids(*model->GuideTaskList()), (std::vector<int32_t>{101, 102}));  // tab 0 shown
    EXPECT_EQ((*model->GuideTaskList(0))[0]->AwardList()->Count(), 2);          // two reward slots
    EXPECT_EQ((*model->GuideTaskList(0))[1]->AwardList()->Count(), 1);

    model->JumpGuideTaskIndex(1);
    model->ViewOpen();
    // The request is honoured although no task belongs to this tab, and the next opening falls
    // back to the model's own choice.
    EXPECT_EQ(model->GuiedTaskTabIndex(), 1);
    model->ViewOpen();
    EXPECT_EQ(model->GuiedTaskTabIndex(), 2);
    model->SwitchGuideTaskList(2);
    EXPECT_EQ(Ids(*model->GuideTaskList()), (std::vector<int32_t>{301}));
    // An index without a tab gives an empty list, not a null one, so the count can still be read.
    model->SwitchGuideTaskList(7);
    EXPECT_EQ(model->GuideTaskList()->Count(), 0);
}

TEST_F(Tasks, AGuideClaimIsSentAndItsAnswerMarksTheRowAndZeroesItsRedPoint) {
    List(Everything());
    model->ViewOpen();
    constexpr const char* kTab1 = "HomeMain/Task/GuideTaskTab1/GuideTask";
    EXPECT_EQ(RedPoint(kTab1, 101), 1);
    EXPECT_EQ(RedPoint(kTab1, 102), 0);
    // The argument is a row of the shown list, not a task id: row 0 is 101.
    model->GetGuideAward(0);
    model->GetGuideAward(5);  // beyond the list: nothing
    const auto sent = Sent(msg::REQ_TASK_REWARD, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].reqtaskreward().taskid(), 101);

    // The answer names the award but no task, so the model has to mark the row from the claim it
    // sent.
    msg::CSRspBody ok;
    auto* award = ok.mutable_rspblttaskaward()->add_awards();
    award->set_id(1);
    award->set_count(5);
    ASSERT_TRUE(Deliver(msg::RSP_TASK_REWARD, ok));
    Frames(1);
    ASSERT_EQ(rewardDialog.opened.size(), 1u);
    // The row is read both by tab and through the shown list, since a claim must show in either.
    // It also keeps its place at the top.
    EXPECT_TRUE((*model->GuideTaskList(0))[0]->IsPrize());
    EXPECT_TRUE((*model->GuideTaskList())[0]->IsPrize());
    EXPECT_EQ(RedPoint(kTab1, 101), 0);
    EXPECT_EQ(SentCount(msg::REQ_TASK_REWARD), 1u);
}

TEST_F(Tasks, ADailyRefreshReplacesTheRowAndTheLastRefreshHidesEveryRefreshButton) {
    // The second argument is not the number left: 2 gives a TaskRefreshNum of 1.
    List({{102}, {201}, {202, 10}, {204, 0, 10, true}}, 2);  // one refresh left
    EXPECT_FALSE(model->DailyTaskActive());  // shown once every guide task is claimed
    EXPECT_EQ(model->TaskRefreshNum(), 1);
    EXPECT_EQ(model->DailyTaskCountTotal(), 5);
    EXPECT_EQ(model->CurDailyTaskCount(), 3);
    const auto& daily = *model->DailyTaskList();
    EXPECT_EQ(Ids(daily), (std::vector<int32_t>{201, 202, 204}));
    // 201 is neither complete nor claimed and a refresh remains; a row needs all three to offer
    // its button.
    EXPECT_TRUE(daily[0]->IsRefresh());
    EXPECT_FALSE(daily[1]->IsRefresh());  // complete
    EXPECT_FALSE(daily[2]->IsRefresh());  // claimed
    const uint64_t handle = daily[0]->handle;

    model->RefreshDailyTask(0);
    EXPECT_EQ(Sent(msg::REQ_TASK_REFRESH, 1)[0].reqtaskrefresh().taskid(), 201);
    msg::CSRspBody ok;
    Add(ok.mutable_rsptasklist()->mutable_tasks(), {203, 1, 10});
    ASSERT_TRUE(Deliver(msg::RSP_TASK_REFRESH, ok));
    Frames(1);
    ASSERT_EQ(model->DailyTaskList()->Count(), 3);
    const auto& after = *model->DailyTaskList();
    // The handle is unchanged while the id goes from 201 to 203: the task is replaced inside its
    // row, and no row is removed or added.
    EXPECT_EQ(after[0]->handle, handle);
    EXPECT_EQ(after[0]->TaskConfig()->ID, 203);
    EXPECT_EQ(after[0]->CurVal(), 1);
    // The answer carries no refresh count, so the model takes the used one off by itself, from 1
    // to 0.
    EXPECT_EQ(model->TaskRefreshNum(), 0);
    for (const auto& row : after) EXPECT_FALSE(row->IsRefresh());
}

TEST_F(Tasks, WeeklyBoxesGiveTheHighestProgressAndTargetAndTheBarTweensThere) {
    List(Everything());
    EXPECT_TRUE(model->WeekTaskActive());
    // The highest values count, not the sums: 3 and 7 give 7, targets 5 and 10 give 10, and the
    // bar heads for 7 / 10 = 0.7.
    EXPECT_EQ(model->WeekCurrItemNum(), 7);
    EXPECT_EQ(model->WeekNeedItemTotal(), 10);
    // One frame of 0.1 s has passed since the list came: the bar is on its way.
    EXPECT_GT(model->WeekProgress(), 0.0f);
    EXPECT_LT(model->WeekProgress(), 0.7f);
    // These frames bring the time to 0.4 s, still short of the target; the next one, at 0.5 s,
    // must land on it exactly.
    Frames(3, 0.1);
    EXPECT_LT(model->WeekProgress(), 0.7f);
    Frames(1, 0.1);
    EXPECT_FLOAT_EQ(model->WeekProgress(), 0.7f);
    EXPECT_EQ(RedPoint::RedPointManager::Instance().GetCount("HomeMain/Task/WeekTask"), 0);
    model->GetWeekAward(0);  // 3 of 5: nothing is sent
    EXPECT_EQ(SentCount(msg::REQ_TASK_REWARD), 0u);
}

TEST_F(Tasks, PassTasksAreGroupedByWeekOnceAPassIsKnown) {
    List(Everything());
    EXPECT_EQ(model->BPRootTaskList()->Count(), 0);  // no pass yet
    // The first lobby entry's steps: the pass data, whose answer rebuilds the groups, and the
    // task lists.
    HomeReceivers::get().InitBattlePassSerData();
    HomeReceivers::get().TaskDataInit();
    EXPECT_EQ(Sent(msg::REQ_BATTLE_PASS_INFO, 1).size(), 1u);
    msg::CSRspBody pass;
    // Season 7 selects the pass row with that ID, whose series 90001 to 90003 become weeks 1 to 3.
    // Series 90009 of task 503 matches none of them, hence week 0.
    pass.mutable_rspbltpassinfo()->set_season(7);
    pass.mutable_rspbltpassinfo()->set_lv(1);
    Dispatch(msg::RSP_SYNC_BLT_PASS_INFO, pass);
    const auto& groups = *model->BPRootTaskList();
    ASSERT_EQ(groups.Count(), 4);
    EXPECT_EQ(groups[0]->BPWeek(), 0);  // 503: no week, listed first
    EXPECT_EQ(groups[1]->BPWeek(), 1);
    EXPECT_EQ(groups[1]->Title(), "Week 1");
    EXPECT_EQ(Ids(*groups[2]->BPTaskList()), (std::vector<int32_t>{502}));
    // The weeks come from the pass row, so week 3 has a group even with no live task in it.
    EXPECT_EQ(groups[3]->BPWeek(), 3);
    EXPECT_FALSE(groups[3]->IsHaveTask());
    EXPECT_TRUE((*groups[1]->BPTaskList())[0]->IsHaveNestList);
    // Folding parks a group's rows and unfolding brings them back.
    model->FoldBPTask(2);
    EXPECT_EQ(groups[2]->BPTaskList()->Count(), 0);
    EXPECT_EQ(Ids(*groups[2]->TempTaskList()), (std::vector<int32_t>{502}));
    model->FoldBPTask(2);
    EXPECT_EQ(Ids(*groups[2]->BPTaskList()), (std::vector<int32_t>{502}));
    EXPECT_EQ(groups[2]->TempTaskList()->Count(), 0);
    model->FoldBPTask(9);  // no such group
    // A pass id of 0 keeps the groups.
    msg::BltPassInfo none;
    Model<BattlePassModel>()->RefreshDataFromSer(none);
    model->BPTaskDataInit();
    EXPECT_EQ(model->BPRootTaskList()->Count(), 4);
}

TEST_F(Tasks, PatchesKeepPlacesAndWithoutGuideTasksEveryRefreshRebuilds) {
    List(Everything());
    // While a guide task is unclaimed, a weekly change is not applied.
    Update({{402, 9, 10}});
    EXPECT_EQ(model->WeekCurrItemNum(), 7);
    // An unlisted daily task is appended at the end.
    model->DailyTaskList()->RemoveAt(0);
    GameEvents::TaskItemEvent event;
    event.type = Type::REFRESH_STATE;
    ASSERT_TRUE(event.Push(HandleOf(201)));
    // The event is handed over directly, so the result depends on neither an answer nor a frame.
    model->OnRun(event);
    EXPECT_EQ(Ids(*model->DailyTaskList()), (std::vector<int32_t>{202, 201}));

    List({{201}, {401, 3, 5}, {402, 7, 10}});  // no guide tasks
    Update({{402, 9, 10}});
    EXPECT_EQ(model->WeekCurrItemNum(), 9);
}

TEST_F(Tasks, AfterALogoutAndLoginTheFreshModelFollowsTaskEvents) {
    List(Everything());
    std::weak_ptr<TaskModel> old = model;
    // The fixture's own reference has to go first, or the old model would outlive the manager's
    // reset and expired() would be false.
    model.reset();
    Framework::Core::ViewModelManager::Instance().Initialize();  // a return to login
    EXPECT_TRUE(old.expired());
    model = Model<TaskModel>();
    EXPECT_TRUE(model->isListening());
    List({{201}, {202}});
    EXPECT_EQ(Ids(*model->DailyTaskList()), (std::vector<int32_t>{201, 202}));
    // Changing the count of 202 proves that events reach the new model, not just that it could
    // read the list once.
    Update({{202, 4}});
    EXPECT_EQ((*model->DailyTaskList())[1]->CurVal(), 4);
}

TEST_F(Tasks, TheWindowOpensTheListsAndAnAwardCellOpensItsItem) {
    List(Everything());
    TaskView view;
    view.Initialize();
    // The test never calls ViewOpen itself, so this index shows that Initialize opened the model
    // that both share.
    EXPECT_EQ(view.model()->GuiedTaskTabIndex(), 2);
    const auto cell = (*model->GuideTaskList(0))[0]->AwardList();
    view.OnRewardItem_Click(0, (*cell)[0], {});
    view.OnRewardItem_Click(0, (*model->GuideTaskList(0))[0], {});  // not an item: ignored
    EXPECT_EQ(windows->opened, (std::vector<std::string>{"item:1"}));
    // No pass is known here, so there is no group 0 to fold; the click only has to pass without
    // effect.
    view.OnBPTaskRootBtn_Click(0, {});
}

}  // namespace
}  // namespace Lobby
