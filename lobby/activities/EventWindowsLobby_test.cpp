// The pass, task and activity windows in the client's own lobby, over its own tables and
// templates: opened as the home screen opens them, then filled by the server's answers while they
// are open. Tests read the showcase, the ladder's marks, the award cells inside task rows, the
// weekly boxes, the pass-week groups with their rows, the collection list and the VIP cards, and
// tap cells and buttons through the event system.
#include <gtest/gtest.h>

#include "data/player/TaskItemDataManager.h"
#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/ShopTemplateManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "lobby/activities/ActivityModel.h"
#include "lobby/activities/ActivityView.h"
#include "lobby/core/ContentTables_testutil.h"
#include "lobby/dialogs/RewardPopup.h"
#include "lobby/redpoint/RedPointBinding.h"
#include "lobby/redpoint/RedPointManager.h"
#include "lobby/tasks/BattlePassView.h"
#include "lobby/tasks/TaskModel.h"
#include "lobby/tasks/TaskView.h"
#include "platform/ui/controls/Toggle.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/utility/TimeUtility.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

std::string Table(const char* file) {
    return Testing::ContentTable(file);
}

std::string Lang(std::string_view key) {
    return Config::GameUtility::GetLanguageByKey(key);
}

class EventWindowsLobby : public ::testing::Test {
  protected:
    void SetUp() override {
        language.ProcessCSV(Table("语言中文简体表LanguageZhCN.csv"));
        items.ProcessCSV(Table("物品模板表ItemTemplate.csv"));
        tasks.ProcessCSV(Table("任务模板表TaskTemplate.csv"));
        passes.ProcessCSV(Table("通行证模板表BattlePassTemplate.csv"));
        rewards.ProcessCSV(Table("通行证等级奖励表BattlePassLvReward.csv"));
        activities.ProcessCSV(Table("活动模板表ActivityTemplate.csv"));
        vipCards.ProcessCSV(Table("活动-VIP卡表ActivityVipCard.csv"));
        plans.ProcessCSV(Table("活动-收集表ActivityCollection.csv"));
        parameters.ProcessCSV(Table("全局参数表PublicGlobalPara.csv"));
        ASSERT_TRUE(lobby.Login());
        lobby.data->taskItemManager().Init(*lobby.h.root->connector());
        ASSERT_TRUE(lobby.EnterHome());
    }
    template <typename Window>
    void Open() {
        UI::FixedUIManager::Instance()->AddCurrentShow<Window>();
        lobby.Frames(10);
    }
    void PassInfo(int season, int lv, std::vector<int> receive) {
        msg::CSRspBody body;
        auto* info = body.mutable_rspbltpassinfo();
        info->set_season(season);
        info->set_lv(lv);
        for (int id : receive) info->add_receive(id);
        lobby.Answer(msg::RSP_SYNC_BLT_PASS_INFO, body);
        lobby.Frames(1);
    }
    struct Task {
        int32_t id, cur, max;
        bool prize = false;
    };
    // The server's task list, or (`update`) its change of some tasks.
    void TaskList(const std::vector<Task>& list, bool update = false) {
        msg::CSRspBody body;
        for (const Task& t : list) {
            msg::TaskInfo* info = update ? body.mutable_rsptasklist()->add_tasks()
                                         : body.mutable_rsptaskinfo()->add_tasks();
            info->set_taskid(t.id);
            info->set_curval(t.cur);
            info->set_maxval(t.max);
            info->set_isprize(t.prize);
        }
        lobby.Answer(update ? msg::RSP_UPDATE_TASK : msg::RSP_TASK_LIST, body);
        lobby.Frames(update ? 5 : 2);  // the task events are delivered
    }
    void ActState(std::map<int32_t, int32_t> states) {
        msg::CSRspBody body;
        for (auto [id, state] : states) (*body.mutable_rspactstate()->mutable_states())[id] = state;
        lobby.Answer(msg::RSP_ACT_STATE, body);
        lobby.Frames(1);
    }
    static void Press(const std::string& path) {
        Platform::GameObject* go = ::Testing::LobbyFixture::Find(path);
        ASSERT_NE(go, nullptr) << path;
        if (auto* button = go->GetComponent<Platform::Button>()) button->onClick.Invoke();
    }
    static void Switch(const std::string& path) {
        Platform::GameObject* go = ::Testing::LobbyFixture::Find(path);
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<Platform::Toggle>()->SetIsOn(true);
    }
    static int32_t ItemWindowItem() {
        auto info =
            Framework::Core::ViewModelManager::Instance().GetViewModel<CommonItemInfoModel>();
        return info && info->ItemInfo() ? info->ItemInfo()->ItemId() : 0;
    }
    // The object's own switch (its section may be hidden).
    static bool On(const std::string& path) {
        Platform::GameObject* go = ::Testing::LobbyFixture::Find(path);
        return go && go->activeSelf();
    }
    static int CellCount(const std::string& path) {
        Platform::GameObject* go = ::Testing::LobbyFixture::Find(path);
        int n = 0;
        if (go)
            for (Platform::Transform* c : go->transform()->children())
                n += c->gameObject()->activeSelf() && !c->gameObject()->isPendingDestroy();
        return n;
    }

    ::Testing::LobbyFixture lobby;
    Config::ZhCNLanguageTemplate language;
    Config::ItemTemplateManager items;
    Config::TaskItemTemplateManager tasks;
    Config::BattlePassTemplateManager passes;
    Config::BattlePassLvRewardManager rewards;
    Config::ActivityTemplateManager activities;
    Config::ActivityVipCardManager vipCards;
    Config::CollectionManager plans;
    Config::PublicGlobalParaManager parameters;
};

using L = ::Testing::LobbyFixture;

TEST_F(EventWindowsLobby, PassWindowShowsTheLadderAndTheShowcaseThatArriveWhileItIsOpen) {
    Open<BattlePassUI>();
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_BATTLE_PASS_INFO, 1));
    EXPECT_EQ(CellCount("#Lobby.BattlePassUI/Panel/Ladder/Content"), 0);
    PassInfo(3, 3, {41});  // pass 3, level 3, the free reward of level 1 taken
    ASSERT_EQ(CellCount("#Lobby.BattlePassUI/Panel/Ladder/Content"), 60);
    const std::string row = "#Lobby.BattlePassUI/Panel/Ladder/Content/Item";
    EXPECT_EQ(L::Text(row + "1/Level"), "Lv.1");
    EXPECT_EQ(L::Text(row + "1/Name"), Lang("item_name_9902"));
    EXPECT_EQ(L::Text(row + "1/Count"), "x100");
    EXPECT_TRUE(L::Shown(row + "1/Taken"));
    EXPECT_FALSE(L::Shown(row + "1/BtnGet"));
    EXPECT_TRUE(L::Shown(row + "2/Paid"));
    EXPECT_TRUE(L::Shown(row + "2/BtnGet"));
    EXPECT_TRUE(L::Shown(row + "7/Locked"));  // level 4
    EXPECT_FALSE(L::Shown(row + "7/BtnGet"));
    EXPECT_TRUE(L::Shown(row + "9/Key"));  // level 5
    EXPECT_EQ(L::Text("#Lobby.BattlePassUI/Panel/Header/Level"), "Lv.3");
    EXPECT_EQ(L::Text("#Lobby.BattlePassUI/Panel/Title"), Lang("pass_name_3"));

    // The showcase: the lowest key reward above the level.
    ASSERT_EQ(CellCount("#Lobby.BattlePassUI/Panel/Showcase"), 1);
    EXPECT_EQ(L::Text("#Lobby.BattlePassUI/Panel/Showcase/Item1/Level"), "Lv.5");
    EXPECT_EQ(L::Text("#Lobby.BattlePassUI/Panel/Showcase/Item1/Name"), Lang("item_name_9902"));
    Press("#Lobby.BattlePassUI/Panel/Showcase/Item1");
    EXPECT_EQ(ItemWindowItem(), 9902);

    // A claim from the row's button goes out with the row's id.
    Press(row + "2/BtnGet");
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_BATTLE_PASS_REWARD, 1));
    const auto sent = lobby.Bodies(msg::REQ_BATTLE_PASS_REWARD);
    ASSERT_EQ(sent[0].reqbltpassreward().receiveid_size(), 1);
    EXPECT_EQ(sent[0].reqbltpassreward().receiveid(0), 42);
    EXPECT_TRUE(L::Shown(row + "2/Taken"));
    EXPECT_FALSE(L::Shown(row + "2/BtnGet"));

    // A level-up push opens the rows up to the new level.
    msg::CSRspBody up;
    up.mutable_rspbltpasslvandexp()->set_lv(7);
    lobby.Answer(msg::RSP_BLT_PASS_LV_UPDATE, up);
    lobby.Frames(1);
    EXPECT_FALSE(L::Shown(row + "13/Locked"));  // level 7
    EXPECT_TRUE(L::Shown(row + "13/BtnGet"));
    EXPECT_TRUE(L::Shown(row + "15/Locked"));  // level 8
    EXPECT_EQ(L::Text("#Lobby.BattlePassUI/Panel/Header/Level"), "Lv.7");
}

TEST_F(EventWindowsLobby, TaskWindowShowsAwardCellsInRowsWeeklyBoxesAndPassWeekGroups) {
    PassInfo(3, 3, {});  // the groups come from the running pass
    Open<TaskUI>();
    TaskList({{100101, 1, 1},
              {200101, 0, 3},
              {400101, 3, 10},
              {400102, 7, 20},
              {300101, 5, 5},
              {300102, 1, 3},
              {300201, 0, 15}});
    const std::string w = "#Lobby.TaskUI/Panel/";

    // A guide row: its progress, its award cell, and the cell's tap opens the item's window.
    ASSERT_EQ(CellCount(w + "GuideList/Content"), 1);
    EXPECT_EQ(L::Text(w + "GuideList/Content/Item1/Cur"), "1");
    EXPECT_EQ(L::Text(w + "GuideList/Content/Item1/Max"), "1");
    EXPECT_TRUE(L::Shown(w + "GuideList/Content/Item1/BtnGet"));
    ASSERT_EQ(CellCount(w + "GuideList/Content/Item1/Awards"), 1);
    EXPECT_EQ(L::Text(w + "GuideList/Content/Item1/Awards/Item1/Count"), "x200");
    Press(w + "GuideList/Content/Item1/Awards/Item1");
    EXPECT_EQ(ItemWindowItem(), 9902);
    EXPECT_EQ(L::Text(w + "DailyList/Content/Item1/Awards/Item1/Count"), "x20");

    // Weekly boxes: one per weekly task, with its target; the bar's value comes from the model.
    ASSERT_EQ(CellCount(w + "WeekSection/WeekBoxes"), 2);
    EXPECT_EQ(L::Text(w + "WeekSection/WeekBoxes/Item1/Need"), "10");
    EXPECT_EQ(L::Text(w + "WeekSection/WeekBoxes/Item2/Need"), "20");

    // Pass-week groups of pass 3: the titles of their series and their rows with claim buttons.
    ASSERT_GE(CellCount(w + "BPGroups/Content"), 2);
    const std::string g1 = w + "BPGroups/Content/Item1/";
    EXPECT_EQ(L::Text(g1 + "Header/Title"), Lang("pass_week_1"));
    ASSERT_EQ(CellCount(g1 + "Tasks"), 2);
    EXPECT_EQ(L::Text(g1 + "Tasks/Item1/Cur"), "5");
    EXPECT_TRUE(L::Shown(g1 + "Tasks/Item1/BtnGet"));
    EXPECT_FALSE(L::Shown(g1 + "Tasks/Item2/BtnGet"));
    EXPECT_EQ(L::Text(w + "BPGroups/Content/Item2/Header/Title"), Lang("pass_week_2"));
    Press(g1 + "Header");  // nothing happens; the group stays
    EXPECT_EQ(CellCount(g1 + "Tasks"), 2);
    Press(g1 + "Tasks/Item1/BtnGet");
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_TASK_REWARD, 1));
    EXPECT_EQ(lobby.Bodies(msg::REQ_TASK_REWARD)[0].reqtaskreward().taskid(), 300101);

    // A task update patches its row in place while the window stays open.
    TaskList({{100101, 1, 1, true}}, true);
    EXPECT_TRUE(On(w + "GuideList/Content/Item1/Done"));
    EXPECT_FALSE(On(w + "GuideList/Content/Item1/BtnGet"));
    // Every guide task taken: the guide section gives way to the daily one.
    EXPECT_FALSE(L::Shown(w + "GuideList"));
    EXPECT_TRUE(L::Shown(w + "DailyList"));
}

// A claimable task shows the red point of its own leaf (its list's path joined with the task's
// handle) on its claim button, whichever guide tab it is in; the guide tabs and the weekly section
// show their branches; unfinished and claimed tasks show none.
TEST_F(EventWindowsLobby, TaskRowsShowTheRedPointsOfTheirTasks) {
    RedPoint::RedPointManager::Instance().ResetForTests();
    PassInfo(3, 3, {});
    Open<TaskUI>();
    TaskList({{100101, 1, 1},
              {100102, 0, 1},
              {100201, 0, 1},
              {400101, 10, 10},
              {300101, 5, 5},
              {300102, 1, 3}});
    lobby.Frames(6);
    const std::string w = "#Lobby.TaskUI/Panel/";
    const auto dot = [](const std::string& path) {
        Platform::GameObject* go = ::Testing::LobbyFixture::Find(path);
        return go && go->GetComponentInChildren<RedPoint::RedPointTemplate>();
    };
    auto model = Framework::Core::ViewModelManager::Instance().GetViewModel<TaskModel>();
    model->SwitchGuideTaskList(1);  // tab 2: its one task is not done
    lobby.Frames(6);
    ASSERT_EQ(CellCount(w + "GuideList/Content"), 1);
    EXPECT_FALSE(dot(w + "GuideList/Content/Item1"));
    EXPECT_TRUE(dot(w + "GuideTabs/Tab1"));
    EXPECT_FALSE(dot(w + "GuideTabs/Tab2"));
    EXPECT_TRUE(dot(w + "WeekSection"));
    const std::string g1 = w + "BPGroups/Content/Item1/Tasks/";
    EXPECT_TRUE(dot(g1 + "Item1/BtnGet"));
    EXPECT_FALSE(dot(g1 + "Item2"));

    model->SwitchGuideTaskList(0);
    lobby.Frames(6);
    ASSERT_EQ(CellCount(w + "GuideList/Content"), 2);
    EXPECT_TRUE(dot(w + "GuideList/Content/Item1/BtnGet"));
    EXPECT_FALSE(dot(w + "GuideList/Content/Item2"));

    // Claimed: the task's point and its tab's go.
    TaskList({{100101, 1, 1, true}}, true);
    EXPECT_FALSE(dot(w + "GuideList/Content/Item1"));
    EXPECT_FALSE(dot(w + "GuideTabs/Tab1"));
    RedPoint::RedPointManager::Instance().ResetForTests();
}

TEST_F(EventWindowsLobby, ActivityWindowListsTheCollectionAndFollowsVipStatesFromTheAlwaysOnProxy) {
    ActState({{3001, 1}, {4001, 1}});
    TaskList({{500101, 3, 3, true}, {500102, 9, 8}, {500103, 1, 5}});
    Open<ActivityUI>();
    const std::string w = "#Lobby.ActivityUI/Panel/";
    EXPECT_TRUE(L::Shown(w + "GiftList"));
    EXPECT_FALSE(L::Shown(w + "CollectionPage"));

    // The collection tab: the plan's tasks by id, the first unclaimed one current.
    Switch(w + "Tabs/TabCollection");
    lobby.Frames(1);
    EXPECT_TRUE(L::Shown(w + "CollectionPage"));
    EXPECT_FALSE(L::Shown(w + "GiftList"));
    const std::string list = w + "CollectionPage/CollectionList/Content/Item";
    ASSERT_EQ(CellCount(w + "CollectionPage/CollectionList/Content"), 3);
    EXPECT_EQ(L::Text(list + "1/Number"), "2");  // task 500101 is the plan's second row
    EXPECT_TRUE(L::Shown(list + "1/Received"));
    EXPECT_EQ(L::Text(list + "2/Cur"), "8");  // 9 of 8 shows 8 of 8
    EXPECT_EQ(L::Text(list + "2/Max"), "8");
    EXPECT_TRUE(L::Shown(list + "2/Done"));
    EXPECT_FALSE(L::Shown(list + "3/Done"));
    EXPECT_EQ(
        Framework::Core::ViewModelManager::Instance().GetViewModel<ActivityModel>()->ScllIndex(),
        1);
    EXPECT_EQ(L::Text(w + "CollectionPage/CollectionName"), Lang("act_name_4001"));

    // The VIP tab, then the card's state pushed by the server: bought, with its days left.
    Switch(w + "Tabs/TabVip");
    lobby.Frames(1);
    EXPECT_TRUE(L::Shown(w + "VipList"));
    ASSERT_EQ(CellCount(w + "VipList/Content"), 1);
    EXPECT_EQ(L::Text(w + "VipList/Content/Item1/CardName"), Lang("act_name_3001"));
    EXPECT_FALSE(L::Shown(w + "VipList/Content/Item1/Bought"));
    msg::CSRspBody vip;
    auto* card = vip.mutable_vipcardinfo()->add_infos();
    card->set_id(1);
    card->set_active(true);
    card->set_endtime(UtilitySet::TimeUtility::GetNowTimeStamp() + 3 * 86400 + 600);
    lobby.Answer(msg::RSP_VIP_CARD_INFO, vip);
    lobby.Frames(1);
    EXPECT_TRUE(L::Shown(w + "VipList/Content/Item1/Bought"));
    EXPECT_EQ(L::Text(w + "VipList/Content/Item1/Left"),
              Config::GameUtility::GetLanguageByKey(std::string_view("sys_global_time_4"), 3));
    // A refused push changes nothing.
    card->set_endtime(UtilitySet::TimeUtility::GetNowTimeStamp() + 9 * 86400 + 600);
    msg::CSRspBody refused = vip;
    refused.set_errcode(static_cast<msg::RESULT>(1));
    lobby.Answer(msg::RSP_VIP_CARD_INFO, refused);
    lobby.Frames(1);
    EXPECT_EQ(L::Text(w + "VipList/Content/Item1/Left"),
              Config::GameUtility::GetLanguageByKey(std::string_view("sys_global_time_4"), 3));
}

struct RecordingSdk : Game::SDKInterface {
    std::vector<std::vector<std::string>>* pays;
    explicit RecordingSdk(std::vector<std::vector<std::string>>* p) : pays(p) {}
    void Pay(const std::vector<std::string>& params) override { pays->push_back(params); }
    Game::ChannelName GetChannel() const override { return Game::ChannelName::harbrook; }
};

TEST_F(EventWindowsLobby, AGiftWithAChargeRowIsPaidThroughAnOrderAndAnItemGiftIsBought) {
    std::vector<std::vector<std::string>> pays;
    Game::SDKManager::SetInstance(std::make_unique<RecordingSdk>(&pays));
    Config::ShopTemplateManager shops;
    Config::GoodsTemplateManager goods;
    Config::ChargeTemplateManager charges;
    shops.ProcessCSV(
        "ID\tDisplaySort\tName\tArtResource\tActivateState\tShopPosition\n"
        "71\t1\tshop_71\tshop_gift_1\t1\t2\n72\t2\tshop_72\tshop_gift_2\t1\t2\n");
    goods.ProcessCSV(
        "ID\tShopID\tObjectID\tBuyInBulkLimited\tBuyCountLimited\tConsumeType\tConsumeID\t"
        "ConsumeCount\tName\n"
        "7101\t71\t880\t1\t1\t209\t0\t6\tgift_money\n7201\t72\t881\t1\t0\t1\t9901\t0\tgift_free\n");
    charges.ProcessCSV(
        "ID\tName\tChannelType\tChargeGoodsID\tChannelInfo\tType\tPrice\tUnit\n"
        "1\tcharge_name\t1\t880\tproduct.gift\t1\t6\t0\n");
    msg::CSRspBody list;
    (*list.mutable_rspshoplist()->mutable_shops())[71];
    lobby.Answer(msg::RSP_SHOP_LIST, list);
    Open<ActivityUI>();
    ASSERT_EQ(CellCount("#Lobby.ActivityUI/Panel/GiftList/Content"), 2);
    auto model = Framework::Core::ViewModelManager::Instance().GetViewModel<ActivityModel>();
    ASSERT_TRUE((*model->ActivityGiftItems())[0]->ConsumeIsCharge);

    const size_t buys = lobby.server.requestCount(msg::REQ_SHOP_BUY);
    Press("#Lobby.ActivityUI/Panel/GiftList/Content/Item1/BtnBuy");
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_ORDER_ID, 1));
    msg::CSRspBody order;
    order.mutable_rsporderid()->set_orderid("order-9");
    order.mutable_rsporderid()->set_callback("https://pay.example/gift");
    lobby.Answer(msg::RSP_ORDER_ID, order);
    ASSERT_EQ(pays.size(), 1u);
    const std::string& json = pays[0][0];
    size_t at = 0;
    for (const char* part :
         {"\"amount\":\"6\"", "\"orderId\":\"order-9\"", "\"userId\":\"10001\"",
          "\"notifyUri\":\"https://pay.example/gift\"", "\"productId\":\"product.gift\"",
          "\"userName\":\"Tester\"", "\"currencyCode\":\"CNY\""}) {
        const size_t found = json.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " in " << json;
        at = found;
    }
    // The free item gift goes through the shop purchase, with no order.
    Press("#Lobby.ActivityUI/Panel/GiftList/Content/Item2/BtnBuy");
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_SHOP_BUY, buys + 1));
    EXPECT_EQ(lobby.Bodies(msg::REQ_SHOP_BUY).back().reqbuygoods().goodsid(), 7201);
    EXPECT_EQ(lobby.server.requestCount(msg::REQ_ORDER_ID), 1u);
    Game::SDKManager::SetInstance(nullptr);
}

}  // namespace
}  // namespace Lobby
