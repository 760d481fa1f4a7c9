// Pointer clicks on the lobby's windows in the client's own lobby: windows opened by the window
// managers from their templates are tapped through the event system (pointer moved, pressed and
// released, the hit found by the raycast), as a player's mouse or finger reaches them. The shop
// window's return button closes it; the task window's guide tabs switch the guide list.
#include <gtest/gtest.h>

#include "data/player/TaskItemDataManager.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "lobby/events/ContentTables_testutil.h"
#include "lobby/screens/TaskModel.h"
#include "lobby/screens/TaskView.h"
#include "lobby/shop/PackShopTestTables.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using L = ::Testing::LobbyFixture;

class WindowClicksLobby : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lobby.Login());
        ASSERT_TRUE(lobby.EnterHome());
    }
    void Open(const char* className) {
        UI::FixedUIManager::Instance()->AddCurrentShow(className);
        lobby.Frames(10);
    }

    L lobby;
};

TEST_F(WindowClicksLobby, AFixedWindowsButtonTakesAPointerClick) {
    Testing::PackShopTestTables tables;
    Open("Lobby.ShopUI");
    ASSERT_NE(UI::UIRoot::FindWindow("Lobby.ShopUI"), nullptr);
    EXPECT_EQ(UI::UIRoot::FindWindow("Lobby.ShopUI")->transform()->parent(),
              UI::UIRoot::Layer(UI::UIRoot::kFixedLayer));

    ASSERT_TRUE(lobby.Click("#Lobby.ShopUI/BtnReturn"));
    lobby.Frames(10);
    EXPECT_EQ(UI::UIRoot::FindWindow("Lobby.ShopUI"), nullptr);

    // Shown again (the pooled instance), it still takes clicks.
    Open("Lobby.ShopUI");
    ASSERT_TRUE(lobby.Click("#Lobby.ShopUI/BtnReturn"));
    lobby.Frames(10);
    EXPECT_EQ(UI::UIRoot::FindWindow("Lobby.ShopUI"), nullptr);
}

// Guide task 100101 is on the first tab, 100201 on the second; their progress tells the rows
// apart.
TEST_F(WindowClicksLobby, TheGuideTabStripOpensOnTheModelsTabAndSwitchesTheList) {
    Config::ZhCNLanguageTemplate language;
    Config::ItemTemplateManager items;
    Config::TaskItemTemplateManager tasks;
    Config::PublicGlobalParaManager parameters;
    language.ProcessCSV(Testing::ContentTable("语言中文简体表LanguageZhCN.csv"));
    items.ProcessCSV(Testing::ContentTable("物品模板表ItemTemplate.csv"));
    tasks.ProcessCSV(Testing::ContentTable("任务模板表TaskTemplate.csv"));
    parameters.ProcessCSV(Testing::ContentTable("全局参数表PublicGlobalPara.csv"));
    lobby.data->taskItemManager().Init(*lobby.h.root->connector());
    msg::CSRspBody body;
    for (auto [id, cur] : {std::pair{100101, 1}, std::pair{100201, 2}}) {
        msg::TaskInfo* info = body.mutable_rsptaskinfo()->add_tasks();
        info->set_taskid(id);
        info->set_curval(cur);
        info->set_maxval(5);
    }
    lobby.Answer(msg::RSP_TASK_LIST, body);
    lobby.Frames(2);

    Open("Lobby.TaskUI");
    const std::string w = "#Lobby.TaskUI/";
    auto model = Framework::Core::ViewModelManager::Instance().GetViewModel<TaskModel>();
    // Opened on the highest tab that has entries; the strip follows and so does the list.
    ASSERT_TRUE(L::Shown(w + "GuideTabs/Tab2"));
    EXPECT_EQ(model->GuiedTaskTabIndex(), 1);
    EXPECT_EQ(model->nGuideTaskIndex(), 1);
    EXPECT_EQ(L::Text(w + "GuideList/Item1/Cur"), "2");

    // A tap on another tab switches the strip and the list, and back again.
    ASSERT_TRUE(lobby.Click(w + "GuideTabs/Tab1"));
    lobby.Frames(2);
    EXPECT_EQ(model->nGuideTaskIndex(), 0);
    EXPECT_EQ(L::Text(w + "GuideList/Item1/Cur"), "1");
    ASSERT_TRUE(lobby.Click(w + "GuideTabs/Tab2"));
    lobby.Frames(2);
    EXPECT_EQ(model->nGuideTaskIndex(), 1);
    EXPECT_EQ(L::Text(w + "GuideList/Item1/Cur"), "2");
}

}  // namespace
}  // namespace Lobby
