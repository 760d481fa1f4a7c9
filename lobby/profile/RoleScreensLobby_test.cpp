// These screens in the client's own lobby (its scene file, templates and tables): the first
// entry's requests with the home screen's check-in request, the check-in popup the answer opens
// and its check-in, and the settings and profile windows the home screen's buttons open.
#include <gtest/gtest.h>

#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/RankTemplateManager.h"
#include "lobby/activities/ActivityCheckIn.h"
#include "lobby/profile/RoleHeadEdit.h"
#include "lobby/profile/RoleInfo.h"
#include "lobby/profile/RoleNameEdit.h"
#include "lobby/profile/SettingModel.h"
#include "platform/ui/controls/Button.h"
#include "shell/FunctionUIManager.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Ids = std::vector<msg::CSMsgID>;

class RoleScreensLobbyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ActivityCheckInOpenManager& m = ActivityCheckInOpenManager::Instance();
        m.CurrCheckInPlanID = m.CurrCheckInCount = m.CurShowPlanID = -1;
        m.CurrCheckInIsComplete = m.mIsSendReq = false;
        unlocks.ProcessCSV(
            "ID\tFunctionID\tUnlockType\tUnlockPara\tUnlockLevel\tLockType\tCommonTipID\n"
            "1\t21101\t0\t0\t0\t2\t0\n");
        plans.ProcessCSV("ID\tPlanID\tRewardItem_1_Id\tRewardItem_1_Count\n1\t201\t0\t1\n");
        ASSERT_TRUE(lobby.Login());
    }
    // Presses the close button of a shown popup.
    bool PressClose(const char* popupClass) {
        auto* popup = UI::PopupUIManager::Instance()->GetUI(popupClass);
        // The check-in popups keep their close button on their framed panel.
        Platform::Transform* close = popup ? popup->transform()->Find("Panel/BtnClose") : nullptr;
        auto* button = close ? close->gameObject()->GetComponent<Platform::Button>() : nullptr;
        if (!button) return false;
        button->onClick.Invoke();
        lobby.Frames(5);
        return true;
    }
    ::Testing::LobbyFixture lobby;
    Config::FunctionUnlockManager unlocks;
    Config::ActivityCheckInManager plans;
};

TEST_F(RoleScreensLobbyTest, FirstEntryRequestsAndTheCheckInPopup) {
    ASSERT_TRUE(lobby.EnterHome());
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_CHECK_IN_DATA, 1));
    ASSERT_TRUE(lobby.Settle());
    // The home screen asks for the check-in when it starts (once); the entry's steps follow.
    Ids ids = lobby.Requests();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), msg::REQ_CHECK_IN_DATA), 1);
    ids.erase(std::remove(ids.begin(), ids.end(), msg::REQ_CHECK_IN_DATA), ids.end());
    const Ids core{msg::REQ_OUTSIDE_GM_LIST, msg::REQ_EXTRA_DATAS,      msg::REQ_GET_DECKS,
                   msg::REQ_ACT_STATE,       msg::REQ_BATTLE_PASS_INFO, msg::REQ_SEASON_AWARD_INFO};
    ASSERT_GE(ids.size(), core.size());
    EXPECT_EQ(Ids(ids.begin(), ids.begin() + core.size()), core);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), msg::REQ_SEASON_EVAL), 0);

    msg::CSRspBody data;
    data.mutable_checkindata()->set_planid(201);
    data.mutable_checkindata()->set_curcount(3);
    data.mutable_checkindata()->set_complete(false);
    lobby.Answer(msg::RSP_CHECK_IN_DATA, data);
    lobby.Frames(5);
    EXPECT_TRUE(lobby.PopupShown("Lobby.ActivityCheckInUI_1"));
    EXPECT_TRUE(lobby.Bound<bool>("Lobby.ActivityCheckInModel", "IsShowGetRewardBtn"));
    ActivityCheckInOpenManager::Instance().DoCheckIn();
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_DO_CHECK_IN, 1));
    const auto bodies = lobby.Bodies(msg::REQ_DO_CHECK_IN);
    EXPECT_EQ(bodies[0].docheckin().planid(), 201);
    EXPECT_EQ(bodies[0].docheckin().targetcount(), 3);
    msg::CSRspBody done;
    done.mutable_docheckin()->set_targetcount(3);
    lobby.Answer(msg::RSP_DO_CHECK_IN, done);
    lobby.Frames(5);
    EXPECT_FALSE(lobby.PopupShown("Lobby.ActivityCheckInUI_1"));
}

// The home screen's check-in button goes through the opener: a plan without a popup opens
// nothing (no popup that could not be closed), a plan with one opens it and its close button
// closes it.
TEST_F(RoleScreensLobbyTest, TheHomeCheckInButtonOpensThePlansPopupThroughTheOpener) {
    ASSERT_TRUE(lobby.EnterHome());
    const std::string button = "HomeCanvas/HomeMainUI/CheckInGroup/CheckIn";
    ASSERT_TRUE(lobby.Shown(button));
    const auto answer = [&](int32_t plan, bool complete) {
        msg::CSRspBody data;
        data.mutable_checkindata()->set_planid(plan);
        data.mutable_checkindata()->set_curcount(1);
        data.mutable_checkindata()->set_complete(complete);
        lobby.Answer(msg::RSP_CHECK_IN_DATA, data);
        lobby.Frames(5);
    };
    answer(0, false);
    ASSERT_TRUE(lobby.Click(button));
    lobby.Frames(5);
    EXPECT_FALSE(lobby.PopupShown("Lobby.ActivityCheckInUI_1"));
    EXPECT_EQ(ActivityCheckInOpenManager::Instance().CurShowPlanID, 0);

    answer(201, true);  // done today: nothing opens by itself
    EXPECT_FALSE(lobby.PopupShown("Lobby.ActivityCheckInUI_1"));
    ASSERT_TRUE(lobby.Click(button));
    lobby.Frames(5);
    ASSERT_TRUE(lobby.PopupShown("Lobby.ActivityCheckInUI_1"));
    EXPECT_EQ(ActivityCheckInOpenManager::Instance().CurShowPlanID, 201);
    ASSERT_TRUE(PressClose("Lobby.ActivityCheckInUI_1"));
    EXPECT_FALSE(lobby.PopupShown("Lobby.ActivityCheckInUI_1"));
    EXPECT_EQ(ActivityCheckInOpenManager::Instance().CurShowPlanID, -1);
}

TEST_F(RoleScreensLobbyTest, APopupOpenedPastTheManagerClosesWithItsOwnButton) {
    ASSERT_TRUE(lobby.EnterHome());
    ActivityCheckInOpenManager::Instance().CurrCheckInPlanID = 201;  // the data has arrived
    ActivityCheckInOpenManager::Instance().CurrCheckInCount = 1;
    // Opened by name through the gate, past the opener (as a guide step may).
    Framework::Core::FunctionUIManager::Instance().OpenUI("ActivityCheckInUI_1",
                                                          Framework::Core::OpenUIType::Popup);
    lobby.Frames(5);
    ASSERT_TRUE(lobby.PopupShown("Lobby.ActivityCheckInUI_1"));
    ASSERT_TRUE(PressClose("Lobby.ActivityCheckInUI_1"));
    EXPECT_FALSE(lobby.PopupShown("Lobby.ActivityCheckInUI_1"));
}

TEST_F(RoleScreensLobbyTest, ConfirmingAHeadClosesItsPopupAndAnAcceptedRenameClosesTheNamePopup) {
    ASSERT_TRUE(lobby.EnterHome());
    UI::PopupUIManager* popups = UI::PopupUIManager::Instance();
    ASSERT_NE(popups, nullptr);

    popups->Show<RoleHeadEditUI>();
    lobby.Frames(5);
    ASSERT_TRUE(lobby.PopupShown("Lobby.RoleHeadEditUI"));
    Platform::Transform* enter =
        popups->GetUI("Lobby.RoleHeadEditUI")->transform()->Find("Panel/BtnEnter");
    ASSERT_NE(enter, nullptr);
    enter->gameObject()->GetComponent<Platform::Button>()->onClick.Invoke();
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_CHANGE_ORNAMENT, 1));
    lobby.Frames(5);
    EXPECT_FALSE(lobby.PopupShown("Lobby.RoleHeadEditUI"));

    popups->Show<RoleNameUI>();
    lobby.Frames(5);
    ASSERT_TRUE(lobby.PopupShown("Lobby.RoleNameUI"));
    msg::CSRspBody renamed;
    renamed.mutable_rspchangename()->set_name("NewName");
    lobby.Answer(msg::RSP_CHANGE_NAME, renamed);
    lobby.Frames(5);
    EXPECT_FALSE(lobby.PopupShown("Lobby.RoleNameUI"));
}

}  // namespace
}  // namespace Lobby
