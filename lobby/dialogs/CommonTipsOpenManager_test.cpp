// The tip dialog over a small tip table: titles, bodies, buttons and captions from the rows, one
// tip on screen at a time, the button actions, and rows that cannot be shown.
#include "lobby/dialogs/CommonTipsOpenManager.h"

#include <gtest/gtest.h>

#include "data/tables/CommonTipManager.h"
#include "data/tables/LanguageTemplate.h"
#include "lobby/LobbyInstall.h"
#include "platform/log/Log.h"

namespace Lobby {
namespace {

using Platform::LogCapture;
using Log = std::vector<std::string>;

// Stands in for the popup layer and keeps shows and closes in one log, so tests can check their
// order as well as their number.
struct RecordingPanels : ITipPanels {
    Log log;
    void Show(std::string_view panel) override { log.push_back("show:" + std::string(panel)); }
    void Close(std::string_view panel) override { log.push_back("close:" + std::string(panel)); }
};

class TipTest : public ::testing::Test {
  protected:
    // The view models must be initialized before CloseTip, which reaches the tip model through
    // them. Closing before the recorder is installed keeps that close out of the log, so each test
    // starts with an empty one.
    void SetUp() override {
        Framework::Core::ViewModelManager::Instance().Initialize();
        manager().CloseTip();  // the manager lives for the process: start from no tip shown
        manager().SetPanels(panels);
        language.ProcessCSV(
            "ID\tKey\tText\n"
            "1\tt_title\t提示\n"
            "2\tt_body\t确定吗\n"
            "3\tt_price\t{0}不足\n"
            "4\tt_other\t另一条\n");
        // Each row exercises a different path: three captions for three buttons (203), a blank
        // title and no captions (20101), a kept title and too many captions (5), a body with a
        // placeholder (2090006), a body without one (7) and a style that has no panel (8).
        tips.ProcessCSV(
            "ID\tContent\tShowType\tShowStyle\tShowTypePara_1\tShowTypePara_2\n"
            "203\tt_body\t203\tCommonTip_101\tt_title\tA;B;C\n"
            "20101\tt_body\t20101\tCommonTip_001\t-1\t0\n"
            "5\tt_body\t204\tCommonTip_102\t0\ta;b;c;d;e\n"
            "2090006\tt_price\t20101\tCommonTip_001\t0\tok\n"
            "7\tt_other\t20202\tCommonTip_201\tt_title\tno;yes\n"
            "8\tt_body\t20101\tCommonTip_999\t-1\tok\n");
    }
    void TearDown() override {
        // Closing comes first so that it still goes to the recorder; after the reset it would go
        // to the popup manager.
        manager().CloseTip();
        manager().SetPanels(nullptr);
    }
    static CommonTipsOpenManager& manager() { return CommonTipsOpenManager::Instance(); }
    static std::shared_ptr<CommonTipModel> model() {
        return Framework::Core::ViewModelManager::Instance().GetViewModel<CommonTipModel>();
    }
    // One entry per button in index order: "+" or "-" for shown or hidden, then the caption. "+A"
    // is a visible button captioned A, and "-C" a hidden one that still holds C.
    static Log Buttons() {
        Log out;
        for (int i = 0; i < CommonTipModel::kButtonCount; ++i)
            out.push_back((model()->BtnShow(i) ? "+" : "-") + model()->BtnName(i));
        return out;
    }

    std::shared_ptr<RecordingPanels> panels = std::make_shared<RecordingPanels>();
    Config::ZhCNLanguageTemplate language;
    Config::CommonTipManager tips;
};

TEST_F(TipTest, RowsGiveTitleBodyButtonsAndCaptions) {
    struct Case {
        int id;
        const char* format;
        const char* title;
        const char* body;
        Log buttons;
        const char* panel;
    };
    const Case cases[] = {
        {203, "", "提示", "确定吗", {"+A", "+B", "+C", "-"}, "Lobby.CommonTipUI_101"},
        {20101, "", "", "确定吗", {"+", "-", "-", "-"}, "Lobby.CommonTipUI_001"},
        // Five captions set none; title "0" keeps the (empty) title.
        {5, "", "", "确定吗", {"+", "+", "+", "+"}, "Lobby.CommonTipUI_102"},
        {2090006, "金币", "", "金币不足", {"+ok", "-", "-", "-"}, "Lobby.CommonTipUI_001"},
        {7, "金币", "提示", "另一条", {"+no", "+yes", "-", "-"}, "Lobby.CommonTipUI_201"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The recorder is shared by all the cases, so it is emptied to let the check below demand
        // exactly one show.
        panels->log.clear();
        manager().Open(c.id, c.format, {});
        EXPECT_TRUE(manager().IsShowTip());
        EXPECT_EQ(model()->CommonTitle(), c.title);
        EXPECT_EQ(model()->CommonContent(), c.body);
        EXPECT_EQ(Buttons(), c.buttons);
        EXPECT_EQ(panels->log, Log{std::string("show:") + c.panel});
        // Closing between cases also resets the title, which is why row 5 with its title "0"
        // expects an empty one although row 203 set 提示 before it.
        manager().CloseTip();
        EXPECT_EQ(panels->log.back(), std::string("close:") + c.panel);
        EXPECT_FALSE(manager().IsShowTip());
        EXPECT_EQ(manager().ShowTip(), "");
        // Closing hides the buttons and clears their captions too, so the next row without
        // captions starts from blank ones.
        EXPECT_EQ(Buttons(), (Log{"-", "-", "-", "-"}));
    }
}

// Row 203 sets the title to 提示 and row 5 leaves the title alone, so the empty result can come only
// from the close in between.
TEST_F(TipTest, TitleZeroAfterACloseShowsEmpty) {
    manager().Open(203, {});
    manager().CloseTip();
    manager().Open(5, {});
    EXPECT_EQ(model()->CommonTitle(), "");
}

TEST_F(TipTest, ASecondTipWhileOneShowsReplacesTheTextsInPlaceAndRunsItsOwnActions) {
    Log ran;
    manager().Open(203, {[&] { ran.push_back("a1"); }});
    manager().Open(7, {[&] { ran.push_back("b1"); }, [&] { ran.push_back("b2"); }});
    EXPECT_EQ(panels->log, Log{"show:Lobby.CommonTipUI_101"});  // no second panel
    // Row 7 asks for CommonTip_201, but the style on record stays that of the panel on screen, and
    // the close below goes to that same panel.
    EXPECT_EQ(manager().ShowTip(), "CommonTip_101");
    EXPECT_EQ(model()->CommonContent(), "另一条");
    // The old third caption stays, hidden: captions not set keep their values.
    EXPECT_EQ(Buttons(), (Log{"+no", "+yes", "-C", "-"}));

    // Index 1 exists only in the second tip's list, and "b2" as the sole entry shows that neither
    // a1 nor b1 ran.
    manager().OnBtnClicked(1);
    EXPECT_EQ(ran, Log{"b2"});
    EXPECT_FALSE(manager().IsShowTip());
    EXPECT_EQ(panels->log.back(), "close:Lobby.CommonTipUI_101");
}

TEST_F(TipTest, ButtonsCloseTheTipThenRunTheirActionSoATipItOpensIsShown) {
    Log ran;
    // The nested Open needs the shown flag to be down already. Were the action run before the
    // close, it would write into the 201 panel, and the close would then take the new tip away.
    manager().Open(7, {[&] {
                       ran.push_back("first");
                       manager().Open(203, {[&] { ran.push_back("second"); }});
                   }});
    manager().OnBtnClicked(0);
    EXPECT_EQ(ran, Log{"first"});
    EXPECT_TRUE(manager().IsShowTip());
    EXPECT_EQ(manager().ShowTip(), "CommonTip_101");
    EXPECT_EQ(model()->CommonTitle(), "提示");
    EXPECT_EQ(Buttons(), (Log{"+A", "+B", "+C", "-"}));
    // The close of the first panel lies between the two shows, so the second tip got a panel of
    // its own.
    EXPECT_EQ(panels->log, (Log{"show:Lobby.CommonTipUI_201", "close:Lobby.CommonTipUI_201",
                                "show:Lobby.CommonTipUI_101"}));

    // A button without an action (or with an empty one) only closes.
    manager().OnBtnClicked(2);
    EXPECT_FALSE(manager().IsShowTip());
    // The list has one entry, but that entry is an empty function: the index passes the range
    // check and the test of the action itself prevents the call.
    manager().Open(7, {nullptr});
    manager().OnBtnClicked(0);
    EXPECT_FALSE(manager().IsShowTip());
    // "second" belongs to button 0 of the nested tip, which was dismissed with button 2, so it
    // never ran.
    EXPECT_EQ(ran, Log{"first"});
}

TEST_F(TipTest, RowsThatCannotBeShownOpenNothingAndSayWhy) {
    const std::pair<int, const char*> cases[] = {
        {424242, "CommonTipsOpenManager: no tip row 424242"},
        {8, "CommonTipsOpenManager: tip 8 has no panel of style CommonTip_999"},
    };
    for (const auto& [id, line] : cases) {
        SCOPED_TRACE(id);
        LogCapture log;
        // The two ids stop at different points: 424242 at the row lookup, before the model is
        // touched, and 8 at the style lookup. Neither sets the shown flag or reaches the panels.
        manager().Open(id, {[] {}});
        EXPECT_FALSE(manager().IsShowTip());
        EXPECT_TRUE(panels->log.empty());
        EXPECT_TRUE(log.Has(Platform::LogLevel::Error, line));
    }
}

// After InstallLobby the shell's hook reaches the same singleton the fixture uses, so its recorder
// and model see tips opened through the hook. The closing Reset keeps the installed hooks from
// leaking into later tests.
TEST_F(TipTest, TheShellsTipHookOpensAndClosesThroughTheManager) {
    Game::ShellHooks::Reset();
    InstallLobby();
    bool ran = false;
    Game::ShellHooks::tips().Open(2090006, "钻石", {[&] { ran = true; }});
    EXPECT_TRUE(manager().IsShowTip());
    EXPECT_EQ(model()->CommonContent(), "钻石不足");
    manager().OnBtnClicked(0);
    EXPECT_TRUE(ran);
    Game::ShellHooks::tips().Open(203, "", {});
    Game::ShellHooks::tips().CloseTip();
    EXPECT_FALSE(manager().IsShowTip());
    Game::ShellHooks::Reset();
}

}  // namespace
}  // namespace Lobby
