// The card and king detail panels from their shipped templates show their pooled detail views in
// the frame picture: over the panel (after its quads), as large as the lobby face or figure they
// lie on, and projected where the attach point puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "battle/presentation/views/CardInfoUI.h"
#include "battle/presentation/views/CardPreviewLobby.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/SkillTemplateManager.h"
#include "lobby/cards/CardInfoModel.h"
#include "lobby/cards/HomeCardInfoUI.h"
#include "lobby/cards/KingInfoPanels.h"
#include "lobby/cards/KingPanel_testutil.h"
#include "platform/core/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/render2d/WorldDrawList.h"
#include "platform/ui/UISystem.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "shell/utility/GameUtility.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Battle::Presentation::CardInfoUI;

// Builds a logged-in lobby over small in-memory tables, then compares quad order and screen
// rectangles in the composed frame. Frame collects the measurements and ExpectOver judges them, so
// both tests apply the same tolerances.
class DetailViewsFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One card of Type 1, an ordinary card with no linked card, and both skill ids 0.
        cards.ProcessCSV(
            "ID\tSeriesID\tLevel\tType\tQuality\tSkillID_1\tSkillID_2\tName\tArtResource\n"
            "1041\t104\t1\t1\t1\t0\t0\tn_a\tcard_tide_scout_01\n");
        // King 202 is the one the second test opens, and its id also appears in the path of the
        // figure it measures.
        kings.ProcessCSV(
            "ID\tType\tSkillID_1\tSkillID_2\tArtResource\n202\t1\t0\t0\tking_arsa_ember\n");
        // A fatal failure here ends SetUp and skips the test body, so no test runs on a client
        // that is not in the lobby.
        ASSERT_TRUE(client.Login());
        ASSERT_TRUE(client.EnterHome());
        UtilitySet::GameUtility::RotateDisable();
    }
    // Runs even when SetUp failed, leaving rotation disabled for whatever test follows.
    void TearDown() override { UtilitySet::GameUtility::RotateDisable(); }

    // Indices are positions in the composed frame, where a later quad is drawn over an earlier
    // one.
    struct Drawn {
        size_t firstView = 0, lastPanel = 0, viewQuads = 0;
        Platform::Rect viewBox;
    };
    // The frame as the front end draws it: where the view's quads and the panel window's lie.
    static Drawn Frame(const Platform::Component* panel, const Platform::Component* view) {
        Platform::DrawList frame;
        Platform::WorldDrawList::ComposeFrame(Platform::UISystem::Current().drawList(), frame);
        Drawn d;
        // Starts one past the last index so that min can lower it. With no view quads it stays
        // there, which would pass the order check; that is why ExpectOver first requires a
        // non-zero count.
        d.firstView = frame.size();
        // Inverted limits, so the first view quad sets both corners.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (size_t i = 0; i < frame.size(); ++i) {
            const auto* source = dynamic_cast<const Platform::Component*>(frame[i].source);
            // Quads whose source is not a component cannot be placed in the hierarchy and are
            // ignored.
            if (!source) continue;
            const Platform::Transform* t = source->transform();
            // The view's own transform is tested separately from its descendants, so quads drawn
            // by the root count too.
            const bool inView = t == view->transform() || t->IsChildOf(view->transform());
            // Every graphic of the panel's window (its frame, faces, texts, buttons).
            if (!inView && t->IsChildOf(panel->transform())) d.lastPanel = i;
            if (!inView) continue;
            d.firstView = std::min(d.firstView, i);
            ++d.viewQuads;
            lo = glm::min(lo, frame[i].rect.min());
            hi = glm::max(hi, frame[i].rect.max());
        }
        // The box is the union of the view's quads, given as a corner plus width and height.
        d.viewBox = Platform::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        return d;
    }
    static Platform::Rect ScreenRect(const std::string& path) {
        Platform::GameObject* go = Testing::LobbyFixture::Find(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {};
        // Corners 0 and 2 are diagonal, which is enough to describe the rectangle.
        const auto c = go->rectTransform()->GetWorldCorners();
        return Platform::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    static void ExpectOver(const Drawn& d, const Platform::Rect& face) {
        // Being fatal, this leaves the helper before the box is examined, since without quads it
        // holds only the inverted limits.
        ASSERT_GT(d.viewQuads, 0u);
        // The first view quad must come after the last panel quad, so the two groups may not
        // interleave.
        EXPECT_GT(d.firstView, d.lastPanel);
        // The centers may differ by 5% of the face size: 20 units for a face 400 wide.
        EXPECT_NEAR(d.viewBox.center().x, face.center().x, face.width * 0.05f);
        EXPECT_NEAR(d.viewBox.center().y, face.center().y, face.height * 0.05f);
        // As tall as the face (the number badges of a card stand out a little).
        EXPECT_GE(d.viewBox.height, face.height * 0.95f);
        // Together with the lower limit, a face 600 high accepts a view from 570 to 690.
        EXPECT_LE(d.viewBox.height, face.height * 1.15f);
    }

    // The tables are declared before the client, so they are built first and destroyed after it,
    // and outlive the panels that hold pointers to their rows.
    Config::CardTemplateManager cards;
    Config::SkillTemplateManager skills;
    Config::ZhCNLanguageTemplate language;
    Config::KingTemplateManager kings;
    Testing::LobbyFixture client{Testing::LobbyFixture::BareHomeScene};
};

TEST_F(DetailViewsFrameTest, TheCardDetailViewIsDrawnOverItsPanelAsLargeAsTheFace) {
    // The model is given the same card as the window parameter, so the controller and the panel
    // agree on what is shown.
    Framework::Core::ViewModelManager::Instance().GetViewModel<CardInfoModel>()->SetShowCardID(
        1041);
    UI::FixedUIManager::Instance()->AddCurrentShow(
        HomeCardInfoUI::kWindowName, CardInfoUI::Parameter{cards.dataIdMap().Find(1041)});
    // Lets the client advance before the window and its attached card are looked up.
    client.Frames(12);
    auto* panel =
        dynamic_cast<HomeCardInfoUI*>(UI::UIRoot::FindWindow(HomeCardInfoUI::kWindowName));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->attachCard(), nullptr);
    ExpectOver(Frame(panel, static_cast<const Platform::Component*>(panel->attachCard())),
               ScreenRect(std::string("#") + HomeCardInfoUI::kWindowName + "/CardFace"));
    // Its art is the sprite plane's (1041 tilts): the plane the template gives it is drawn.
    const auto* plane = panel->attachCard()->GetComponentInChildren<Platform::MeshRenderer>();
    // The plane is also the identity used to find its quad below, so a null one must stop the
    // test.
    ASSERT_NE(plane, nullptr);
    Platform::DrawList frame;
    Platform::WorldDrawList::ComposeFrame(Platform::UISystem::Current().drawList(), frame);
    EXPECT_TRUE(std::any_of(frame.quads().begin(), frame.quads().end(),
                            [plane](const Platform::DrawQuad& q) {
                                // Requires a textured quad of real size from this very renderer;
                                // one that is untextured or at most 400 high does not count.
                                return q.source == plane && q.texture && q.rect.height > 400.0f;
                            }));
}

TEST_F(DetailViewsFrameTest, TheKingDetailViewIsDrawnOverItsPanelAsLargeAsTheFigure) {
    // The figure path below belongs to the same king, 202, so the view is measured against the
    // picture it covers.
    HomeKingInfoUI* panel = ShowHomeKingInfo(client, kings.dataIdMap().Find(202));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->attachCard(), nullptr);
    ExpectOver(Frame(panel, static_cast<const Platform::Component*>(panel->attachCard())),
               ScreenRect(std::string("#") + HomeKingInfoUI::kWindowName + "/Figures/King202/Art"));
}

}  // namespace
}  // namespace Lobby
