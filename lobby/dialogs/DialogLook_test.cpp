// The shared dialogs as a player sees them, on the shipped templates and tables: a tip has a
// title, its shown buttons centred under its text and a close button in its top corner; the
// item window has a dim over the window behind, a framed panel, a title and a corner close.
#include <gtest/gtest.h>

#include "data/tables/CommonTipManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "lobby/core/ContentTables_testutil.h"
#include "lobby/dialogs/CommonTipsOpenManager.h"
#include "lobby/dialogs/RewardPopup.h"
#include "platform/core/RectTransform.h"
#include "shell/ui/windows/UIRoot.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using ::Testing::LobbyFixture;

using Testing::ContentTable;

// The world rectangle's centre x and its left, right, bottom and top of a shown widget.
struct Extent {
    float cx = 0, left = 0, right = 0, bottom = 0, top = 0;
    [[nodiscard]] float cy() const { return (bottom + top) / 2; }
};
Extent ExtentOf(const std::string& path) {
    Platform::GameObject* go = LobbyFixture::Find(path);
    if (!go || !go->rectTransform()) return {};
    const auto c = go->rectTransform()->GetWorldCorners();  // lower-left first, clockwise
    return {(c[0].x + c[2].x) / 2, c[0].x, c[2].x, c[0].y, c[2].y};
}

bool Open() {
    return UI::UIRoot::FindWindow("Lobby.CommonItemInfoUI") != nullptr;
}

class DialogLookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        language.ProcessCSV(ContentTable("语言中文简体表LanguageZhCN.csv"));
        tips.ProcessCSV(ContentTable("通用提示表CommonTip.csv"));
        items.ProcessCSV(
            "ID\tType1\tType2\tName\tDesc\tQuality\tIcon\n2\t99\t9901\tn_gem\td_gem\t5\ticon_"
            "diamond\n");
        ASSERT_TRUE(lobby.Login());
        ASSERT_TRUE(lobby.EnterHome());
    }
    void TearDown() override { CommonTipsOpenManager::Instance().CloseTip(); }

    LobbyFixture lobby;
    Config::ZhCNLanguageTemplate language;
    Config::CommonTipManager tips;
    Config::ItemTemplateManager items;
};

TEST_F(DialogLookTest, ATipHasATitleCentredButtonsAndACloseInItsTopCorner) {
    struct Case {
        int id;
        const char* panel;
        std::vector<const char*> buttons;
    };
    // A one-button notice, the deck's delete question, and the refused purchase's tip.
    for (const Case& c : {Case{2020001, "Lobby.CommonTipUI_001", {"FirstBtn"}},
                          Case{2040004, "Lobby.CommonTipUI_101", {"FirstBtn", "SecondBtn"}},
                          Case{2090006, "Lobby.CommonTipUI_001", {"FirstBtn"}}}) {
        SCOPED_TRACE(c.id);
        std::vector<int> ran;
        CommonTipsOpenManager::Instance().Open(c.id, {[&] { ran.push_back(1); }});
        ASSERT_TRUE(
            lobby.h.TickUntil([&] { return LobbyFixture::PopupShown(c.panel); }, 100, 0.05));
        lobby.Frames(3);
        const std::string root = std::string("#") + c.panel + "/Panel";
        const std::string title = LobbyFixture::Text(root + "/Title");
        EXPECT_FALSE(title.empty());
        EXPECT_NE(title, Config::GameUtility::kUndefined);

        const Extent panel = ExtentOf(root);
        float left = 1e9f, right = -1e9f;
        for (const char* b : c.buttons) {
            ASSERT_TRUE(LobbyFixture::Shown(root + "/" + b)) << b;
            const Extent e = ExtentOf(root + "/" + b);
            left = std::min(left, e.left);
            right = std::max(right, e.right);
            EXPECT_LT(e.top, panel.cy()) << b << " lies in the panel's lower half";
        }
        EXPECT_NEAR((left + right) / 2, panel.cx, 2.0f) << "the buttons' row is centred";

        ASSERT_TRUE(LobbyFixture::Shown(root + "/BtnClose"));
        const Extent close = ExtentOf(root + "/BtnClose");
        EXPECT_GT(close.left, panel.cx) << "the close sits in the right half";
        EXPECT_LE(close.right, panel.right);
        EXPECT_LE(close.top, panel.top);
        EXPECT_GT(close.bottom, panel.cy());
        ASSERT_TRUE(lobby.Click(root + "/BtnClose"));
        lobby.Frames(20);
        EXPECT_FALSE(LobbyFixture::PopupShown(c.panel));
        EXPECT_EQ(ran, std::vector<int>{1}) << "the close answers as the first button does";
    }
}

TEST_F(DialogLookTest, TheItemWindowIsAFramedTitledPanelOverADim) {
    CommonItemManager::Instance().ShowCommonItemInfo(2, 7, true);
    lobby.Frames(12);
    ASSERT_TRUE(Open());
    const std::string w = "#Lobby.CommonItemInfoUI/";
    EXPECT_EQ(LobbyFixture::Text(w + "Title"), "物品信息");
    // The dim covers the design screen behind the panel; the frame is the panel's own size.
    const Extent dim = ExtentOf(w + "Dim");
    const Extent window = ExtentOf("#Lobby.CommonItemInfoUI");
    const Extent frame = ExtentOf(w + "Frame");
    EXPECT_LT(dim.left, window.left - 10);
    EXPECT_GT(dim.top, window.top + 10);
    EXPECT_FLOAT_EQ(frame.left, window.left);
    EXPECT_FLOAT_EQ(frame.top, window.top);
    ASSERT_TRUE(LobbyFixture::Shown(w + "BtnCorner"));
    EXPECT_GT(ExtentOf(w + "BtnCorner").bottom, window.cy()) << "the close sits in the top half";
    ASSERT_TRUE(lobby.Click(w + "BtnCorner"));
    lobby.Frames(12);
    EXPECT_FALSE(Open());
}

}  // namespace
}  // namespace Lobby
