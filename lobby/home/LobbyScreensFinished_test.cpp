// The lobby's screens from their shipped templates and the home scene, with the shipped tables:
// the card detail's link shows only for a card that links to another; home's level bar says
// "cur/max" and its head is the profile's, under its frame; a mechanism group of many cards
// pushes the next group down; unowned cards are marked; empty lists say so in a line.
//
// Sections: fixture - card detail - home header - card bag - empty lists
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/tables/CardTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/RankTemplateManager.h"
#include "data/tables/SkillTemplateManager.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/cards/CardInfoModel.h"
#include "lobby/cards/HomeCardInfoUI.h"
#include "lobby/core/ContentTables_testutil.h"
#include "lobby/mail/MailModel.h"
#include "lobby/profile/RoleInfo.h"
#include "lobby/shop/CardPackOpenModel.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/graphics/Image.h"
#include "shell/ui/widgets/GraphicWidgets.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "shell/utility/GameUtility.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Battle::Presentation::CardInfoUI;
using Framework::Core::ViewModelManager;
using L = ::Testing::LobbyFixture;

// ---- fixture ------------------------------------------------------------------------------------

class LobbyScreensFinished : public ::testing::Test {
  protected:
    // The order matters: the tables are filled before the login, and the ornaments are written
    // after the login has made the player but before home is entered, so that the header is built
    // with them. A failed ASSERT here makes gtest skip the test body, though TearDown still runs.
    void SetUp() override {
        cards.ProcessCSV(Testing::ContentTable("卡牌模板表CardTemplate.csv"));
        skills.ProcessCSV(Testing::ContentTable("技能模板表SkillTemplate.csv"));
        language.ProcessCSV(Testing::ContentTable("语言中文简体表LanguageZhCN.csv"));
        items.ProcessCSV(Testing::ContentTable("物品模板表ItemTemplate.csv"));
        kings.ProcessCSV(Testing::ContentTable("君主模板表KingTemplate.csv"));
        levels.ProcessCSV(Testing::ContentTable("角色等级表RoleLevel.csv"));
        ranks.ProcessCSV(Testing::ContentTable("段位模板表RankTemplate.csv"));
        ASSERT_TRUE(lobby.Login());
        lobby.data->mainPlayer().ornamentInfo = {60102, 60202, 0};
        ASSERT_TRUE(lobby.EnterHome());
        UtilitySet::GameUtility::RotateDisable();
    }
    // s_IsCheckWindow is static and outlives the fixture, so the mode OpenCard sets has to be
    // taken back or the next test would start with it.
    void TearDown() override {
        UtilitySet::GameUtility::RotateDisable();
        HomeCardInfoUI::s_IsCheckWindow = 0;
    }

    // The card detail opened on `cardId` as the card bag opens it (owned or not).
    HomeCardInfoUI* OpenCard(int32_t cardId, bool owned = true) {
        // Every call starts with no fixed window open and gives the old one five frames to go, so
        // one test can open several cards in turn. A pointer from an earlier call must not be used
        // after this.
        UI::FixedUIManager::Instance()->Clear();
        lobby.Frames(5);
        // The model's card and both statics are written before the window is added, so it already
        // finds them when it opens. The result is null if the window is not there after the frames
        // below; the caller does not own it.
        ViewModelManager::Instance().GetViewModel<CardInfoModel>()->SetShowCardID(cardId);
        HomeCardInfoUI::s_IsCheckWindow = HomeCardInfoUI::kCheckOwned;
        HomeCardInfoUI::s_IsHave = owned ? 1 : 0;
        UI::FixedUIManager::Instance()->AddCurrentShow(
            HomeCardInfoUI::kWindowName, CardInfoUI::Parameter{cards.dataIdMap().Find(cardId)});
        lobby.Frames(12);
        return dynamic_cast<HomeCardInfoUI*>(UI::UIRoot::FindWindow(HomeCardInfoUI::kWindowName));
    }
    // Takes corner 0 as the lower left and corner 2 as the upper right, with y growing upwards:
    // corners (10, 20) and (110, 70) give x 10, y 20, width 100, height 50. This holds only for
    // elements that are not rotated, and `go` must not be null.
    static Platform::Rect Box(Platform::GameObject* go) {
        const auto c = go->rectTransform()->GetWorldCorners();
        return Platform::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }

    // Members are destroyed in reverse order, so `lobby`, declared last, goes first and its
    // screens never outlive the tables. Keep new tables above it.
    Config::CardTemplateManager cards;
    Config::SkillTemplateManager skills;
    Config::ZhCNLanguageTemplate language;
    Config::ItemTemplateManager items;
    Config::KingTemplateManager kings;
    Config::RoleLevelTemplateManager levels;
    Config::RankTemplateManager ranks;
    L lobby;
};

// Paths that start with '#' and a window's name lead into that window; the others in these tests
// start at an object of the scene.
const std::string kDetail = std::string("#") + HomeCardInfoUI::kWindowName;

// ---- card detail --------------------------------------------------------------------------------

// Card 1141 links to card 1151 (its Type is that id); 1011 is an ordinary card.
TEST_F(LobbyScreensFinished, TheCardDetailsLinkShowsOnlyForACardWithALinkedCard) {
    HomeCardInfoUI* panel = OpenCard(1011);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(L::Shown(kDetail + "/BtnLink"));

    // The pointer is taken anew because OpenCard has closed the window of card 1011.
    panel = OpenCard(1141);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(L::Shown(kDetail + "/BtnLink"));
    // On the linked card it switches back to the card it was reached from.
    ASSERT_TRUE(lobby.Click(kDetail + "/BtnLink"));
    // The same `panel` is read after each click, so the link has to swap the card inside the open
    // window and not open another. Its card goes from 1141 to 1151 and back to 1141.
    lobby.Frames(10);
    ASSERT_NE(panel->cardConfig(), nullptr);
    EXPECT_EQ(panel->cardConfig()->ID, 1151);
    EXPECT_TRUE(L::Shown(kDetail + "/BtnLink"));
    ASSERT_TRUE(lobby.Click(kDetail + "/BtnLink"));
    lobby.Frames(10);
    EXPECT_EQ(panel->cardConfig()->ID, 1141);

    // An ordinary card once more, this time straight after a linked one: the link must not stay
    // behind from the card before.
    OpenCard(1021);
    EXPECT_FALSE(L::Shown(kDetail + "/BtnLink"));
}

TEST_F(LobbyScreensFinished, AnUnownedCardIsMarkedInTheDetailAndInTheBag) {
    ASSERT_NE(OpenCard(1011, false), nullptr);
    EXPECT_TRUE(L::Shown(kDetail + "/NotOwned"));
    EXPECT_EQ(L::Text(kDetail + "/NotOwned/Label"), "未拥有");
    ASSERT_NE(OpenCard(1011, true), nullptr);
    EXPECT_FALSE(L::Shown(kDetail + "/NotOwned"));

    // The owned cards are answered before the bag opens, and the bag is then told to list cards
    // the player lacks as well. Without that second step the test could not count on finding 1021
    // in the list as the second cell.
    UI::FixedUIManager::Instance()->Clear();
    lobby.AnswerOwnedCards({1011});
    auto bag = ViewModelManager::Instance().GetViewModel<CardBagModel>();
    UI::FixedUIManager::Instance()->AddCurrentShow("Lobby.CardBagUI");
    lobby.Frames(5);
    bag->SetIsShowNoHave(true);
    lobby.Frames(10);
    const std::string group = "#Lobby.CardBagUI/Body/CardList/Content/Item1/Cards/";
    // The first race's cards in table order: 1011 owned, then 1021 not.
    ASSERT_NE(L::Find(group + "Item2"), nullptr);
    EXPECT_FALSE(L::Shown(group + "Item1/NotOwned"));
    EXPECT_TRUE(L::Shown(group + "Item2/NotOwned"));
    EXPECT_EQ(L::Text(group + "Item2/NotOwned/Label"), "未拥有");
    // The mark is drawn over the card's face (the face lies on the cell's first child; the
    // cell's red points come after the mark).
    Platform::GameObject* cell = L::Find(group + "Item2");
    Platform::GameObject* mark = L::Find(group + "Item2/NotOwned");
    EXPECT_EQ(cell->transform()->GetChild(0)->gameObject(), L::Find(group + "Item2/Face"));
    EXPECT_GT(mark->transform()->GetSiblingIndex(), 0);
}

// ---- home header --------------------------------------------------------------------------------

TEST_F(LobbyScreensFinished, HomesLevelBarSaysCurOverMaxWithTheProfilesLevel) {
    const std::string bar = "HomeCanvas/HomeMainUI/Header/SliExp/ExpText";
    const Config::RoleLevelConfig* level = nullptr;
    // The row is found by its Level, not by its key, and the expected maximum comes from the
    // shipped table, so a new LevelExp there does not break the test. With a LevelExp of 100 the
    // bar would have to read "40/100". Level 3 and the 40 belong to the player that Login()
    // without arguments brings.
    for (const auto& entry : levels.dataIdMap())
        if (entry.row.Level == 3) level = &entry.row;
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(L::Text(bar), "40/" + std::to_string(level->LevelExp));
    auto role = ViewModelManager::Instance().GetViewModel<RoleInfoModel>();
    role->Init(RoleShowInfo(lobby.data->mainPlayer()));
    EXPECT_EQ(L::Text("HomeCanvas/HomeMainUI/Header/LevelBadge/PlayerLv"), role->RoleLevel);
    EXPECT_TRUE(L::Shown(bar));
}

TEST_F(LobbyScreensFinished, HomeShowsTheProfilesHeadUnderItsFrame) {
    auto role = ViewModelManager::Instance().GetViewModel<RoleInfoModel>();
    role->Init(RoleShowInfo(lobby.data->mainPlayer()));
    Platform::GameObject* icon = L::Find("HomeCanvas/HomeMainUI/Header/Head/HeadIcon");
    Platform::GameObject* frame = L::Find("HomeCanvas/HomeMainUI/Header/Head/HeadFrame");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(frame, nullptr);
    // Both sides are sprite keys, so home is held to whatever the profile model picks for the same
    // player and no resource name is repeated here.
    EXPECT_EQ(icon->GetComponent<Framework::UI::ImageReplace>()->SpriteKey(),
              role->CurrentHeadIconResourceIndex());
    EXPECT_EQ(frame->GetComponent<Framework::UI::ImageReplace>()->SpriteKey(),
              role->CurrentHeadFrameResourceIndex());
    // Drawn as the profile draws them: untinted, the frame over the head.
    for (Platform::GameObject* go : {icon, frame}) {
        const glm::vec4 colour = go->GetComponent<Platform::Image>()->color();
        EXPECT_EQ(colour, glm::vec4(1.0f)) << go->name();
    }
    // Sibling indices can only be compared under one parent, so this check has to hold for the
    // next one to mean anything.
    EXPECT_EQ(icon->transform()->parent(), frame->transform()->parent());
    EXPECT_GT(frame->transform()->GetSiblingIndex(), icon->transform()->GetSiblingIndex());
}

// ---- card bag -----------------------------------------------------------------------------------

// Mechanism 1 holds seven of the owned cards: two rows, more than one race group ever has.
TEST_F(LobbyScreensFinished, AMechanismGroupOfManyCardsPushesTheNextGroupDown) {
    lobby.AnswerOwnedCards({1011, 1021, 1031, 1041, 1051, 1071, 1081, 1101, 1121, 1141});
    auto bag = ViewModelManager::Instance().GetViewModel<CardBagModel>();
    UI::FixedUIManager::Instance()->AddCurrentShow("Lobby.CardBagUI");
    lobby.Frames(5);
    ASSERT_TRUE(lobby.Click("#Lobby.CardBagUI/Body/Filter/OpenFilterBtn"));
    lobby.Frames(3);
    ASSERT_TRUE(lobby.Click("#Lobby.CardBagUI/Body/Filter/ClassToggle"));
    lobby.Frames(10);
    // These three checks guard the loop below: without a second group no neighbours would be
    // compared, and with a short first group nothing would be pushed down.
    ASSERT_EQ(bag->CardFilterType(), 1);
    ASSERT_GE(bag->CurrCardBagList()->Count(), 2);
    ASSERT_GT((*bag->CurrCardBagList())[0]->CardList()->Count(), 4);
    const std::string content = "#Lobby.CardBagUI/Body/CardList/Content/";
    // `g` and `c` count from 1 as the item names do, while the lists count from 0: group "Item1"
    // is entry 0.
    for (int g = 1; g <= bag->CurrCardBagList()->Count(); ++g) {
        const std::string group = content + "Item" + std::to_string(g);
        const Platform::Rect box = Box(L::Find(group));
        const int count = (*bag->CurrCardBagList())[g - 1]->CardList()->Count();
        for (int c = 1; c <= count; ++c) {
            const Platform::Rect cell = Box(L::Find(group + "/Cards/Item" + std::to_string(c)));
            // Each cell must lie inside its group's box, with half a unit allowed for rounding.
            // For a box at y 100 and 200 high, a cell may reach down to 99.5 and up to 300.5.
            EXPECT_GE(cell.y, box.y - 0.5f) << group << " card " << c;
            EXPECT_LE(cell.y + cell.height, box.y + box.height + 0.5f) << group << " card " << c;
        }
        if (g < bag->CurrCardBagList()->Count()) {
            // Groups run downwards while y grows upwards, so the top edge of the next group may
            // not rise above the bottom edge of this one. The last group has no neighbour and is
            // left out.
            const Platform::Rect next = Box(L::Find(content + "Item" + std::to_string(g + 1)));
            EXPECT_LE(next.y + next.height, box.y + 0.5f) << group << " overlaps the next group";
        }
    }
}

// ---- empty lists --------------------------------------------------------------------------------

TEST_F(LobbyScreensFinished, TheDeckEditorWithoutADeckOrACardSaysSo) {
    auto bag = ViewModelManager::Instance().GetViewModel<CardBagModel>();
    UI::FixedUIManager::Instance()->AddCurrentShow("Lobby.CardBagUI");
    lobby.Frames(5);
    // An empty body stands for a player without decks. It is answered while the bag is open, so
    // the line has to appear in a list already on screen.
    lobby.Answer(msg::RSP_DECKS, {});
    lobby.Frames(5);
    EXPECT_TRUE(L::Shown("#Lobby.CardBagUI/Body/DeckList/Empty"));
    EXPECT_EQ(L::Text("#Lobby.CardBagUI/Body/DeckList/Empty/Line"), "还没有卡组");

    msg::CSRspBody decks;
    // This deck has an id and a name but no cards. One answer therefore serves two checks: the
    // deck list loses its line, and the opened deck shows its own. `decks` owns the message that
    // `deck` points to.
    msg::Deck* deck = decks.mutable_rspdecks()->add_decks();
    deck->set_deckid(1);
    deck->set_name("d1");
    lobby.Answer(msg::RSP_DECKS, decks);
    lobby.Frames(5);
    EXPECT_FALSE(L::Shown("#Lobby.CardBagUI/Body/DeckList/Empty"));
    ASSERT_TRUE(lobby.Click("#Lobby.CardBagUI/Body/DeckList/Item1"));
    lobby.Frames(5);
    ASSERT_TRUE(bag->IsOpenDeckDetail());
    EXPECT_TRUE(L::Shown("#Lobby.CardBagUI/Body/LibraryList/Empty"));
    EXPECT_EQ(L::Text("#Lobby.CardBagUI/Body/LibraryList/Empty/Line"), "卡组里还没有卡牌");
}

TEST_F(LobbyScreensFinished, ThePackStripSaysWhenNoPackIsLeft) {
    UI::FixedUIManager::Instance()->AddCurrentShow("Lobby.CardPackOpenUI");
    lobby.Frames(10);
    // Makes sure that the player really has no pack, since the line and the hidden hint are
    // expected only then.
    ASSERT_EQ(
        ViewModelManager::Instance().GetViewModel<CardPackOpenModel>()->CardBoxList()->Count(), 0);
    EXPECT_TRUE(L::Shown("#Lobby.CardPackOpenUI/Empty"));
    EXPECT_FALSE(L::Shown("#Lobby.CardPackOpenUI/Hint"));
    EXPECT_EQ(L::Text("#Lobby.CardPackOpenUI/Empty"), "卡包已经全部打开了");
}

TEST_F(LobbyScreensFinished, AMailWithoutAttachmentsSaysSoInsteadOfAnEmptyRow) {
    auto mail = ViewModelManager::Instance().GetViewModel<MailModel>();
    msg::MailProfile profile;
    msg::MailProfItem* plain = profile.add_mailids();
    plain->set_mailid("m1");
    mail->MailProfileFromSer(profile, false);
    UI::FixedUIManager::Instance()->AddCurrentShow("Lobby.MailUI");
    lobby.Frames(10);
    // The mail is opened by its index in the profile list, and its content arrives afterwards
    // under the same id, "m1". No attachment is set on it, which is the case under test.
    mail->MailRead(0);
    msg::MailList list;
    msg::MailItem* item = list.add_maillist();
    item->set_mailid("m1");
    mail->MailListFromSer(list);
    lobby.Frames(10);
    ASSERT_TRUE(mail->IsOpenMailDetail());
    const std::string award = "#Lobby.MailUI/MailDetail/Panel/AwardList/";
    EXPECT_TRUE(L::Shown(award + "Empty"));
    EXPECT_EQ(L::Text(award + "Empty"), "这封邮件没有附件");
}

// The shipped tables give every race a cover: with the sign boards of all but the first king
// left out, the other races have none.
TEST_F(LobbyScreensFinished, ARaceWithoutCoversSaysSoOnTheCoverPage) {
    std::string table;
    std::stringstream rows(Testing::ContentTable("物品模板表ItemTemplate.csv"));
    // Drops each row in which a column of 5 is followed by one that begins with 12, unless the
    // row's first column is exactly 50101. The tab after the number keeps an id such as 501011
    // from passing as 50101. All other rows stay, and getline's lost line break is put back.
    for (std::string line; std::getline(rows, line);)
        if (line.find("\t5\t12") == std::string::npos || line.starts_with("50101\t"))
            table += line + "\n";
    // Home was entered with the full table; the test counts on the cover lists built from here on
    // reading this second manager and not the fixture's `items`.
    Config::ItemTemplateManager boards;
    boards.ProcessCSV(table);
    auto role = ViewModelManager::Instance().GetViewModel<RoleInfoModel>();
    role->Init(RoleShowInfo(lobby.data->mainPlayer()));
    UI::FixedUIManager::Instance()->AddCurrentShow("Lobby.RoleInfoUI");
    lobby.Frames(10);
    role->ShowChangeCoverPage();
    lobby.Frames(5);
    const std::string covers = "#Lobby.RoleInfoUI/Panel/CoverPage/CoverList/";
    int empty = 0, full = 0;
    for (int race = 0; race < 4; ++race) {
        role->OnSelectRaceChange(race);
        lobby.Frames(3);
        // A missing list and a list of length zero both count as no covers, and the line must be
        // shown in exactly these cases.
        const bool none = role->KingList() == nullptr || role->KingList()->Count() == 0;
        (none ? empty : full) += 1;
        EXPECT_EQ(L::Shown(covers + "Empty"), none) << "race index " << race;
    }
    // Both kinds of race must have come up, or the loop would have checked the line in one state
    // only.
    EXPECT_GT(empty, 0);
    EXPECT_GT(full, 0);
    EXPECT_EQ(L::Text(covers + "Empty"), "这个种族还没有看板");
}

}  // namespace
}  // namespace Lobby
