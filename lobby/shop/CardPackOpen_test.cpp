// The pack screen in the lobby, with the pointer going through the event system: the strip built
// from the inventory, the drag that decides between scrolling and lifting a box, the release line,
// the fly tween and the draw request, the restores, and the tap.
#include "lobby/shop/CardPackOpenModel.h"

#include <gtest/gtest.h>

#include "lobby/core/HomeManager.h"
#include "lobby/core/HomeState.h"
#include "lobby/dialogs/PooledNodeLoader.h"
#include "lobby/shop/CardBoxDrag.h"
#include "lobby/shop/CardPackOpenView.h"
#include "lobby/shop/PackShopTables_testutil.h"
#include "platform/core/Transform.h"
#include "platform/input/InputDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "platform/ui/events/PointerEventData.h"
#include "platform/ui/graphics/Image.h"
#include "shell/ui/panels/DoTweenMode.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Tables = Testing::PackShopTestTables;

// The strip: records the drag events its cells pass on.
struct StripSpy : Platform::Component,
                  Platform::IBeginDragHandler,
                  Platform::IDragHandler,
                  Platform::IEndDragHandler {
    // A box cell sits above the strip and receives the pointer first, so these counts show what it
    // handed on.
    int begins = 0, drags = 0, ends = 0;
    void OnBeginDrag(Platform::PointerEventData&) override { ++begins; }
    void OnDrag(Platform::PointerEventData&) override { ++drags; }
    void OnEndDrag(Platform::PointerEventData&) override { ++ends; }
};

// Starts each test in the lobby with the pack tables loaded and an empty strip object on screen. A
// test sets the inventory with Own, builds the model's list with InitCardBox, places cells with
// Cell and then moves the pointer with Drag and Release.
class PackScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lobby.Login());
        ASSERT_TRUE(lobby.EnterHome());
        tables = std::make_unique<Tables>();
        // The manager hands out the same model to the views, so tests can read here what a view
        // changed.
        model = Framework::Core::ViewModelManager::Instance().GetViewModel<CardPackOpenModel>();
        // Lowered so that the moves of a few pixels used below already count as drags.
        if (auto* events = Platform::EventSystem::current()) events->pixelDragThreshold = 1;
        // The strip across the lower screen, its cells 200 px apart from x 100, y 200, on a canvas
        // of its own drawn above every window (a popup opened meanwhile takes no pointer from it).
        strip = Platform::GameObject::CreateUI("Strip");
        strip->transform()->SetParent(UI::UIRoot::root()->transform(), false);
        Place(strip, {0, 0}, {1080, 600});
        auto* canvas = strip->AddComponent<Platform::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(1000);
        strip->AddComponent<Platform::GraphicRaycaster>();
        spy = strip->AddComponent<StripSpy>();
    }
    void TearDown() override {
        // The extra frame lets the destruction finish while the lobby fixture still stands.
        Platform::Destroy(strip);
        lobby.Frames(1);
    }
    // Anchors and pivot all sit at the lower left, so `at` is the distance from the parent's
    // corner to the object's own, and the size delta is the plain size.
    static void Place(Platform::GameObject* go, glm::vec2 at, glm::vec2 size) {
        Platform::RectTransform* rt = go->rectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta(size);
    }
    // Sets the owned count rather than adding to it: 7 followed by 0 leaves none.
    void Own(int32_t id, int32_t count) { Testing::Own(*lobby.data, id, count); }
    // A box cell for `itemId`; returns the screen point at its middle.
    glm::vec2 Cell(int32_t itemId) {
        Platform::GameObject* cell = Platform::GameObject::CreateUI("Box" + std::to_string(itemId));
        cell->transform()->SetParent(strip->transform(), false);
        // The first cell spans x 100 to 250 and y 200 to 350, with its middle at (175, 275); the
        // second has its middle at x 375.
        Place(cell, {100.0f + 200.0f * float(cells++), 200}, {150, 150});
        cell->AddComponent<Platform::Image>();
        auto* drag = cell->AddComponent<CardBoxDrag>();
        drag->ItemId = itemId;
        drag->rect = UI::UIRoot::root()->rectTransform();
        // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle. The null
        // camera suits an overlay canvas.
        const auto corners = cell->rectTransform()->GetWorldCorners();
        return Platform::RectTransformUtility::WorldToScreenPoint(nullptr,
                                                                  (corners[0] + corners[2]) * 0.5f);
    }
    // Press at `from`, then one move per step, each in its own frame.
    void Drag(glm::vec2 from, std::initializer_list<glm::vec2> steps) {
        input.MoveMouse(from);
        // Position, press and moves get a frame each, because input changed twice within one frame
        // could reach the event system as a single step.
        lobby.Frames(1);
        input.PressMouse();
        lobby.Frames(1);
        glm::vec2 at = from;
        // Steps are relative to the previous point. With no steps this is only a press, which
        // Release turns into a tap; the button stays down until then.
        for (glm::vec2 step : steps) {
            at += step;
            input.MoveMouse(at);
            lobby.Frames(1);
        }
    }
    void Release() {
        input.ReleaseMouse();
        lobby.Frames(1);
    }
    size_t Draws() {
        // Requests still under way are settled first, so a zero really means that nothing was
        // sent.
        EXPECT_TRUE(lobby.Settle());
        return lobby.server.requestCount(msg::REQ_DRAW_CARD_PACKAGE);
    }
    std::vector<int> Tips() const { return Testing::TipIds(*lobby.h.tips); }

    // This test's own pointer device (current while it lives): presses and releases recorded by
    // frame number in an earlier test's engine must not fire in this one's.
    Platform::InputDevice input;
    ::Testing::LobbyFixture lobby;
    // Declared after the lobby and therefore destroyed before it, as is the model pointer.
    std::unique_ptr<Tables> tables;
    std::shared_ptr<CardPackOpenModel> model;
    Platform::GameObject* strip = nullptr;
    StripSpy* spy = nullptr;
    int cells = 0;
};

TEST_F(PackScreen, TheStripHoldsTheOwnedPackKindsByIdAndIsRefreshedOnceEvenWhenEmpty) {
    int refreshes = 0;
    // Counts announcements of the list itself: the adds and the sort of one InitCardBox must
    // together come to a single one.
    model->CardBoxList()->SetChangedHandler([&] { ++refreshes; });
    model->InitCardBox();
    EXPECT_EQ(model->CardBoxList()->Count(), 0);
    EXPECT_EQ(refreshes, 1);

    // Elite is granted first yet expected second, which proves the sort; the gem is owned too but
    // is not of the pack type and must stay out.
    Own(Tables::kElitePack, 2);
    Own(Tables::kBasicPack, 7);
    Own(Tables::kGem, 5);
    model->InitCardBox();
    EXPECT_EQ(refreshes, 2);
    ASSERT_EQ(model->CardBoxList()->Count(), 2);
    const CardBoxItem& first = *(*model->CardBoxList())[0];
    const CardBoxItem& second = *(*model->CardBoxList())[1];
    EXPECT_EQ(first.ItemId(), Tables::kBasicPack);
    EXPECT_EQ(first.ItemCount(), 7);
    EXPECT_EQ(first.ItemRealCount(), 7);
    EXPECT_TRUE(first.CardBoxActive());
    EXPECT_EQ(second.ItemId(), Tables::kElitePack);
    EXPECT_EQ(second.ItemCount(), 2);
}

TEST_F(PackScreen, TheFirstMoveDecidesBetweenLiftingTheBoxAndScrollingTheStrip) {
    Own(Tables::kBasicPack, 4);
    model->InitCardBox();
    const glm::vec2 at = Cell(Tables::kBasicPack);
    // The first move alone decides. It lifts while the sideways part is no larger than the upward
    // part: (3, 4) and the tie (3, 3) lift, (4, 3) scrolls.
    struct Case {
        glm::vec2 first;
        bool lifted;
    } cases[] = {
        {{3, 3}, true}, {{-3, 3}, true}, {{3, 4}, true}, {{4, 3}, false}, {{-4, 3}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first.x) + "," + std::to_string(c.first.y));
        spy->begins = spy->drags = spy->ends = 0;
        // The two later moves go straight up in every case, so a scroll that wrongly reconsidered
        // its choice would lift the box here.
        Drag(at, {c.first, {0, 50}, {0, 50}});
        // The strip hears of the beginning even when the box is lifted, and likewise of the end
        // below; only the moves between are withheld.
        EXPECT_EQ(spy->begins, 1);
        EXPECT_EQ(model->CardBoxDragActive(), c.lifted);
        // The release leaves the id of a lifted box in place, so -1 in the first scrolling case
        // shows that its own begin reset it.
        EXPECT_EQ(model->CardBoxDragItemId(), c.lifted ? Tables::kBasicPack : -1);
        CardBoxItem* box = model->FindBox(Tables::kBasicPack);
        EXPECT_EQ(box->ItemCount(), c.lifted ? 3 : 4);
        // Lifted: the image follows the pointer (100 px up over the last two moves); scrolling:
        // the strip takes every later move.
        if (c.lifted) {
            EXPECT_EQ(spy->drags, 0);
            EXPECT_NE(model->CardBoxDragPos(), CardPackOpenModel::kHiddenPos);
        } else {
            EXPECT_EQ(spy->drags, 2);
        }
        Release();  // below the line: nothing is sent, no tip, the box is whole again
        EXPECT_EQ(spy->ends, 1);
        EXPECT_EQ(box->ItemCount(), 4);
        EXPECT_TRUE(box->CardBoxActive());
        EXPECT_FALSE(model->CardBoxDragActive());
    }
    // Checked once after all five drags, since none of them may send a request or open a tip.
    EXPECT_EQ(Draws(), 0u);
    EXPECT_TRUE(Tips().empty());
}

TEST_F(PackScreen, AReleaseAboveTheLineFliesTheBoxAwayAndThenDraws) {
    struct Case {
        int32_t owned, openCount;
        float releaseY;  // screen pixels; the line is at 1920 / 3 = 640
        bool draws;
        // The owned count less the draw: 1 - 1 = 0, 7 - 5 = 2, 3 - 5 = -2. The box stays visible
        // only above zero.
        int shownWhileHeld;
        bool tip;
    } cases[] = {
        {1, 1, 1000, true, 0, false},   // the last pack: hidden while held
        {7, 5, 1000, true, 2, false},   // five-pack mode
        {1, 1, 600, false, 0, false},   // below the line: back to the strip
        {3, 5, 1000, false, -2, true},  // too few for five: back with tip 2030003
    };
    // Runs across the cases, because the server's count is never reset between them.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owned) + " packs, " + std::to_string(c.openCount) +
                     " at once, released at " + std::to_string(c.releaseY));
        // Emptied so that each case is judged by its own tips.
        lobby.h.tips->opened.clear();
        Own(Tables::kBasicPack, c.owned);
        // Rebuilt for each case: the strip holds the counts of its last build and does not follow
        // Own by itself.
        model->InitCardBox();
        model->CardOpenCount = c.openCount;
        // The previous cell was destroyed at the end of its case, so the new one takes the first
        // place again.
        cells = 0;
        const glm::vec2 at = Cell(Tables::kBasicPack);
        // The first 5 pixels upward lift the box and the rest is covered in two equal moves. From
        // a middle at y 275 to 1000 that is 5 + 360 + 360.
        Drag(at, {{0, 5}, {0, (c.releaseY - at.y - 5) / 2}, {0, (c.releaseY - at.y - 5) / 2}});
        CardBoxItem* box = model->FindBox(Tables::kBasicPack);
        EXPECT_EQ(box->ItemCount(), c.shownWhileHeld);
        EXPECT_EQ(box->CardBoxActive(), c.shownWhileHeld > 0);
        Release();
        if (c.draws) {
            lobby.Frames(2);                                            // 0.1 s of the 0.2 s flight
            EXPECT_EQ(model->CardBoxDragItemId(), Tables::kBasicPack);  // not sent yet
            // Five frames of 0.05 s make 0.25 s, past the end of the flight, so both the arrival
            // and the send have happened.
            lobby.Frames(3);
            EXPECT_EQ(model->CardBoxDragPos(), glm::vec2(0, 1250));
            EXPECT_EQ(model->CardBoxDragItemId(), -1);
            ASSERT_EQ(Draws(), ++sent);
            // The newest body is the one of this case; earlier cases left theirs in the same
            // record.
            const auto body = lobby.Bodies(msg::REQ_DRAW_CARD_PACKAGE).back();
            EXPECT_EQ(body.drawcardpackage().consume().id(), Tables::kBasicPack);
            EXPECT_EQ(body.drawcardpackage().consume().count(), c.openCount);
        } else {
            // Longer than a whole flight, so a fly started by mistake would have sent its request
            // by now.
            lobby.Frames(6);
            EXPECT_EQ(Draws(), sent);
            EXPECT_EQ(box->ItemCount(), c.owned);
            EXPECT_TRUE(box->CardBoxActive());
            EXPECT_FALSE(model->CardBoxDragActive());
        }
        EXPECT_EQ(Tips(), c.tip ? std::vector<int>{2030003} : std::vector<int>{});
        Platform::Destroy(strip->transform()->GetChild(0)->gameObject());
        lobby.Frames(1);
    }
}

TEST_F(PackScreen, PacksGoneByTheFlightsEndOrARefusedDrawRestoreTheBox) {
    Own(Tables::kBasicPack, 2);
    model->InitCardBox();
    const glm::vec2 at = Cell(Tables::kBasicPack);

    // Spent elsewhere during the flight: tip 2030003, nothing sent, the box whole again.
    Drag(at, {{0, 5}, {0, 600}});
    // The release still passes, since it compares with the 2 packs counted when the strip was
    // built; only the check at the end of the flight sees the empty inventory.
    Release();
    Own(Tables::kBasicPack, 0);
    lobby.Frames(6);
    EXPECT_EQ(Draws(), 0u);
    EXPECT_EQ(Tips(), std::vector<int>{2030003});
    CardBoxItem* box = model->FindBox(Tables::kBasicPack);
    // Restoring brings back the count from the last build, which is 2 although none is owned now,
    // because no rebuild has taken place.
    EXPECT_EQ(box->ItemCount(), 2);
    EXPECT_TRUE(box->CardBoxActive());
    EXPECT_FALSE(model->CardBoxDragActive());

    // Sent, then refused: the box comes back.
    Own(Tables::kBasicPack, 2);
    // From a middle at y 275 this ends at 880, well above the line at 640.
    Drag(at, {{0, 5}, {0, 600}});
    Release();
    lobby.Frames(6);
    ASSERT_EQ(Draws(), 1u);
    // Still lowered after the send: the box waits for the answer before it is restored or rebuilt.
    EXPECT_EQ(box->ItemCount(), 1);
    // Result code 1 stands for a refusal here; it is logged as an error and has to reach
    // DrawRefused.
    lobby.Answer(msg::RSP_DRAW_CARD_PACKAGE, ::Testing::LobbyFixture::WithCode(1));
    EXPECT_TRUE(lobby.log.Has(Platform::LogLevel::Error, "使用道具失败"));
    EXPECT_EQ(box->ItemCount(), 2);
    EXPECT_TRUE(box->CardBoxActive());
    EXPECT_FALSE(model->CardBoxDragActive());
}

TEST_F(PackScreen, ATapOnlyMovesTheTargetAndADragNever) {
    Own(Tables::kBasicPack, 1);
    Own(Tables::kElitePack, 1);
    model->InitCardBox();
    // Built only to take the first place, so that the elite cell stands second as it does in the
    // strip.
    Cell(Tables::kBasicPack);
    const glm::vec2 elite = Cell(Tables::kElitePack);
    // No steps, so press and release make a tap. Elite is the second kind by id, hence index 1.
    Drag(elite, {});
    Release();
    EXPECT_EQ(model->TargetIndex(), 1);
    EXPECT_FALSE(model->CardBoxDragActive());
    // Puts the target back on index 0, so a drag on the elite cell that also counted as a tap
    // would show as 1.
    model->SetTargetIndex(Tables::kBasicPack);
    Drag(elite, {{0, 3}, {0, 3}});
    Release();
    EXPECT_EQ(model->TargetIndex(), 0);
    model->SetTargetIndex(-1);  // a negative id changes nothing
    EXPECT_EQ(model->TargetIndex(), 0);
    model->SetTargetIndex(777);  // an id not in the strip
    // The lookup's "not found" is stored as it is, unlike a negative id, which returns before the
    // lookup.
    EXPECT_EQ(model->TargetIndex(), -1);
}

TEST_F(PackScreen, TheToggleChoosesOneOrFivePacksAndEveryOpeningStartsWithOne) {
    Own(Tables::kBasicPack, 3);
    CardPackOpenView view;
    // No window is opened here: the controller runs by itself, and the strip it builds is read
    // through the shared model.
    view.Initialize();
    EXPECT_EQ(model->CardBoxList()->Count(), 1);
    using Framework::Core::EventArg;
    struct Case {
        EventArg arg;
        int32_t count;
    } cases[] = {{EventArg(1), 5}, {EventArg(7), 5}, {EventArg(0), 1}, {EventArg(1), 5}};
    for (const Case& c : cases) {
        view.OnSelectCardOpenBtn_Click(c.arg);
        EXPECT_EQ(model->CardOpenCount, c.count);
    }
    // A second controller on the same model, which would still hold 5 if opening did not set the
    // mode itself.
    CardPackOpenView again;
    again.Initialize();
    EXPECT_EQ(model->CardOpenCount, 1);
    view.OnCardOpenTip_Click({});
    EXPECT_EQ(Tips(), std::vector<int>{2030002});
}

}  // namespace
}  // namespace Lobby

namespace Lobby {
namespace {

// Goes through the real window and its prefab, so the names registered in CLIENT_CLASS, the
// template's bindings and the controller are tested together.
TEST_F(PackScreen, TheWindowBindsItsStripAndHidesTheLobbyPanelWhileOpen) {
    Own(Tables::kBasicPack, 4);
    Own(Tables::kElitePack, 1);
    UI::FixedUIManager::Instance()->AddCurrentShow("Lobby.CardPackOpenUI");
    // Gives the window time to load and open before its nodes are looked up.
    lobby.Frames(10);
    ASSERT_NE(UI::UIRoot::FindWindow("Lobby.CardPackOpenUI"), nullptr);
    const std::string content = "#Lobby.CardPackOpenUI/Strip/Content/";
    // Item1 is the basic pack, as the strip is sorted by id, and its text shows the 4 owned.
    EXPECT_EQ(::Testing::LobbyFixture::Text(content + "Item1/Count"), "4");
    EXPECT_EQ(::Testing::LobbyFixture::Text(content + "Item2/Count"), "1");
    Platform::GameObject* cell = ::Testing::LobbyFixture::Find(content + "Item2");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetComponent<CardBoxDrag>()->ItemId, Tables::kElitePack);
    // The drag needs a rectangle to turn screen points into local ones, so the template must have
    // supplied it.
    EXPECT_NE(cell->GetComponent<CardBoxDrag>()->rect.get(), nullptr);
    EXPECT_FALSE(::Testing::LobbyFixture::Shown("#Lobby.CardPackOpenUI/DragArea/DragImage"));
    // Lifting a box shows the drag image and lowers its count.
    model->SetCardBoxBeginDrag(Tables::kBasicPack);
    // No frame runs in between: the announcement alone has to update the image and the count.
    EXPECT_TRUE(::Testing::LobbyFixture::Shown("#Lobby.CardPackOpenUI/DragArea/DragImage"));
    EXPECT_EQ(::Testing::LobbyFixture::Text(content + "Item1/Count"), "3");
    // The drag image is the lifted pack, under the finger.
    Platform::GameObject* lifted =
        ::Testing::LobbyFixture::Find("#Lobby.CardPackOpenUI/DragArea/DragImage");
    model->SetCardBoxDrag({120.0f, 300.0f});
    lobby.Frames(1);
    // The bound position is the local point passed to SetCardBoxDrag, taken over without
    // conversion.
    EXPECT_EQ(lifted->rectTransform()->anchoredPosition(), glm::vec2(120.0f, 300.0f));
    ASSERT_NE(lifted->GetComponent<CreatCardBox>(), nullptr);
    EXPECT_EQ(lifted->GetComponent<CreatCardBox>()->ItemId(), Tables::kBasicPack);
    // The mode toggles reach the controller with their index; the window opened in single mode.
    EXPECT_EQ(model->CardOpenCount, 1);
    auto* five = ::Testing::LobbyFixture::Find("#Lobby.CardPackOpenUI/Modes/ToggleFive");
    ASSERT_NE(five, nullptr);
    // Switching the toggle from code takes the whole path: its value change, ToggleIndexEvent with
    // index 1, then the controller.
    five->GetComponent<Platform::Toggle>()->SetIsOn(true);
    EXPECT_EQ(model->CardOpenCount, 5);
    ::Testing::LobbyFixture::Find("#Lobby.CardPackOpenUI/Modes/ToggleSingle")
        ->GetComponent<Platform::Toggle>()
        ->SetIsOn(true);
    EXPECT_EQ(model->CardOpenCount, 1);
    HomeManager* home = HomeState::instance()->homeManager();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->HomeMainUI->activeSelf());
    auto* window = dynamic_cast<UI::DoTweenMode*>(UI::UIRoot::FindWindow("Lobby.CardPackOpenUI"));
    dynamic_cast<CardPackOpenView*>(window->viewController())->OnCardOpenReturn_Click({});
    // Leaves time for the window to close; the lobby panel was already switched on by
    // CloseCardPack.
    lobby.Frames(10);
    EXPECT_EQ(UI::UIRoot::FindWindow("Lobby.CardPackOpenUI"), nullptr);
    EXPECT_TRUE(home->HomeMainUI->activeSelf());
}

TEST_F(PackScreen, TheBoxArtLoadsOncePerKindAndKeepsWhatItHasForAnUnknownId) {
    std::vector<int32_t> loads;
    // Stands in for the real loader: it notes the key, waits a frame and delivers a fresh node.
    // The parameters are by value because a coroutine keeps its own copies of them across the
    // wait, while captures stay in the lambda object.
    PooledNodeLoader::Set(
        [&](int32_t key, std::function<void(Platform::GameObject*)> receiver) -> Platform::Routine {
            loads.push_back(key);
            co_await Platform::NextFrame();
            receiver(Platform::GameObject::Create("art" + std::to_string(loads.size())));
        });
    Platform::GameObject* go = Platform::GameObject::Create("BoxArt");
    auto* art = go->AddComponent<CreatCardBox>();
    art->SetItemId(Tables::kBasicPack);
    // Two frames cover the one-frame wait of the loader above.
    lobby.Frames(2);
    ASSERT_NE(art->CardBoxObj(), nullptr);
    Platform::GameObject* first = art->CardBoxObj();
    EXPECT_EQ(art->CardBoxObjID(), Tables::kBasicPack);
    EXPECT_EQ(loads, std::vector<int32_t>{-1});  // no art address: key -1
    art->SetItemId(Tables::kBasicPack);          // the kind already shown
    lobby.Frames(2);
    art->SetItemId(4242);  // no item row
    lobby.Frames(2);
    // The same node is still held, so neither the repeated id nor the unknown one replaced the
    // art; the count below shows that neither started a load.
    EXPECT_EQ(art->CardBoxObj(), first);
    EXPECT_EQ(loads.size(), 1u);
    art->SetCardBoxActive(false);
    // The flag acts on the loaded node itself, not merely on the component that owns it.
    EXPECT_FALSE(first->activeSelf());
    art->SetItemId(Tables::kElitePack);
    lobby.Frames(2);
    // Another kind needs its own art, so exactly one more load is made, and the new node replaces
    // the first.
    EXPECT_EQ(loads.size(), 2u);
    EXPECT_NE(art->CardBoxObj(), first);
    EXPECT_EQ(art->CardBoxObjID(), Tables::kElitePack);
    // The loader refers to the local `loads`, so it has to be taken out before this test returns.
    PooledNodeLoader::Set(nullptr);
    Platform::Destroy(go);
}

}  // namespace
}  // namespace Lobby
