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
#include "lobby/core/ContentTables_testutil.h"
#include "lobby/shop/PackShopTables_testutil.h"
#include "lobby/tasks/TaskModel.h"
#include "lobby/tasks/TaskView.h"
#include "platform/ui/CanvasScaler.h"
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

// Windows are laid out on the 1080 x 1920 design screen; in the default 540 x 960 window their
// root is scaled by half like the home canvas, not drawn one design unit per pixel.
TEST_F(WindowClicksLobby, TheWindowsRootScalesTheDesignScreenToTheWindow) {
    auto* scaler = UI::UIRoot::root()->GetComponent<Platform::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({540.0f, 960.0f}, 96.0f), 0.5f);
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({1080.0f, 1920.0f}, 96.0f), 1.0f);
}

// Guide tasks 100101, 100201, 100301 and 100401 are on the four tabs; their progress (1 to 4)
// tells the rows apart.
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
    for (auto [id, cur] :
         {std::pair{100101, 1}, std::pair{100201, 2}, std::pair{100301, 3}, std::pair{100401, 4}}) {
        msg::TaskInfo* info = body.mutable_rsptaskinfo()->add_tasks();
        info->set_taskid(id);
        info->set_curval(cur);
        info->set_maxval(5);
    }
    lobby.Answer(msg::RSP_TASK_LIST, body);
    lobby.Frames(2);

    Open("Lobby.TaskUI");
    const std::string w = "#Lobby.TaskUI/Panel/";
    auto model = Framework::Core::ViewModelManager::Instance().GetViewModel<TaskModel>();
    // Opened on the highest tab that has entries; the strip follows and so does the list.
    ASSERT_TRUE(L::Shown(w + "GuideTabs/Tab4"));
    EXPECT_EQ(model->GuiedTaskTabIndex(), 3);
    EXPECT_EQ(model->nGuideTaskIndex(), 3);
    EXPECT_EQ(L::Text(w + "GuideList/Content/Item1/Cur"), "4");

    // A tap anywhere on a tab (its middle and 4 px inside each edge, where the header texts and
    // the index text lie close) switches the strip and the list.
    struct Spot {
        const char* where;
        glm::vec2 at;  // 0..1 across the tab's rect
    };
    for (const Spot spot :
         {Spot{"middle", {0.5f, 0.5f}}, Spot{"left", {0.f, 0.5f}}, Spot{"right", {1.f, 0.5f}},
          Spot{"top", {0.5f, 1.f}}, Spot{"bottom", {0.5f, 0.f}}}) {
        for (int tab = 0; tab < 4; ++tab) {
            SCOPED_TRACE(std::string(spot.where) + " of tab " + std::to_string(tab + 1));
            Platform::GameObject* go = L::Find(w + "GuideTabs/Tab" + std::to_string(tab + 1));
            ASSERT_NE(go, nullptr);
            const auto c = go->rectTransform()->GetWorldCorners();
            const glm::vec2 lo = Platform::RectTransformUtility::WorldToScreenPoint(nullptr, c[0]);
            const glm::vec2 hi = Platform::RectTransformUtility::WorldToScreenPoint(nullptr, c[2]);
            const glm::vec2 inset(4.f);
            lobby.TapAt(lo + inset + (hi - lo - 2.f * inset) * spot.at);
            lobby.Frames(2);
            EXPECT_EQ(model->nGuideTaskIndex(), tab);
            EXPECT_EQ(L::Text(w + "GuideList/Content/Item1/Cur"), std::to_string(tab + 1));
        }
    }
}

}  // namespace
}  // namespace Lobby
