// The profile and the head and frame editor over small item, king and rank tables: days since
// registration, rank bands, the cover page (current cover, races, shorter lists, cancel, confirm
// and the answer), and the head list (order, picks across tabs, validity, empty tabs, confirm).
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/RankTemplateManager.h"
#include "lobby/core/RoleFixtures_testutil.h"
#include "lobby/profile/RoleHeadEdit.h"
#include "lobby/profile/RoleInfo.h"
#include "lobby/profile/RoleScreensInstall.h"

namespace Lobby {
namespace {

using Strings = std::vector<std::string>;

class ProfileTest : public Testing::RoleScreenTest {
  protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        items.ProcessCSV(
            "ID\tType1\tType2\tName\tIcon\n"
            "100\t601\t601\tn_h100\th100\n101\t601\t601\tn_h101\th101\n"
            "102\t601\t601\tn_h102\th102\n103\t601\t601\tn_h103\th103\n"
            "200\t602\t602\tn_f200\tf200\n201\t602\t602\tn_f201\tf201\n"
            "5101\t5\t1101\tn_c1101\tc\n5102\t5\t1102\tn_c1102\tc\n"
            "5201\t5\t2101\tn_c2101\tc\n5301\t5\t3101\tn_c3101\tc\n");
        kings.ProcessCSV(
            "ID\tRace\tType\tRoleInfoResourceIndex\tBattleSceneBgIndex\n"
            "1101\t1\t1001\t11\t12\n1102\t1\t1001\t21\t22\n2101\t2\t1001\t31\t32\n"
            "3101\t3\t1001\t41\t42\n3999\t3\t1\t51\t52\n");
        ranks.ProcessCSV(
            "ID\tTiers\tMinScore\tMaxScore\tName\tLevel\n"
            "1\t1\t0\t100\tr_1\tI\n2\t2\t100\t200\tr_2\tII\n3\t3\t200\t300\tr_3\tIII\n");
        language.ProcessCSV("ID\tKey\tText\n1\tr_2\t白银\n2\tr_3\t黄金\n");
        player().nickName = "hero";
        player().playerId = "p1";
        player().currLv = 7;
    }
    std::shared_ptr<RoleInfoModel> Open() {
        auto model = Model<RoleInfoModel>();
        model->Init(RoleShowInfo(player()));
        return model;
    }
    Config::ItemTemplateManager items;
    Config::KingTemplateManager kings;
    Config::RankTemplateManager ranks;
    Config::ZhCNLanguageTemplate language;
};

TEST_F(ProfileTest, TheTextsFollowTheRecord) {
    struct Case {
        int64_t agoSeconds;
        const char* days;
    };
    for (const Case c : {Case{static_cast<int64_t>(2.9 * 86400), "2"}, Case{0, "0"}}) {
        player().statInfo.registerTime = clock->now - c.agoSeconds;
        EXPECT_EQ(Open()->RegisterTime, c.days);
    }
    player().statInfo.mmr = 200;  // a MaxScore: the next band
    player().statInfo.maxMmr = 150;
    auto model = Open();
    EXPECT_EQ(model->RoleLevel, "7");
    EXPECT_EQ(model->CurrentRankName, "黄金");
    EXPECT_EQ(model->CurrentRankLevel, "III");
    EXPECT_EQ(model->CurrentRankLogoResIndex, ranks.dataIdMap().Find(3)->iconResourceIndex);
    EXPECT_EQ(model->BestRankName, "白银");
    // A score that no band covers: empty texts and logo 0.
    player().statInfo.mmr = 5000;
    model = Open();
    EXPECT_EQ(model->CurrentRankScore, "5000");
    EXPECT_EQ(model->CurrentRankName, "");
    EXPECT_EQ(model->CurrentRankLevel, "");
    EXPECT_EQ(model->CurrentRankLogoResIndex, 0);
}

TEST_F(ProfileTest, TheCoverPageOpensOnTheCoverInUseAndAConfirmedCoverComesBackFromTheServer) {
    OwnKings({1101, 2101, 1102});
    player().ornamentInfo = {101, 200, 5201};  // race id 2 (index 1), which has no toggle
    auto model = Open();
    EXPECT_EQ(model->PrefabKey(), 31);
    EXPECT_EQ(model->SelectedKingBgImage(), 32);
    ASSERT_EQ(model->KingRacelist[0]->KingList->Count(), 2);
    EXPECT_EQ(model->KingRacelist[2]->KingList->Count(), 1);  // the Type 1 king has no cover
    model->ShowChangeCoverPage();
    EXPECT_EQ(model->CurrentSelectRaceIndex(), 1);
    EXPECT_FALSE(model->RaceToggleIsOn_1() || model->RaceToggleIsOn_2() ||
                 model->RaceToggleIsOn_3());
    EXPECT_FALSE(model->IsSelectedValid());  // the cover in use

    model->OnSelectRaceChange(0);
    model->SetCurrentSelectKingIndex(1);
    EXPECT_EQ(model->PrefabKey(), 21);
    EXPECT_TRUE(model->IsSelectedValid());
    model->ConfirmCover();
    EXPECT_EQ(requests->sent, Strings{"138:101,200,5102"});
    // The answer: the proxy stores the ornaments, then the receivers apply them.
    player().ornamentInfo.signBoardId = 5102;
    RoleScreensReceiver().ChangeOrnamentInfoSuccess();
    EXPECT_FALSE(model->IsSelectedValid());
    EXPECT_TRUE(model->IsShowChangeCoverPage());
    EXPECT_EQ(model->PrefabKey(), 21);

    // Browsing, then cancel: the display returns to the cover in use.
    model->OnSelectRaceChange(2);
    EXPECT_EQ(model->CurrentSelectKingIndex(), 0);  // a shorter list: its first cover
    EXPECT_EQ(model->PrefabKey(), 41);
    EXPECT_FALSE(model->IsHaveSelectedKing());
    model->ConfirmCover();  // a king the player lacks: nothing sent
    EXPECT_EQ(requests->sent.size(), 1u);
    model->OnSelectRaceChange(3);  // no covers at all: no display
    EXPECT_EQ(model->PrefabKey(), 0);
    EXPECT_EQ(model->CurrentSelectKingInfoModel(), nullptr);
    model->HideChangeCoverPage();
    EXPECT_EQ(model->PrefabKey(), 21);
    EXPECT_FALSE(model->IsShowChangeCoverPage());
}

TEST_F(ProfileTest, ACoverMatchingNothingOpensOnTheFirstRaceAndCover) {
    player().ornamentInfo = {0, 0, 4242};
    auto model = Open();
    EXPECT_EQ(model->PrefabKey(), 0);
    model->ShowChangeCoverPage();
    EXPECT_EQ(model->CurrentSelectRaceIndex(), 0);
    EXPECT_EQ(model->CurrentSelectKingIndex(), 0);
    EXPECT_TRUE(model->RaceToggleIsOn_1());
}

TEST_F(ProfileTest, HeadsOwnedFirstThenByIdAndPicksSurviveTabSwitches) {
    Own({{103, 1}, {101, 1}, {200, 1}, {201, 1}});
    player().ornamentInfo = {101, 200, 5101};
    auto model = Model<RoleHeadEditModel>();
    model->Refresh(true);
    const auto ids = [&] {
        std::vector<int32_t> out;
        for (const auto& cell : *model->HeadInfoItemList)
            out.push_back(model->IsSelectHead() ? cell->HeadIconID() : cell->HeadFrameID());
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<int32_t>{101, 103, 100, 102}));
    EXPECT_EQ(model->UnLockedHeadItemCount(), "2");
    EXPECT_EQ(model->AllHeadItemCount(), "4");
    EXPECT_TRUE((*model->HeadInfoItemList)[0]->IsSelected());
    EXPECT_FALSE(model->IsValid());  // nothing changed

    model->OnClickItem(3);  // head 102, not owned
    EXPECT_EQ(model->CurrentHeadIconID(), 102);
    EXPECT_FALSE(model->IsValid());
    const int changes = model->ChangeCount();
    model->OnClickItem(3);  // already selected
    EXPECT_EQ(model->ChangeCount(), changes);
    model->OnClickItem(1);  // head 103, owned
    EXPECT_TRUE(model->IsValid());

    auto view = Framework::Core::CreateViewController("Lobby.RoleHeadEditView");
    auto& edit = static_cast<RoleHeadEditView&>(*view);
    edit.OnBtnHeadFrame_Clicked({});
    EXPECT_EQ(ids(), (std::vector<int32_t>{200, 201}));
    EXPECT_TRUE((*model->HeadInfoItemList)[0]->IsSelected());    // the frame in use
    edit.OnHeadItem_Click(1, Framework::Core::EventArg(false));  // toggled off: nothing
    EXPECT_EQ(model->CurrentHeadFrameID(), 200);
    edit.OnHeadItem_Click(1, Framework::Core::EventArg(true));  // frame 201
    edit.OnBtnHeadIcon_Clicked({});
    EXPECT_EQ(model->CurrentHeadIconID(), 103);
    EXPECT_EQ(model->CurrentHeadFrameID(), 201);
    EXPECT_TRUE((*model->HeadInfoItemList)[1]->IsSelected());  // 103 still marked
    EXPECT_TRUE(model->IsValid());
    edit.OnBtnEnter_Clicked({});
    EXPECT_EQ(requests->sent, Strings{"138:103,201,5101"});  // with the cover in use
    // Opening again starts from what is in use.
    model->Refresh(true);
    EXPECT_EQ(model->CurrentHeadIconID(), 101);
    EXPECT_EQ(model->CurrentHeadFrameID(), 200);
}

TEST_F(ProfileTest, ATabWithoutRowsSelectsNothing) {
    items.ProcessCSV("ID\tType1\tType2\tName\n100\t601\t601\tn\n");
    auto model = Model<RoleHeadEditModel>();
    model->Refresh(true);
    model->SetIsSelectHead(false);
    model->Refresh(false);
    EXPECT_EQ(model->HeadInfoItemList->Count(), 0);
    EXPECT_EQ(model->AllHeadItemCount(), "0");
    model->OnClickItem(0);  // nothing to pick
    EXPECT_EQ(model->CurrentHeadFrameID(), 0);
}

}  // namespace
}  // namespace Lobby
