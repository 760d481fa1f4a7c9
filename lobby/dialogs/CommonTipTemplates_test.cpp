// The tip dialog through the content's own tables and panel templates: every tip id the lobby and
// the connection logic open has a row with a text, and a tip shows its texts and buttons on the
// real panel, whose button runs its action and closes it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/tables/CommonTipManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/LanguageTemplate.h"
#include "lobby/core/ContentTables_testutil.h"
#include "lobby/dialogs/CommonTipsOpenManager.h"
#include "shell/ui/kit/DefWidgets.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using ::Testing::LobbyFixture;

using Testing::ContentTable;

class TipTemplatesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        language.ProcessCSV(ContentTable("语言中文简体表LanguageZhCN.csv"));
        tips.ProcessCSV(ContentTable("通用提示表CommonTip.csv"));
        ASSERT_TRUE(lobby.Login());
        ASSERT_TRUE(lobby.EnterHome());
    }
    void TearDown() override { CommonTipsOpenManager::Instance().CloseTip(); }
    bool WaitShown(const char* panel) {
        return lobby.h.TickUntil([panel] { return LobbyFixture::PopupShown(panel); }, 100, 0.05);
    }

    LobbyFixture lobby;
    Config::ZhCNLanguageTemplate language;
    Config::CommonTipManager tips;
};

TEST_F(TipTemplatesTest, EveryTipTheClientOpensHasARowAndAText) {
    for (int id : {2020001, 2060001, 10012, 2090002, 2090006, 2110001, 2030003, 2030002, 2040004,
                   2010001, 3060001, 10005, 10006, 10008}) {
        SCOPED_TRACE(id);
        const Config::CommonTipConfig* row = tips.dataIdMap().Find(id);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(CommonTipsOpenManager::PanelOfStyle(row->ShowStyle).empty());
        EXPECT_NE(Config::GameUtility::GetLanguageByKey(row->Content),
                  Config::GameUtility::kUndefined);
    }
}

TEST_F(TipTemplatesTest, ATipShowsOnItsPanelAndAButtonRunsItsActionAfterClosingIt) {
    std::vector<int> ran;
    CommonTipsOpenManager::Instance().Open(2110001,
                                           {[&] { ran.push_back(1); }, [&] { ran.push_back(2); }});
    ASSERT_TRUE(WaitShown("Lobby.CommonTipUI_101"));
    lobby.Frames(3);
    const std::string root = "#Lobby.CommonTipUI_101/Panel/";
    EXPECT_EQ(LobbyFixture::Text(root + "Content"),
              Config::GameUtility::GetLanguageByKey("tip_content_2110001"));
    EXPECT_EQ(LobbyFixture::Text(root + "FirstBtn/Label"), "取消");
    EXPECT_EQ(LobbyFixture::Text(root + "SecondBtn/Label"), "确定");
    EXPECT_TRUE(LobbyFixture::Shown(root + "SecondBtn"));
    EXPECT_FALSE(LobbyFixture::Shown(root + "ThirdBtn"));
    // The panel's buttons are the kit's, each knowing its label.
    auto* second = LobbyFixture::Find(root + "SecondBtn")->GetComponent<Framework::UI::DefButton>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->label.get(),
              LobbyFixture::Find(root + "SecondBtn/Label")->GetComponent<Framework::UI::DefText>());

    ASSERT_TRUE(lobby.Click(root + "SecondBtn"));
    EXPECT_EQ(ran, (std::vector<int>{2}));
    lobby.Frames(20);
    EXPECT_FALSE(LobbyFixture::PopupShown("Lobby.CommonTipUI_101"));

    // The reconnection tip with its attempt number, on its one-button panel.
    CommonTipsOpenManager::Instance().Open(10008, "3", {});
    ASSERT_TRUE(WaitShown("Lobby.CommonTipUI_001"));
    lobby.Frames(3);
    EXPECT_EQ(LobbyFixture::Text("#Lobby.CommonTipUI_001/Panel/Content"),
              "网络已断开，正在第3次重连…");
}

// The shortage tip of a purchase names what is short in its text; its title says so for any
// currency (it said 晶钻不足 over "金币不足。"), and its one button closes it: it offers no way
// to anywhere, so it has no 前往.
TEST_F(TipTemplatesTest, TheShortageTipsTitleFitsEveryCurrencyAndItsOneButtonCloses) {
    CommonTipsOpenManager::Instance().Open(2090006, "金币", {});
    ASSERT_TRUE(WaitShown("Lobby.CommonTipUI_001"));
    lobby.Frames(3);
    const std::string root = "#Lobby.CommonTipUI_001/Panel/";
    EXPECT_EQ(LobbyFixture::Text(root + "Content"), "金币不足。");
    EXPECT_EQ(LobbyFixture::Text(root + "Title"), "购买失败");
    EXPECT_EQ(LobbyFixture::Text(root + "FirstBtn/Label"), "确定");
    EXPECT_FALSE(LobbyFixture::Shown(root + "SecondBtn"));
    ASSERT_TRUE(lobby.Click(root + "FirstBtn"));
    lobby.Frames(20);
    EXPECT_FALSE(LobbyFixture::PopupShown("Lobby.CommonTipUI_001"));
}

}  // namespace
}  // namespace Lobby
