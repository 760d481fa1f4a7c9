// The king pager (layout, swipes, jumps, what the card bag model is told), the king display
// switch, the war zone's power lines, and the card cells' pooled views.
#include <gtest/gtest.h>

#include "data/tables/KingTemplateManager.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/cards/KingInfoPanels.h"
#include "lobby/cards/KingScrollView.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Lobby {
namespace {

using Framework::Core::ViewModelManager;

// Runs the pager against a real engine and view model manager, with a card bag model that receives
// the page reports.
class KingPagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::InstallEngineServices(engine);
        // The manager is initialised before the card bag model is asked of it.
        ViewModelManager::Instance().Initialize();
        // Three kings with only the two columns used here; their ids match the pages built in
        // Pager().
        kings.ProcessCSV("ID\tType\n201\t1\n202\t1\n203\t1\n");
        bag = ViewModelManager::Instance().GetViewModel<CardBagModel>();
    }
    // A pager of three pages (kings 201, 202, 203), started after a frame.
    KingScrollView* Pager(bool start = true) {
        auto* go = Platform::GameObject::Create("Pager");
        // Kept inactive while the strip and records are added, so that Start finds all three pages
        // when it lays them out.
        go->SetActive(false);
        auto* strip = Platform::GameObject::CreateUI("Content");
        strip->transform()->SetParent(go->transform(), false);
        auto* pager = go->AddComponent<KingScrollView>();
        pager->content = strip->rectTransform();
        for (int i = 0; i < 3; ++i) {
            auto* page = Platform::GameObject::CreateUI("Page" + std::to_string(i));
            page->transform()->SetParent(strip->transform(), false);
            // Each record pairs its page with king 201 + i and index i, so page index and king id
            // can be checked against each other.
            pager->MKingPage.push_back(KingPage{page, 201 + i, i});
        }
        // With start false the pager comes back inactive and not yet laid out.
        if (start) {
            go->SetActive(true);
            engine.Tick(0.02);
        }
        return pager;
    }
    // Eight frames of 0.02 s, 0.16 s in all, which the tests take as enough for a page turn to
    // finish.
    void Settle() {
        for (int i = 0; i < 8; ++i) engine.Tick(0.02);
    }

    // Declared first and so destroyed last, after the tables and the model handle.
    Platform::Engine engine;
    Config::KingTemplateManager kings;
    std::shared_ptr<CardBagModel> bag;
};

// Checks the layout that Start computes for three pages of 500 by 500.
TEST_F(KingPagerTest, PagesLieOnADiagonalAndTheStripStartsOnTheFirst) {
    KingScrollView* pager = Pager();
    Platform::RectTransform* strip = pager->content.get();
    EXPECT_EQ(strip->sizeDelta(), glm::vec2(1500.0f, 1500.0f));
    // For page 0, x is 250 + 500 * (0 - 1.5) = -500 and y is 500 * 1.5 - 250 = 500; each further
    // page goes 500 right and 500 down.
    const glm::vec2 expected[] = {{-500.0f, 500.0f}, {0.0f, 0.0f}, {500.0f, -500.0f}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(strip->GetChild(i)->gameObject()->rectTransform()->anchoredPosition(),
                  expected[i])
            << i;
    EXPECT_EQ(strip->anchoredPosition(), glm::vec2(-250.0f, 250.0f));
    EXPECT_EQ(pager->currentPageIndex, 0);
    // None owned: no jump, the page at the index is reported.
    ASSERT_TRUE(bag->CurrKingPage.has_value());
    EXPECT_EQ(bag->CurrKingPage->KingID, 201);
}

// The cases run on one pager, so each expected page builds on the one before: 0 to 1, stay at 1,
// on to 2, back to 1 and on to 2.
TEST_F(KingPagerTest, SwipesTurnByLengthAndDirection) {
    struct Case {
        glm::vec2 from, to;
        int page;
    };
    const Case cases[] = {
        {{100, 100}, {50, 100}, 1},  // 50 to the left: forward
        {{100, 100}, {51, 100}, 1},  // 49: nothing
        {{0, 0}, {30, 40}, 2},       // (30, 40): dot 10, forward
        {{0, 0}, {-30, -40}, 1},     // (-30, -40): dot -10, back
        {{0, 0}, {0, 60}, 2},        // upward: forward
    };
    KingScrollView* pager = Pager();
    for (const Case& c : cases) {
        pager->Swipe(c.from, c.to);
        EXPECT_EQ(pager->currentPageIndex, c.page);
        // The model must follow at once; the strip itself is only checked after the frames below.
        EXPECT_EQ(bag->CurrKingPage->KingIndex, c.page);
    }
    Settle();
    // Two pages on from the start at (-250, 250), though the turns were requested without a frame
    // between them: the targets add up.
    EXPECT_EQ(pager->content->anchoredPosition(), glm::vec2(-250.0f - 1000.0f, 250.0f + 1000.0f));
}

TEST_F(KingPagerTest, EndPagesAreNoOpsThatTellTheModelNothing) {
    KingScrollView* pager = Pager();
    // Emptied so that a report made by the refused turn would show up as a value.
    bag->CurrKingPage.reset();
    pager->PreviousPage();
    EXPECT_EQ(pager->currentPageIndex, 0);
    EXPECT_FALSE(bag->CurrKingPage.has_value());
    pager->NextPage();
    pager->NextPage();
    bag->CurrKingPage.reset();
    pager->NextPage();
    EXPECT_EQ(pager->currentPageIndex, 2);
    EXPECT_FALSE(bag->CurrKingPage.has_value());
    Settle();
    // After three refused or finished requests the strip rests on its target, so the refused turns
    // added no movement.
    EXPECT_EQ(pager->targetPosition(), pager->content->anchoredPosition());
}

TEST_F(KingPagerTest, TheFirstOwnedKingIsJumpedToAndAPageIndexNoPageCarriesChangesNothing) {
    KingScrollView* pager = Pager();
    // King 203 owned (the start's list comes from the records, which hold none here).
    for (int i = 0; i < bag->Kinglist()->Count(); ++i)
        if ((*bag->Kinglist())[i]->KingID == 203) (*bag->Kinglist())[i]->KingCount = 1;
    // Called by hand because Start has already made its own jump, at a time when no king was
    // owned.
    pager->InitJumpPage();
    EXPECT_EQ(pager->currentPageIndex, 2);
    EXPECT_EQ(bag->CurrKingPage->KingID, 203);
    Settle();
    // A jump of two steps adds (-1000, 1000) to the start position (-250, 250).
    EXPECT_EQ(pager->content->anchoredPosition(), glm::vec2(-1250.0f, 1250.0f));
    // Pages whose indices skip 2: the current page stays.
    pager->MKingPage[2].KingIndex = 7;
    // Going back reports king 202 at index 1; going forward reaches index 2, which no record
    // carries now, so 202 stays reported.
    pager->PreviousPage();
    pager->NextPage();
    EXPECT_EQ(bag->CurrKingPage->KingID, 202);
}

TEST_F(KingPagerTest, ShowDeckKingShowsOnlyTheKingOfTheId) {
    auto* go = Platform::GameObject::Create("Kings");
    auto* show = go->AddComponent<ShowDeckKing>();
    std::vector<Platform::GameObject*> objs;
    for (int i = 0; i < 3; ++i) {
        objs.push_back(Platform::GameObject::Create("King" + std::to_string(i)));
        show->KingObjs.push_back(KingPage{objs.back(), 201 + i, i});
    }
    show->SetShowKingID(202);
    EXPECT_FALSE(objs[0]->activeSelf());
    EXPECT_TRUE(objs[1]->activeSelf());
    EXPECT_FALSE(objs[2]->activeSelf());
    // An id that no record carries hides all the figures, including the one shown before.
    show->SetShowKingID(999);
    for (auto* o : objs) EXPECT_FALSE(o->activeSelf());
}

// Covers both signs under each operation, and 0, which counts as added.
TEST_F(KingPagerTest, PowerLinesCarrySignAndColourByOperationAndAmount) {
    using Oper = Battle::Data::BattleAttributeInfoData::Oper;
    struct Case {
        Oper oper;
        int32_t amount;
        const char* text;
        bool added;
    };
    const Case cases[] = {{Oper::ADD, 3, "+3", true},
                          {Oper::ADD, -2, "-2", false},
                          {Oper::MULTI, 2, "x2", true},
                          {Oper::ADD, 0, "+0", true},
                          {Oper::MULTI, -1, "x-1", false}};
    for (const Case& c : cases) {
        // The entry is built in the order name index, amount, operation; the name plays no part in
        // PowerLineOf.
        const PowerLine line = PowerLineOf({0, c.amount, c.oper});
        EXPECT_EQ(line.amount, c.text);
        EXPECT_EQ(line.added, c.added) << c.text;
    }
}

// Builds the smallest line template FillLines accepts: three children, with the amount text on the
// second child of child 1 and the name text on child 2.
TEST_F(KingPagerTest, WarZoneLinesFillTheirContainerAndALineWithoutTextsIsSkipped) {
    auto* go = Platform::GameObject::Create("WarZoneInfoUI");
    auto* panel = go->AddComponent<WarZoneInfoUI>();
    auto* factory = Platform::GameObject::Create("Line");
    // An inactive template checks nothing by itself here, but mirrors a hidden one: FillLines
    // activates each copy after setting its texts.
    factory->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        auto* child = Platform::GameObject::Create("c" + std::to_string(i));
        child->transform()->SetParent(factory->transform(), false);
        if (i == 1)
            for (int j = 0; j < 2; ++j) {
                auto* sub = Platform::GameObject::Create("s" + std::to_string(j));
                sub->transform()->SetParent(child->transform(), false);
                if (j == 1) sub->AddComponent<Platform::Text>();
            }
        if (i == 2) child->AddComponent<Platform::Text>();
    }
    panel->logItemFactory = factory;
    auto* parent = Platform::GameObject::Create("Down");
    const Platform::Color add{0, 1, 0, 1}, sub{1, 0, 0, 1};
    using Oper = Battle::Data::BattleAttributeInfoData::Oper;
    // The entries cover an increase, a decrease and a multiplier, so both colours and all three
    // text forms appear.
    panel->FillLines({{0, 3, Oper::ADD}, {0, -2, Oper::ADD}, {0, 2, Oper::MULTI}},
                     parent->transform(), add, sub);
    ASSERT_EQ(parent->transform()->childCount(), 3);
    auto amount = [&](int i) {
        return parent->transform()
            ->GetChild(i)
            ->GetChild(1)
            ->GetChild(1)
            ->gameObject()
            ->GetComponent<Platform::Text>();
    };
    EXPECT_EQ(amount(0)->text(), "+3");
    EXPECT_EQ(amount(0)->color(), add);
    EXPECT_EQ(amount(1)->text(), "-2");
    EXPECT_EQ(amount(1)->color(), sub);
    EXPECT_EQ(amount(2)->text(), "x2");
    EXPECT_EQ(amount(2)->color(), add);
    // An empty list adds nothing; a template without its texts adds nothing, with a line.
    panel->FillLines({}, parent->transform(), add, sub);
    EXPECT_EQ(parent->transform()->childCount(), 3);
    auto* bare = Platform::GameObject::Create("Bare");
    panel->logItemFactory = bare;
    auto* other = Platform::GameObject::Create("Up");
    panel->FillLines({{0, 1, Oper::ADD}}, other->transform(), add, sub);
    // A frame passes before counting, so that the line destroyed for lacking its texts is gone
    // from its parent.
    engine.Tick(0.02);
    EXPECT_EQ(other->transform()->childCount(), 0);
}

}  // namespace
}  // namespace Lobby
