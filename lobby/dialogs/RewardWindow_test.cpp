// The reward popup through the real windows: the card panel and the reward window opened from
// their templates by the fixed-window manager, their close buttons tapped by pointer, and what
// the reward window's item cell shows (name, count, icon, quality frame) read from the window.
#include <gtest/gtest.h>

#include "containers/StringMap.h"
#include "data/player/GameEvents.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "lobby/cards/CardInfoModel.h"
#include "lobby/cards/HomeCardInfoUI.h"
#include "lobby/dialogs/RewardPopup.h"
#include "platform/ui/graphics/Image.h"
#include "shell/ui/widgets/GraphicWidgets.h"
#include "shell/ui/windows/UIRoot.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Framework::Core::ViewModelManager;
using L = ::Testing::LobbyFixture;

constexpr const char* kReward = "#Lobby.CommonGetItemsUI";
constexpr const char* kCell = "#Lobby.CommonGetItemsUI/Items/Item1";

msg::Item Item(int id, int count) {
    msg::Item item;
    item.set_id(id);
    item.set_count(count);
    return item;
}

class RewardWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 1 gold (quality 4), 2 diamond (quality 5), 5003 a card item, 6001 a card item whose
        // card the card table does not hold.
        cards.ProcessCSV(
            "ID\tSeriesID\tLevel\tType\tQuality\tSkillID_1\tSkillID_2\tName\tArtResource\n"
            "5003\t503\t1\t1\t2\t0\t0\tn_e\tcard_tide_mage_01\n");
        items.ProcessCSV(
            "ID\tType1\tType2\tName\tDesc\tQuality\tIcon\n"
            "1\t99\t9902\tn_gold\td_gold\t4\ticon_gold\n"
            "2\t99\t9901\tn_gem\td_gem\t5\ticon_diamond\n"
            "5003\t1\t5003\tn_card\td_card\t2\t\n"
            "6001\t1\t6001\tn_lost\td_lost\t2\t\n");
        language.ProcessCSV(
            "ID\tKey\tText\n1\tn_gold\tGold\n2\tn_gem\tDiamond\n3\td_gold\tCoins\n"
            "4\td_gem\tGems\n");
        ASSERT_TRUE(client.Login());
        ASSERT_TRUE(client.EnterHome());
    }
    void TearDown() override { HomeCardInfoUI::s_IsCheckWindow = 0; }

    static bool Open(std::string_view window) { return UI::UIRoot::FindWindow(window) != nullptr; }
    static Framework::UI::ImageReplace* Image(const std::string& child) {
        Platform::GameObject* go = L::Find(std::string(kCell) + "/" + child);
        return go ? go->GetComponent<Framework::UI::ImageReplace>() : nullptr;
    }
    // The reward window as the player sees it: name, description, and the one item cell's count,
    // icon (the sprite's address key), quality frame and quality glow.
    struct Shown {
        std::string name, desc, count;
        int icon = 0;
        std::string quality, glow;
        bool operator==(const Shown&) const = default;
        friend std::ostream& operator<<(std::ostream& o, const Shown& s) {
            return o << s.name << " | " << s.desc << " | " << s.count << " | icon " << s.icon
                     << " | " << s.quality << " | " << s.glow;
        }
    };
    static Shown RewardWindow() {
        Shown s;
        s.name = L::Text(std::string(kReward) + "/ItemName");
        s.desc = L::Text(std::string(kReward) + "/ItemDesc");
        s.count = L::Text(std::string(kCell) + "/ItemNum");
        if (Framework::UI::ImageReplace* icon = Image("ItemIcon")) s.icon = icon->SpriteKey();
        if (Framework::UI::ImageReplace* quality = Image("ItemQuality"))
            s.quality = quality->SpriteName();
        if (Framework::UI::ImageReplace* glow = Image("ItemQualityEffect"))
            s.glow = glow->SpriteName();
        return s;
    }
    static int Key(const std::string& address) { return Qk::StringMap::instance().GetKey(address); }
    // Taps a close button and lets the popup's delay (100 ms and 3 frames) pass.
    void TapClose(const std::string& button) {
        ASSERT_TRUE(client.Click(button)) << button;
        client.Frames(12);
    }

    Config::CardTemplateManager cards;
    Config::ItemTemplateManager items;
    Config::ZhCNLanguageTemplate language;
    L client;
};

TEST_F(RewardWindowTest, GoldCardAndDiamondShowTheCardFirstThenEachItemInTheWindow) {
    GetItemsOpenManager::Instance().Open(
        std::vector<msg::Item>{Item(1, 100), Item(5003, 1), Item(2, 20)});
    client.Frames(12);
    ASSERT_TRUE(Open(HomeCardInfoUI::kWindowName));
    EXPECT_FALSE(Open("Lobby.CommonGetItemsUI"));
    EXPECT_EQ(ViewModelManager::Instance().GetViewModel<CardInfoModel>()->ShowCardID(), 5003);

    TapClose("#" + std::string(HomeCardInfoUI::kWindowName) + "/BtnClose");
    EXPECT_FALSE(Open(HomeCardInfoUI::kWindowName));
    ASSERT_TRUE(Open("Lobby.CommonGetItemsUI"));
    EXPECT_EQ(RewardWindow(), (Shown{"Gold", "Coins", "100", Key("Atalas/ItemIcon_L/icon_gold.png"),
                                     "Atalas/Common/General/Quality_4",
                                     "Atalas/Common/General/Quality_Item_CircleLight_4"}));

    TapClose(std::string(kReward) + "/BtnClose");
    ASSERT_TRUE(Open("Lobby.CommonGetItemsUI"));
    EXPECT_EQ(RewardWindow(),
              (Shown{"Diamond", "Gems", "20", Key("Atalas/ItemIcon_L/icon_diamond.png"),
                     "Atalas/Common/General/Quality_5",
                     "Atalas/Common/General/Quality_Item_CircleLight_5"}));
    // One cell for the one item on show.
    EXPECT_FALSE(L::Shown(std::string(kReward) + "/Items/Item2"));

    TapClose(std::string(kReward) + "/BtnClose");
    client.Frames(12);
    EXPECT_FALSE(Open("Lobby.CommonGetItemsUI"));
    EXPECT_FALSE(Open(HomeCardInfoUI::kWindowName));
    EXPECT_EQ(GetItemsOpenManager::Instance().pendingCount(), 0);
}

TEST_F(RewardWindowTest, ACardItemWithoutACardRowIsSkipped) {
    GetItemsOpenManager::Instance().Open(std::vector<msg::Item>{Item(6001, 1), Item(1, 5)});
    client.Frames(12);
    EXPECT_FALSE(Open(HomeCardInfoUI::kWindowName));
    ASSERT_TRUE(Open("Lobby.CommonGetItemsUI"));
    EXPECT_EQ(L::Text(std::string(kCell) + "/ItemNum"), "5");
    EXPECT_TRUE(client.log.Contains("reward item 6001: card 6001 has no card row; skipped"));

    TapClose(std::string(kReward) + "/BtnClose");
    EXPECT_FALSE(Open("Lobby.CommonGetItemsUI"));
    EXPECT_FALSE(Open(HomeCardInfoUI::kWindowName));
}

// A second reward while the window is open: the open window shows the new first item at once
// (through its bound cell), the first reward's rest is dropped.
TEST_F(RewardWindowTest, ASecondRewardReplacesTheShownItemInTheOpenWindow) {
    GetItemsOpenManager::Instance().Open(std::vector<msg::Item>{Item(1, 100), Item(2, 20)});
    client.Frames(12);
    ASSERT_EQ(RewardWindow().count, "100");
    GetItemsOpenManager::Instance().Open(std::vector<msg::Item>{Item(2, 3), Item(1, 9)});
    client.Frames(2);
    EXPECT_EQ(RewardWindow(),
              (Shown{"Diamond", "Gems", "3", Key("Atalas/ItemIcon_L/icon_diamond.png"),
                     "Atalas/Common/General/Quality_5",
                     "Atalas/Common/General/Quality_Item_CircleLight_5"}));
    TapClose(std::string(kReward) + "/BtnClose");
    ASSERT_TRUE(Open("Lobby.CommonGetItemsUI"));
    EXPECT_EQ(RewardWindow().name, "Gold");
    EXPECT_EQ(RewardWindow().count, "9");
    TapClose(std::string(kReward) + "/BtnClose");
    EXPECT_FALSE(Open("Lobby.CommonGetItemsUI"));
}

// The item window of a tapped item: its template shows the item, and its close button (tapped)
// raises 20014 while the window is still there, then the window leaves.
TEST_F(RewardWindowTest, TheItemWindowShowsTheItemAndItsCloseRaises20014First) {
    CommonItemManager::Instance().ShowCommonItemInfo(2, 7, true);
    client.Frames(12);
    const std::string w = "#Lobby.CommonItemInfoUI/";
    ASSERT_TRUE(Open("Lobby.CommonItemInfoUI"));
    EXPECT_EQ(L::Text(w + "ItemName"), "Diamond");
    EXPECT_EQ(L::Text(w + "ItemDesc"), "Gems");
    EXPECT_EQ(L::Text(w + "Item/ItemNum"), "7");
    const auto image = [&](const char* child) {
        return L::Find(w + "Item/" + child)->GetComponent<Framework::UI::ImageReplace>();
    };
    EXPECT_EQ(image("ItemIcon")->SpriteKey(), Key("Atalas/ItemIcon_L/icon_diamond.png"));
    EXPECT_EQ(image("ItemQuality")->SpriteName(), "Atalas/Common/General/Quality_5");
    // The quality's glow behind the icon, drawn from its effect picture.
    EXPECT_TRUE(L::Shown(w + "Item/ItemQualityEffect"));
    EXPECT_EQ(image("ItemQualityEffect")->SpriteName(), "Effects/CommonEffect/FX/FX_UI_Quality_5");
    EXPECT_NE(L::Find(w + "Item/ItemQualityEffect")->GetComponent<Platform::Image>()->sprite(),
              nullptr);

    std::vector<bool> openAtEvent;
    Framework::Core::EventManager::Instance().Binding(
        GameEvent::kEventPreviewItemUIClose, [&](const Framework::Core::EventArg&) {
            openAtEvent.push_back(Open("Lobby.CommonItemInfoUI"));
        });
    ASSERT_TRUE(client.Click(w + "BtnClose"));
    client.Frames(6);
    EXPECT_EQ(openAtEvent, std::vector<bool>{true});
    EXPECT_FALSE(Open("Lobby.CommonItemInfoUI"));
}

}  // namespace
}  // namespace Lobby
