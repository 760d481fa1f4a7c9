// The settings window's account cancellation and the rename popup, used by pointer (and keyboard)
// in the client's own lobby. Cancelling the account is guarded on screen: its next button stays
// disabled until the five-second countdown has run, the notice was scrolled to its end and the
// agreement ticked, so taps in the wrong order send nothing (they once sent REQ_CANCEL_ACCOUNT
// 0.3 s after opening). The rename popup's confirm stays disabled until a valid new name is typed
// (it once sent REQ_CHANGE_NAME with an empty name, and the name vanished from home).
#include <gtest/gtest.h>

#include "data/tables/CommonTipManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "lobby/core/ContentTables_testutil.h"
#include "lobby/profile/RoleHeadEdit.h"
#include "platform/input/InputDevice.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollRect.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "testing/CountUpdateBodies.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using L = ::Testing::LobbyFixture;

class SettingAndRenameClicks : public ::testing::Test {
  protected:
    void SetUp() override {
        parameters.ProcessCSV(Testing::ContentTable("全局参数表PublicGlobalPara.csv"));
        ASSERT_TRUE(lobby.Login());
        ASSERT_TRUE(lobby.EnterHome());
    }
    size_t Sent(msg::CSMsgID id) {
        EXPECT_TRUE(lobby.Settle());
        return lobby.Bodies(id).size();
    }
    bool Interactable(const std::string& path) {
        Platform::GameObject* go = L::Find(path);
        auto* b = go ? go->GetComponent<Platform::Button>() : nullptr;
        return b && b->IsInteractable();
    }
    // Drags a scrolled text up by pointer until its end shows.
    void ScrollToEnd(const std::string& path) {
        Platform::GameObject* go = L::Find(path);
        ASSERT_NE(go, nullptr);
        const auto c = go->rectTransform()->GetWorldCorners();
        const glm::vec2 lo = Platform::RectTransformUtility::WorldToScreenPoint(nullptr, c[0]);
        const glm::vec2 hi = Platform::RectTransformUtility::WorldToScreenPoint(nullptr, c[2]);
        const float x = (lo.x + hi.x) * 0.5f;
        for (int i = 0; i < 4; ++i) {
            lobby.DragOnScreen({x, lo.y + 20.f}, {x, hi.y - 20.f}, 8);
            lobby.Frames(20);
        }
        auto* scroll = go->GetComponent<Platform::ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_LE(scroll->normalizedPosition().y, 0.01f);
    }

    Config::PublicGlobalParaManager parameters;
    L lobby;
};

const std::string kPop = "#Lobby.SettingUI/CancelAccountPop/Panel/";

TEST_F(SettingAndRenameClicks, TheAccountCannotBeCancelledBeforeItsStepsAreDone) {
    UI::FixedUIManager::Instance()->AddCurrentShow("Lobby.SettingUI");
    lobby.Frames(10);
    ASSERT_TRUE(lobby.Click("#Lobby.SettingUI/Panel/Account/BtnCancelAccount"));
    ASSERT_TRUE(L::Shown(kPop + "Step1"));
    EXPECT_EQ(L::Text(kPop + "BtnSecond/CountDown"), "5");

    // Early taps in the order that once went through: next, next, confirm.
    lobby.Frames(6);
    EXPECT_FALSE(Interactable(kPop + "BtnSecond"));
    ASSERT_TRUE(lobby.Click(kPop + "BtnSecond"));
    ASSERT_TRUE(lobby.Click(kPop + "BtnSecond"));
    ASSERT_TRUE(lobby.Click(kPop + "BtnFirst"));
    EXPECT_EQ(Sent(msg::REQ_CANCEL_ACCOUNT), 0u);
    // The first tap of "cancel" closed the popup; open it again and meet each guard in turn.
    ASSERT_FALSE(L::Shown(kPop + "Step1"));
    ASSERT_TRUE(lobby.Click("#Lobby.SettingUI/Panel/Account/BtnCancelAccount"));

    ASSERT_TRUE(lobby.Click(kPop + "Agreement"));
    lobby.Frames(110);  // the countdown runs out (5.5 s)
    EXPECT_EQ(L::Text(kPop + "BtnSecond/CountDown"), "");
    EXPECT_FALSE(Interactable(kPop + "BtnSecond")) << "the notice was not read to its end";
    ScrollToEnd(kPop + "Step1/Scroll");
    EXPECT_TRUE(Interactable(kPop + "BtnSecond"));

    ASSERT_TRUE(lobby.Click(kPop + "BtnSecond"));  // to step 2
    ASSERT_TRUE(L::Shown(kPop + "Step2"));
    ASSERT_TRUE(lobby.Click(kPop + "BtnSecond"));  // to step 3
    ASSERT_TRUE(L::Shown(kPop + "Step3"));
    ASSERT_TRUE(L::Shown(kPop + "BtnFirst/Confirm"));
    EXPECT_EQ(Sent(msg::REQ_CANCEL_ACCOUNT), 0u);
    ASSERT_TRUE(lobby.Click(kPop + "BtnFirst"));
    EXPECT_EQ(Sent(msg::REQ_CANCEL_ACCOUNT), 1u);
}

TEST_F(SettingAndRenameClicks, ANameIsTypedCheckedAndSentByPointerAndKeyboard) {
    // The rename item (item 20110, parameter 201105), so that a player with a name may rename.
    Config::ItemTemplateManager itemRows;
    itemRows.ProcessCSV(Testing::ContentTable("物品模板表ItemTemplate.csv"));
    lobby.Answer(msg::RSP_SYNC_ITEMS, ::Testing::ItemsBody({{20110, 1}}));
    UI::PopupUIManager::Instance()->Show("Lobby.RoleNameUI");
    lobby.Frames(10);
    const std::string w = "#Lobby.RoleNameUI/Panel/";
    ASSERT_TRUE(L::Shown(w + "NameField"));
    EXPECT_EQ(L::Text(w + "NameField/Placeholder"), "Tester");

    // Nothing typed: the confirm is disabled and a tap sends nothing.
    EXPECT_FALSE(Interactable(w + "BtnEnter"));
    ASSERT_TRUE(lobby.Click(w + "BtnEnter"));
    EXPECT_EQ(Sent(msg::REQ_CHANGE_NAME), 0u);

    // The field starts with the player's own name; erased and typed anew after a tap on it, then
    // confirmed by pointer.
    EXPECT_EQ(L::Text(w + "NameField/Text"), "Tester");
    ASSERT_TRUE(lobby.Click(w + "NameField"));
    for (int i = 0; i < 6; ++i) {
        Platform::InputDevice::Current().PressKey(Platform::KeyCode::Backspace);
        lobby.Frames(1);
        Platform::InputDevice::Current().ReleaseKey(Platform::KeyCode::Backspace);
        lobby.Frames(1);
    }
    EXPECT_EQ(L::Text(w + "NameField/Text"), "");
    Platform::InputDevice::Current().TypeText("NewName");
    lobby.Frames(2);
    EXPECT_EQ(L::Text(w + "NameField/Text"), "NewName");
    EXPECT_TRUE(Interactable(w + "BtnEnter"));
    ASSERT_TRUE(lobby.Click(w + "BtnEnter"));
    ASSERT_TRUE(lobby.Settle());
    ASSERT_EQ(lobby.Bodies(msg::REQ_CHANGE_NAME).size(), 1u);
    EXPECT_EQ(lobby.Bodies(msg::REQ_CHANGE_NAME)[0].reqchangename().name(), "NewName");
}

// Heads 60101 (in use) and 60102, frames 60201 (in use) and 60202: a tap on the second cell of
// each tab picks it, and the confirm (enabled only for a change) sends both.
TEST_F(SettingAndRenameClicks, AHeadAndAFrameArePickedByPointer) {
    Config::ItemTemplateManager itemRows;
    itemRows.ProcessCSV(Testing::ContentTable("物品模板表ItemTemplate.csv"));
    lobby.Answer(msg::RSP_SYNC_ITEMS,
                 ::Testing::ItemsBody({{60101, 1}, {60102, 1}, {60201, 1}, {60202, 1}}));
    Framework::Core::ViewModelManager::Instance().GetViewModel<RoleHeadEditModel>()->Refresh(true);
    UI::PopupUIManager::Instance()->Show("Lobby.RoleHeadEditUI");
    lobby.Frames(10);
    const std::string w = "#Lobby.RoleHeadEditUI/Panel/";
    ASSERT_TRUE(L::Shown(w + "HeadList/Item2"));
    EXPECT_FALSE(Interactable(w + "BtnEnter"));  // nothing changed yet

    ASSERT_TRUE(lobby.Click(w + "HeadList/Item2"));
    EXPECT_TRUE(L::Shown(w + "HeadList/Item2/Selected"));
    EXPECT_FALSE(L::Shown(w + "HeadList/Item1/Selected"));
    ASSERT_TRUE(lobby.Click(w + "BtnHeadFrame"));
    ASSERT_TRUE(lobby.Click(w + "HeadList/Item2"));
    EXPECT_TRUE(Interactable(w + "BtnEnter"));
    ASSERT_TRUE(lobby.Click(w + "BtnEnter"));
    ASSERT_TRUE(lobby.Settle());
    const auto sent = lobby.Bodies(msg::REQ_CHANGE_ORNAMENT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].changeornament().info().head(), 60102);
    EXPECT_EQ(sent[0].changeornament().info().headframe(), 60202);
}

}  // namespace
}  // namespace Lobby
