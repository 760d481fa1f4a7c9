// The pack reveal: the face-down cards of a draw in pack order, the held-back extras and the end of
// the reveal; then in the lobby the draw answer opening the effect, the timeline cut, the reveal
// window's card pages (lights by quality, skill text on the current page) and the jump button.
#include "lobby/shop/CardPackShowModel.h"

#include <gtest/gtest.h>

#include "lobby/shop/CardPackOpenModel.h"
#include "lobby/shop/CardPackShowView.h"
#include "lobby/shop/CreatePackCard.h"
#include "lobby/shop/PackShopTables_testutil.h"
#include "platform/core/Transform.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/panels/DoTweenMode.h"
#include "shell/ui/scroll/ScrollFillers.h"
#include "shell/ui/windows/UIRoot.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Tables = Testing::PackShopTestTables;
using Awards = google::protobuf::RepeatedPtrField<msg::CardPackageAward>;

void Add(google::protobuf::RepeatedPtrField<msg::Item>* items, std::vector<int32_t> ids) {
    for (int32_t id : ids) {
        msg::Item* item = items->Add();
        item->set_id(id);
        item->set_count(1);
    }
}

// `packs` packs of a gold, a purple and a plain card; the last pack also holds `extras` in its
// second random group and a third group never read.
msg::RspDrawCardPackage Draw(int packs, std::vector<int32_t> extras = {}) {
    msg::RspDrawCardPackage draw;
    for (int p = 0; p < packs; ++p) {
        msg::CardPackageAward* pack = draw.add_awards();
        Add(pack->mutable_mustawards(), {Tables::kGoldItem});  // never shown
        Add(pack->add_randomawards()->mutable_awards(),
            {Tables::kGoldItem, Tables::kPurpleItem, Tables::kGem, 55555, Tables::kPlainItem});
        if (p == packs - 1 && !extras.empty()) {
            Add(pack->add_randomawards()->mutable_awards(), extras);
            Add(pack->add_randomawards()->mutable_awards(), {Tables::kGoldItem});
        }
    }
    draw.add_awards();  // a pack without random groups adds nothing
    return draw;
}

class Reveal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lobby.Login());
        ASSERT_TRUE(lobby.EnterHome());
        tables = std::make_unique<Tables>();
        model = Framework::Core::ViewModelManager::Instance().GetViewModel<CardPackShowModel>();
    }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (int i = 0; i < model->ShowCardList()->Count(); ++i)
            ids.push_back((*model->ShowCardList())[i]->CardID());
        return ids;
    }
    int FaceDown() const {
        int n = 0;
        for (int i = 0; i < model->ShowCardList()->Count(); ++i)
            n += (*model->ShowCardList())[i]->IsCardShow() ? 0 : 1;
        return n;
    }
    static UI::DoTweenMode* Window(const char* name) {
        return dynamic_cast<UI::DoTweenMode*>(UI::UIRoot::FindWindow(name));
    }
    bool FramesUntil(const std::function<bool()>& done, int most = 100) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            lobby.Frames(1, 0.1);
        }
        return done();
    }

    ::Testing::LobbyFixture lobby;
    std::unique_ptr<Tables> tables;
    std::shared_ptr<CardPackShowModel> model;
};

TEST_F(Reveal, CardsFaceDownInPackOrderThenTheExtrasThenTheEnd) {
    int refreshes = 0;
    model->ShowCardList()->SetChangedHandler([&] { ++refreshes; });
    const std::vector<int32_t> three = {Tables::kGoldCard, Tables::kPurpleCard, Tables::kPlainCard};
    struct Case {
        int packs;
        std::vector<int32_t> extras;
    } cases[] = {{5, {}}, {5, {Tables::kPlainItem, Tables::kGoldItem}}, {1, {Tables::kGem}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.packs) + " packs, " + std::to_string(c.extras.size()));
        refreshes = 0;
        model->ShowCardResult(Draw(c.packs, c.extras).awards());
        EXPECT_EQ(refreshes, 1);
        std::vector<int32_t> expected;
        for (int p = 0; p < c.packs; ++p)
            expected.insert(expected.end(), three.begin(), three.end());
        EXPECT_EQ(Ids(), expected);
        EXPECT_EQ(FaceDown(), 3 * c.packs);
        const size_t cardExtras = c.extras.size() == 2 ? 2 : 0;  // a gem is no card
        EXPECT_EQ(model->ExtraShowCardList().size(), cardExtras);

        // Every normal card but the last: nothing more joins.
        for (int i = 0; i + 1 < 3 * c.packs; ++i) model->ShowCardIndex(i);
        EXPECT_FALSE(model->IsShowNextBtn());
        EXPECT_EQ(model->GetFirstNotShownCardIndex(), 3 * c.packs - 1);
        model->ShowCardIndex(3 * c.packs - 1);
        if (cardExtras > 0) {
            EXPECT_TRUE(model->IsShowNextBtn());
            EXPECT_FALSE(model->CardIsShowAll());
            ASSERT_EQ(model->ShowCardList()->Count(), 3 * c.packs + 2);
            EXPECT_EQ(Ids().back(), Tables::kGoldCard);
            EXPECT_EQ(model->GetFirstNotShownCardIndex(), 3 * c.packs);
            model->ShowCardIndex(3 * c.packs);
            model->ShowCardIndex(3 * c.packs + 1);
        }
        EXPECT_TRUE(model->CardIsShowAll());
        EXPECT_FALSE(model->IsShowNextBtn());
        EXPECT_EQ(model->GetFirstNotShownCardIndex(), 0);
        // Turning a turned card, or an index outside the list, only refreshes.
        const int before = refreshes;
        const int count = model->ShowCardList()->Count();
        model->ShowCardIndex(0);
        model->ShowCardIndex(99);
        EXPECT_EQ(refreshes, before + 2);
        EXPECT_EQ(model->ShowCardList()->Count(), count);
        EXPECT_TRUE(model->CardIsShowAll());
    }
    model->ClearShowCard();
    EXPECT_EQ(model->ShowCardList()->Count(), 0);
    EXPECT_FALSE(model->CardIsShowAll());
}

TEST_F(Reveal, ADrawOpensTheEffectWhoseCutOpensTheRevealOfPages) {
    msg::Items owned;
    Add(owned.mutable_items(), {Tables::kBasicPack});
    owned.mutable_items(0)->set_count(2);
    lobby.data->itemDataManager().ParseItems(owned, true);
    auto packs = Framework::Core::ViewModelManager::Instance().GetViewModel<CardPackOpenModel>();
    packs->SetCardBoxDragActive(true);

    msg::CSRspBody body;
    *body.mutable_drawcardpackage() = Draw(5, {Tables::kPlainItem, Tables::kGoldItem});
    lobby.Answer(msg::RSP_DRAW_CARD_PACKAGE, body);
    // The strip follows the inventory held now; the drag image is gone.
    ASSERT_EQ(packs->CardBoxList()->Count(), 1);
    EXPECT_EQ((*packs->CardBoxList())[0]->ItemCount(), 2);
    EXPECT_FALSE(packs->CardBoxDragActive());
    EXPECT_EQ(model->ShowCardList()->Count(), 15);

    // The effect plays its 2.5 s timeline and is cut on the first frame past 0.8 s.
    ASSERT_TRUE(FramesUntil([] { return Window("Lobby.CardBoomPanelUI") != nullptr; }));
    Platform::Timeline::PlayableDirector* director = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
        UI::DoTweenMode* effect = Window("Lobby.CardBoomPanelUI");
        director = effect ? effect->GetComponent<Platform::Timeline::PlayableDirector>() : nullptr;
        return director && director->playing();
    }));
    double lastPlaying = 0.0;
    ASSERT_TRUE(FramesUntil([&] {
        if (!director->playing()) return true;
        lastPlaying = director->time();
        return false;
    }));
    EXPECT_LE(lastPlaying, 2.5 - 1.7);
    EXPECT_GT(lastPlaying + 0.1, 2.5 - 1.7);

    // The reveal opens and then closes the effect.
    ASSERT_TRUE(FramesUntil(
        [] { return Window("Lobby.CardPackShowUI") && !Window("Lobby.CardBoomPanelUI"); }));
    lobby.Frames(3);
    UI::DoTweenMode* reveal = Window("Lobby.CardPackShowUI");
    Platform::Transform* content = reveal->transform()->Find("Pages/Content");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->childCount(), 15);
    auto page = [&](int i) { return content->GetChild(i); };
    auto shown = [&](int i, const char* part) {
        return page(i)->Find(part)->gameObject()->activeSelf();
    };
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(shown(i, "Cover")) << i;
    // Lights by quality: gold 5, purple 4, none for 3.
    EXPECT_TRUE(shown(0, "Gold"));
    EXPECT_FALSE(shown(0, "Purple"));
    EXPECT_TRUE(shown(1, "Purple"));
    EXPECT_FALSE(shown(1, "Gold"));
    EXPECT_FALSE(shown(2, "Gold") || shown(2, "Purple"));
    // The gold card has a detail view in the client's content: it sits under the page's card
    // parent on the page's layer; the others have none.
    auto* gold = page(0)->gameObject()->GetComponent<CreatePackCard>();
    ASSERT_NE(gold->CardObj(), nullptr);
    EXPECT_EQ(gold->CardObjID(), Tables::kGoldCard);
    EXPECT_EQ(gold->CardObj()->transform()->parent(), page(0)->Find("CardParent"));
    EXPECT_EQ(gold->CardObj()->layer(), page(0)->gameObject()->layer());
    EXPECT_EQ(page(1)->gameObject()->GetComponent<CreatePackCard>()->CardObj(), nullptr);
    // Two skills run together; an unknown skill adds nothing.
    auto desc = [&](int i) { return page(i)->Find("SkillDesc")->gameObject(); };
    EXPECT_EQ(desc(0)->GetComponent<Platform::Text>()->text(), "冲锋。护盾。");
    EXPECT_EQ(desc(1)->GetComponent<Platform::Text>()->text(), "冲锋。");
    EXPECT_EQ(desc(2)->GetComponent<Platform::Text>()->text(), "");
    // The skill text shows on the current page only.
    Framework::Core::EventManager::Instance().Distribute(UI::ScrollViewPage::kEventCardPackShowPage,
                                                         4);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(desc(i)->activeSelf(), i == 4) << i;

    // A tap on the shown page turns its card.
    ASSERT_TRUE(lobby.Click(page(0)->gameObject()));
    lobby.Frames(2);
    EXPECT_FALSE(shown(0, "Cover"));
    EXPECT_TRUE(shown(1, "Cover"));

    // Turning every normal card brings the extras and the jump button, which goes to the first
    // extra still face down.
    auto* view = dynamic_cast<CardPackShowView*>(reveal->viewController());
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 15; ++i) view->OnCardListBtn_Click(i, {});
    lobby.Frames(2);
    ASSERT_EQ(content->childCount(), 17);
    EXPECT_FALSE(shown(3, "Cover"));
    EXPECT_TRUE(shown(15, "Cover"));
    EXPECT_TRUE(reveal->transform()->Find("ExtraRoot")->gameObject()->activeSelf());
    EXPECT_FALSE(reveal->transform()->Find("AllShown")->gameObject()->activeSelf());
    view->OnExtraCardBtn_Click({});
    ASSERT_NE(view->scrollViewPage(), nullptr);
    EXPECT_EQ(view->scrollViewPage()->nowindex(), 15);
    view->OnCardListBtn_Click(15, {});
    view->OnCardListBtn_Click(16, {});
    lobby.Frames(2);
    EXPECT_TRUE(model->CardIsShowAll());
    EXPECT_TRUE(reveal->transform()->Find("AllShown")->gameObject()->activeSelf());
    EXPECT_FALSE(reveal->transform()->Find("ExtraRoot")->gameObject()->activeSelf());

    view->OnCardShowClose_Click({});
    ASSERT_TRUE(FramesUntil([] { return !Window("Lobby.CardPackShowUI"); }));
    EXPECT_EQ(model->ShowCardList()->Count(), 0);
}

TEST_F(Reveal, AnEffectWithoutATimelineOpensTheRevealAtOnce) {
    Platform::GameObject* go = Platform::GameObject::CreateUI("Effect");
    auto* panel = go->AddComponent<CardBoomPanelUI>();
    auto show = panel->StartRoutine(panel->OnShow({}));
    ASSERT_TRUE(FramesUntil([] { return Window("Lobby.CardPackShowUI") != nullptr; }));
    EXPECT_TRUE(lobby.log.Contains("the opening effect has no timeline"));
    Platform::Destroy(go);
}

}  // namespace
}  // namespace Lobby
