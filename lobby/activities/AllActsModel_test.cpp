// Activity states, daily boxes and VIP cards over small activity and box tables, in the lobby
// (the box requests go through its proxy): box requests per open daily-box activity, the current
// box and its red point, claims and their tips, and VIP card states.
#include "lobby/activities/AllActsModel.h"

#include <gtest/gtest.h>

#include "data/tables/ActivityTemplateManager.h"
#include "lobby/LobbyFixtures_testutil.h"
#include "lobby/redpoint/RedPointManager.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Platform::LogLevel;

// Runs the model against a scripted lobby server, with answers either passed straight to its
// setters or sent through the connection. The lobby is declared first and therefore destroyed
// last, after the tables and the model.
class AllActsModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lobby must be entered first: without its proxy the model logs a warning in place of
        // each box request.
        ASSERT_TRUE(lobby.Login());
        ASSERT_TRUE(lobby.EnterHome());
        LogicData::LobbySeams::SetRewardDialog(&rewards);
        // Three rows have content 1, the daily box kind, and 3001 has content 3. Display order
        // differs from id order, so sorting by id would be noticed.
        acts.ProcessCSV(
            "ID\tDisplaySort\tActivityContentID\n1001\t2\t1\n1002\t1\t1\n1003\t3\t1\n3001\t4\t3\n");
        model = Framework::Core::ViewModelManager::Instance().GetViewModel<AllActsModel>();
    }
    // The seam holds a plain pointer to a member of this fixture, so it is cleared before that
    // member is destroyed.
    void TearDown() override { LogicData::LobbySeams::SetRewardDialog(nullptr); }
    // Each row gives box id, needed item, needed count and icon; the header is added here.
    void Boxes(const std::string& rows) {
        boxes.ProcessCSV("ID\tNeedItemID\tNeedItemCount\tAwardBoxIcon\n" + rows);
    }
    static msg::ActBoxInfo Info(std::vector<int32_t> claimed, std::map<int32_t, int32_t> items) {
        msg::ActBoxInfo info;
        for (int32_t id : claimed) info.add_recv(id);
        for (auto [k, v] : items) (*info.mutable_items())[k] = v;
        return info;
    }
    static int32_t RedPoint() {
        return ::RedPoint::RedPointManager::Instance().GetCount("HomeMain/DailyBox");
    }
    // Lets outstanding traffic settle before counting, so a surplus request is seen too.
    size_t Requests(msg::CSMsgID id) {
        EXPECT_TRUE(lobby.Settle());
        return lobby.server.requestCount(id);
    }

    ::Testing::LobbyFixture lobby;
    Testing::RecordingRewards rewards;
    Config::ActivityTemplateManager acts;
    Config::ActivityDailyBoxManager boxes;
    std::shared_ptr<AllActsModel> model;
};

TEST_F(AllActsModelTest, OpenDailyBoxActivitiesAskForBoxInformationOnceEach) {
    // Taken as a baseline because logging in and entering home may already have asked for box
    // information.
    const size_t before = lobby.server.requestCount(msg::REQ_ACT_BOX_INFO);
    msg::ActState state;
    (*state.mutable_states())[1001] = 1;
    (*state.mutable_states())[1002] = 1;
    (*state.mutable_states())[1003] = 0;  // closed: no request
    (*state.mutable_states())[3001] = 1;  // not a daily box
    (*state.mutable_states())[9999] = 1;  // no row: kind 0, sorts first
    model->SetActState(state);
    ASSERT_EQ(model->AllActsList()->Count(), 5);
    EXPECT_EQ((*model->AllActsList())[0]->ActId(), 9999);
    EXPECT_EQ((*model->AllActsList())[1]->ActId(), 1002);
    // Waiting proves that at least two requests came, for 1001 and 1002; the settled count below
    // proves there was no third.
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_ACT_BOX_INFO, before + 2));
    EXPECT_EQ(Requests(msg::REQ_ACT_BOX_INFO), before + 2);

    msg::ActChangeState change;  // an unknown id: nothing but the announcement
    change.set_actid(4242);
    change.set_state(1);
    int announced = 0;
    // Bound only now, so the announcement made by SetActState above is not counted.
    Framework::Core::EventManager::Instance().Binding(
        GameEvent::kEventRefreshActState, [&](const Framework::Core::EventArg&) { ++announced; });
    model->SetActChangeState(change);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(model->AllActsList()->Count(), 5);
}

TEST_F(AllActsModelTest, ABoxAtItsNeedIsClaimedAndTheLadderMovesOnToTheTip) {
    // Rows are out of order to exercise the sort. Boxes 1 and 2 share item 9905 with needs 20 and
    // 40, so one count moves both.
    Boxes("2\t9905\t40\tb\n1\t9905\t20\tb\n3\t9906\t60\tb\n");
    model->SetBoxInfo(Info({}, {{9905, 19}}));
    ASSERT_TRUE(model->CurrDayBox);
    EXPECT_EQ(model->CurrDayBox->DailyBoxId(), 1);
    EXPECT_EQ(RedPoint(), 0);  // one item short
    model->GetBoxRecv();
    // A box that is not yet full gives the same tip as a fully claimed ladder.
    EXPECT_EQ(lobby.h.tips->opened.back().id, 2110001);
    EXPECT_EQ(lobby.h.tips->opened.back().actions.size(), 2u);

    model->SetBoxInfo(Info({}, {{9905, 20}}));  // exactly the need; two boxes count 9905
    // Index 1 is box 2, now at 20 of 40, while box 1 is full at 20 of 20 and lights the red point.
    EXPECT_EQ((*model->AllDayBoxList())[1]->NeedItemCount(), 20);
    EXPECT_EQ(RedPoint(), 1);
    model->GetBoxRecv();
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_ACT_BOX_RECEIVE, 1));
    EXPECT_EQ(lobby.Bodies(msg::REQ_ACT_BOX_RECEIVE)[0].reqactboxrecv().id(), 1);
    EXPECT_FALSE(model->CurrDayBox->IsGet());  // nothing changes before the answer

    msg::CSRspBody award;
    auto* item = award.mutable_rspactboxaward()->add_items();
    item->set_id(9901);
    item->set_count(5);
    // The answer names only items. Box 1 is current and full, so it is the one marked, and box 2
    // becomes current.
    lobby.Answer(msg::RSP_ACT_BOX_RECV, award);
    EXPECT_TRUE((*model->AllDayBoxList())[0]->IsGet());
    EXPECT_EQ(model->CurrDayBox->DailyBoxId(), 2);
    ASSERT_EQ(rewards.opened.size(), 1u);
    EXPECT_EQ(rewards.opened[0][0].id(), 9901);

    // Fewer claimed ids than before never clear a flag; all claimed: the last box, red point 0.
    model->SetBoxInfo(Info({2, 3}, {{9906, 60}}));
    // Box 1 is missing from the claimed ids 2 and 3 but keeps its flag from the award.
    EXPECT_TRUE((*model->AllDayBoxList())[0]->IsGet());
    EXPECT_EQ(model->CurrDayBox->DailyBoxId(), 3);
    // Box 3 is full at 60 of 60, but a claimed box does not count as claimable.
    EXPECT_EQ(RedPoint(), 0);
    // Cleared so that the message found below can only come from this last claim.
    lobby.log.Clear();
    model->GetBoxRecv();
    EXPECT_EQ(lobby.h.tips->opened.back().id, 2110001);
    EXPECT_TRUE(lobby.log.Has(LogLevel::Info, "所有宝箱已全部领取"));
}

TEST_F(AllActsModelTest, AnEmptyBoxTableLeavesTheRedPointAlone) {
    Boxes("");
    ::RedPoint::RedPointManager::Instance().UpdateCount("HomeMain/DailyBox", 1);
    // The red point was set to 1 by hand, so a write of 0 would show. The count for 9905 finds no
    // box to land on.
    model->SetBoxInfo(Info({}, {{9905, 99}}));
    EXPECT_FALSE(model->CurrDayBox);
    EXPECT_EQ(RedPoint(), 1);
    model->GetBoxRecv();
    EXPECT_EQ(lobby.h.tips->opened.back().id, 2110001);
}

TEST_F(AllActsModelTest, AVipCardStateReplacesTheStoredOneOfItsId) {
    msg::RspVipCardInfo info;
    auto* a = info.add_infos();
    a->set_id(1);
    a->set_active(true);
    a->set_endtime(100);
    model->SetVipCardInfos(info);
    // The pointer still refers to the entry inside the message, so the second call delivers the
    // same id with new values.
    a->set_active(false);
    a->set_endtime(200);
    model->SetVipCardInfos(info);
    ASSERT_EQ(model->AllVipCardInfos().size(), 1u);
    EXPECT_FALSE(model->AllVipCardInfos().at(1)->Active);
    EXPECT_EQ(model->AllVipCardInfos().at(1)->EndTime, 200);
}

// Covers the handover between two model instances: the same kind of answer is sent before and
// after the registry is renewed, with counts 5 and 7 to tell them apart.
TEST_F(AllActsModelTest, AfterLogoutAndLoginTheFreshModelIsFedByTheAlwaysOnProxy) {
    Boxes("1\t9905\t20\tb\n");
    msg::CSRspBody body;
    (*body.mutable_rspactboxinfo()->mutable_items())[9905] = 5;
    lobby.Answer(msg::RSP_ACT_BOX_INFO, body);
    EXPECT_EQ(model->CurrDayBox->NeedItemCount(), 5);

    // The registry renews its instances at a return to login.
    Framework::Core::ViewModelManager::Instance().Initialize();
    Game::ShellHooks::lobbyModels().Initialize();
    auto fresh = Framework::Core::ViewModelManager::Instance().GetViewModel<AllActsModel>();
    // The old instance is still held by the fixture, so its address cannot be reused and the
    // comparison is meaningful.
    ASSERT_NE(fresh, model);
    (*body.mutable_rspactboxinfo()->mutable_items())[9905] = 7;
    lobby.Answer(msg::RSP_ACT_BOX_INFO, body);
    // The fresh model starts with an empty ladder, so this answer also has to build it from the
    // table.
    ASSERT_TRUE(fresh->CurrDayBox);
    EXPECT_EQ(fresh->CurrDayBox->NeedItemCount(), 7);
    // Still 5: the second answer reached only the new instance.
    EXPECT_EQ(model->CurrDayBox->NeedItemCount(), 5);
}

}  // namespace
}  // namespace Lobby
