// The shared views: digits, layering, the hand arc, movers and the camera rig, zone slots and
// shadows, and the card animation clips.
#include <gtest/gtest.h>

#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CardAnimation.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/CardPreviewLobby.h"
#include "battle/presentation/views/DepthProcessor.h"
#include "battle/presentation/views/Movers.h"
#include "battle/presentation/views/SpriteNumber.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "platform/core/Engine.h"
#include "platform/core/NamedLayers.h"
#include "platform/font/Font.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render2d/TextMesh.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/graphics/Image.h"

namespace Battle::Presentation {
namespace {

using Platform::GameObject;
using Platform::Ref;
using Platform::Transform;
using Platform::TweenAnimation;
using Platform::TweenAnimationType;

// Fixture for all the view tests. gtest builds a fresh fixture for each test, so each starts with
// its own engine and a null `res`. Static state such as the design canvas or the shadow list is
// not renewed this way, and a test that changes it has to put it back.
class ViewsTest : public ::testing::Test {
  protected:
    // Parents with `false`, so the local position, rotation and scale are kept rather than the
    // world ones. Without a parent the object stays at the root.
    static GameObject* Make(const char* name, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        return go;
    }
    // A number with 11 pictures and one template digit.
    SpriteNumber* Number() {
        // Each call makes a new picture set and overwrites `res`, so some tests call this just to
        // fill `res` and ignore the returned number. Pictures 0 to 9 are the digits and picture 10
        // is the minus sign. The digit child exists before SpriteNumber is added.
        auto* resGo = Make("res");
        res = resGo->AddComponent<SpriteNumberRes>();
        for (int i = 0; i < 11; ++i)
            res->numberRes.push_back(Platform::Sprite::Create(Platform::Texture2D::Create(4, 4)));
        auto* go = Make("number");
        Make("digit", go->transform())->AddComponent<Platform::SpriteRenderer>();
        auto* n = go->AddComponent<SpriteNumber>();
        n->res = res;
        return n;
    }
    // Local x of the digits now on show, in the order of `shown()`, so pooled digits left over
    // from a longer number do not count.
    static std::vector<float> Xs(const SpriteNumber& n) {
        std::vector<float> xs;
        for (auto* r : n.shown()) xs.push_back(r->transform()->localPosition().x);
        return xs;
    }
    // A clip template of `index` with tweens (type, id, duration), inactive.
    GameObject* ClipTemplate(
        int index,
        std::vector<std::tuple<TweenAnimationType, std::string, float, glm::vec3>> tweens) {
        // Automatic generating, playing and killing are all off, so the tweens wait for whoever
        // plays the clip. Linear ease keeps the values proportional to time, which lets the tests
        // predict the frame in which a value is reached.
        auto* go = Make("clip");
        go->AddComponent<CardDoTweenEx>()->clipIndex = index;
        for (auto& [type, id, duration, end] : tweens) {
            auto* a = go->AddComponent<TweenAnimation>();
            a->animationType = type;
            a->id = id;
            a->duration = duration;
            a->endValueV3 = end;
            a->ease = Platform::Ease::Linear;
            a->autoGenerate = a->autoPlay = a->autoKill = false;
        }
        go->SetActive(false);
        return go;
    }
    CardAnimationCollection* Collection() {
        auto* go = Make("collection");
        auto* c = go->AddComponent<CardAnimationCollection>();
        // The list gets its full length, but only entries 0 and 4 are filled below. A test that
        // needs another clip has to add its template here first.
        c->animationAssets.resize(CardAnimationCollection::kCount);
        // The reveal clip turns the card half round in 0.5 s. Scale and Move share one id while
        // the rotation has its own, and several tweens may sit on the same object.
        c->animationAssets[0] =
            ClipTemplate(0, {{TweenAnimationType::LocalRotate, "reval_r_0", 0.5f, {0, 180, 0}},
                             {TweenAnimationType::Scale, "reval_m_0", 0.5f, {1, 1, 1}},
                             {TweenAnimationType::Move, "reval_m_0", 0.5f, {0, 0, 0}}});
        // Entry 4 is the one reached through AnimationClipIndex::ADD_POWER. It grows its target to
        // 1.5 in 0.3 s, and the common animation test relies on both numbers.
        c->animationAssets[4] =
            ClipTemplate(4, {{TweenAnimationType::Scale, "addPower", 0.3f, {1.5f, 1.5f, 1.5f}}});
        return c;
    }
    Platform::Engine engine;
    SpriteNumberRes* res = nullptr;
};

// ---- digits -------------------------------------------------------------------------------------

TEST_F(ViewsTest, SpriteNumberCentresItsDigitsAndReusesThem) {
    // Glyphs stand 0.38 apart and are centred on x = 0, so glyph i of n is at (i - (n - 1) / 2) *
    // 0.38. For 1234 the first is at -1.5 * 0.38 = -0.57. The minus sign takes a place like any
    // digit, so -12 has three glyphs.
    SpriteNumber* n = Number();
    struct Row {
        int number;
        std::vector<float> xs;
    };
    for (const Row& row :
         {Row{0, {0}}, Row{-12, {-0.38f, 0, 0.38f}}, Row{1234, {-0.57f, -0.19f, 0.19f, 0.57f}}}) {
        n->SetNumber(row.number);
        ASSERT_EQ(Xs(*n).size(), row.xs.size()) << row.number;
        for (size_t i = 0; i < row.xs.size(); ++i) EXPECT_NEAR(Xs(*n)[i], row.xs[i], 1e-5f);
    }
    EXPECT_EQ(n->shown()[0]->sprite(), res->numberRes[1]);
    // Going from four digits to one hides three, and they go to the pool instead of being
    // destroyed.
    n->SetNumber(5);
    EXPECT_EQ(n->pooled(), 3u);
    EXPECT_EQ(n->shown()[0]->sprite(), res->numberRes[5]);
    // Colour and scale are set while one digit is showing, and -3 then needs a second one from the
    // pool. Both must come out tinted, so the number has to keep its colour and apply it to digits
    // it takes back. The scale multiplies alpha as well as red, green and blue.
    n->SetColor(Platform::Color(1.0f));
    n->SetColorScale(0.5f);
    n->SetNumber(-3);
    for (auto* r : n->shown()) EXPECT_EQ(r->color(), Platform::Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(n->shown()[0]->sprite(), res->numberRes[10]);
}

TEST_F(ViewsTest, ImageNumberShowsAtMostThreeDigits) {
    auto* go = Make("image number");
    Make("digit", go->transform())->AddComponent<Platform::Image>();
    // Called only to fill `res`; the sprite number it builds plays no part here.
    Number();
    auto* n = go->AddComponent<ImageNumber>();
    n->res = res;
    struct Row {
        int number;
        std::vector<int> pictures;
    };
    // Values beyond three digits are capped at 999 rather than cut: 123456 shows 999, not 123 or
    // 456. The minus sign comes on top of the three digits, so -1000 shows four pictures. Zeros
    // inside a number are kept, as in 105, and 0 itself shows one digit.
    for (const Row& row : {Row{1000, {9, 9, 9}}, Row{123456, {9, 9, 9}}, Row{-1000, {10, 9, 9, 9}},
                           Row{100, {1, 0, 0}}, Row{105, {1, 0, 5}}, Row{5, {5}}, Row{0, {0}}}) {
        n->SetNumber(row.number);
        std::vector<int> got;
        // Turns the shown sprites back into picture numbers by comparing pointers. An image whose
        // sprite is not in the set adds nothing, so the list comes out too short and the
        // comparison fails.
        for (auto* image : n->shown())
            for (int k = 0; k < 11; ++k)
                if (image->sprite() == res->numberRes[size_t(k)]) got.push_back(k);
        EXPECT_EQ(got, row.pictures) << row.number;
    }
    EXPECT_NEAR(n->shown()[0]->transform()->localPosition().x, 0.f, 1e-6f);
    n->SetColor(Platform::Color(1, 0, 0, 1));
    EXPECT_EQ(n->shown()[0]->color(), Platform::Color(1, 0, 0, 1));
    // Unlike SpriteNumber, the colour here lasts only until the next SetNumber, which makes the
    // digits white again. A caller that wants a tint has to set it after the number.
    n->SetNumber(7);
    EXPECT_EQ(n->shown()[0]->color(), Platform::Color(1.0f));
}

TEST_F(ViewsTest, SpritePlaneScalesItsChildToTheSprite) {
    auto* go = Make("plane");
    auto* child = Make("mesh", go->transform());
    child->AddComponent<Platform::MeshRenderer>();
    auto* plane = go->AddComponent<SpritePlane>();
    // The child's scale is the sprite's size in pixels divided by 1000: 256 by 128 gives 0.256 and
    // 0.128. The height goes to z because the mesh lies flat in x and z, and y stays 1.
    plane->mainSprite = Platform::Sprite::Create(Platform::Texture2D::Create(256, 128));
    plane->SetOpenSortId(7);
    const glm::vec3 s = child->transform()->localScale();
    EXPECT_NEAR(s.x, 0.256f, 1e-5f);
    EXPECT_NEAR(s.y, 1.f, 1e-5f);
    EXPECT_NEAR(s.z, 0.128f, 1e-5f);
    EXPECT_EQ(plane->meshRenderer()->sortingOrder(), 7);
    // Scale 1, 1 with offset 0, 0 maps the whole texture onto the plane, as this sprite covers all
    // of its texture.
    EXPECT_EQ(plane->meshRenderer()->propertyBlock().GetVector("_MainTex_ST"),
              glm::vec4(1, 1, 0, 0));
}

TEST_F(ViewsTest, ListCardComesBackWhiteAndUndimmed) {
    auto* go = Make("ui card");
    auto* role = Make("Role", go->transform());
    auto* image = Make("art", role->transform())->AddComponent<Platform::Image>();
    auto* power = Make("power", go->transform());
    Make("digit", power->transform())->AddComponent<Platform::Image>();
    Number();
    power->AddComponent<ImageNumber>()->res = res;
    auto* card = go->AddComponent<CardPreviewUI>();
    card->SetPower(42);
    EXPECT_EQ(card->power()->shown().size(), 2u);
    // A false role paints the art opaque black, a different look from the grey of SetGrayEnable
    // below. Both have to be undone by FreeSelf, or a reused list card would show up with the look
    // of its last use.
    card->ApplyRole(false);
    EXPECT_EQ(image->color(), Platform::Color(0, 0, 0, 1));
    card->FreeSelf();  // no pool: the look is restored, the object stays
    EXPECT_EQ(image->color(), Platform::Color(1.0f));
    // The card is used again after FreeSelf, as a pooled one would be. This time the grey flag
    // must be cleared along with the colour, since a stale flag would no longer match what is on
    // screen.
    card->SetGrayEnable(true);
    EXPECT_EQ(image->color(), DimmedProcessor::kGrey);
    card->FreeSelf();
    EXPECT_EQ(image->color(), Platform::Color(1.0f));
    EXPECT_FALSE(card->isGray());
}

// A card's name at the template's size: on one line when it fits the name text's width, else
// split onto two lines where they are most even (the first the longer, at a space when there is
// one); only a name whose longer line still does not fit is set smaller, down to the smallest
// size. A pooled view given a short name again gets its one line and its template size back, and
// roleName() is the name as given.
TEST_F(ViewsTest, CardNameFitsOneOrTwoLinesAtItsSize) {
    // The widths below are measured with the default font, which is dereferenced directly, so the
    // test cannot run on a machine without one.
    if (!Platform::Font::Default()) GTEST_SKIP() << "no font installed";
    auto* go = Make("card");
    auto* mesh = Make("Name", go->transform())->AddComponent<Platform::TextMesh>();
    mesh->SetCharacterSize(0.52f);
    mesh->SetMaxWidth(1.38f);
    auto* card = go->AddComponent<CardPreviewUI>();
    // Measures at size 64 and rescales, taking one line height of the face as one character size.
    // A line whose advance is twice the line height is therefore 2 * 0.52 = 1.04 wide at the
    // template's size, and fits the 1.38 allowed.
    const Platform::FontSize& face = Platform::Font::Default()->AtSize(64);
    auto width = [&](const std::string& line) {
        return face.MeasureAdvance(line) * mesh->characterSize() / face.lineHeight();
    };
    const float smallest = 0.52f * CardPreviewBase::kMinNameScale;
    struct Case {
        const char* name;
        const char* shown;
        bool smaller;
    };
    // All cases run on the same card, so their order matters. Four glyphs split 2 + 2, five split
    // 3 + 2, and eight split 4 + 4 but still need a smaller size. The single glyph comes right
    // after that one, to show that both the shrinking and the line break are undone.
    const Case cases[] = {
        {"\u5b88\u7089\u4eba", "\u5b88\u7089\u4eba", false},  // three glyphs: one line
        {"\u706b\u82b1\u5b66\u5f92", "\u706b\u82b1\n\u5b66\u5f92", false},
        {"\u6df1\u6e0a\u9886\u822a\u8005", "\u6df1\u6e0a\u9886\n\u822a\u8005", false},
        {"Iron Wall", "Iron\nWall", false},
        {"\u6df1\u6e0a\u9886\u822a\u8005\u6df1\u6e0a\u9886",
         "\u6df1\u6e0a\u9886\u822a\n\u8005\u6df1\u6e0a\u9886", true},
        {"\u5b88", "\u5b88", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card->SetRoleName(c.name);
        EXPECT_EQ(mesh->text(), c.shown);
        EXPECT_EQ(card->roleName(), c.name);
        if (c.smaller) {
            EXPECT_LT(mesh->characterSize(), 0.52f);
            EXPECT_GE(mesh->characterSize(), smallest);
        } else {
            EXPECT_FLOAT_EQ(mesh->characterSize(), 0.52f);
        }
        std::string line;
        // The extra line break at the end makes the loop measure the last line too. Going byte by
        // byte is fine for UTF-8, because no byte of a multi-byte character equals a line break.
        for (const char ch : mesh->text() + "\n") {
            if (ch != '\n') {
                line += ch;
                continue;
            }
            EXPECT_LE(width(line), 1.38f) << line;
            line.clear();
        }
    }
    // Too long even at the smallest size: that size, and the text wraps further.
    card->SetRoleName(
        "\u6df1\u6e0a\u9886\u822a\u8005\u6df1\u6e0a\u9886\u822a\u8005\u6df1\u6e0a\u9886\u822a"
        "\u8005");
    EXPECT_FLOAT_EQ(mesh->characterSize(), smallest);
}

// ---- layering ------------------------------------------------------------------------------

TEST_F(ViewsTest, DepthProcessorShiftsOrdersAsABlock) {
    auto* root = Make("view");
    std::vector<Platform::Canvas*> canvases;
    // The orders have uneven gaps, so the checks can tell a shift of the whole block, which keeps
    // 0, 2, 5 apart as they were, from a renumbering to 0, 1, 2.
    for (int order : {0, 2, 5}) {
        auto* c = Make("c", root->transform())->AddComponent<Platform::Canvas>();
        c->SetSortingOrder(order);
        canvases.push_back(c);
    }
    // Created after the canvases have their orders, which are the relative orders it is expected
    // to keep.
    DepthProcessor depth(root);
    auto orders = [&] {
        std::vector<int> v;
        for (auto* c : canvases) v.push_back(c->sortingOrder());
        return v;
    };
    depth.SetStartOrder(100);
    EXPECT_EQ(orders(), (std::vector<int>{100, 102, 105}));
    EXPECT_EQ(depth.maxOrder, 105);
    EXPECT_EQ(depth.minOrder, 100);
    // One step raises the whole block by 1000, from 100, 102, 105 to 1100, 1102, 1105.
    depth.AddStepOrder(true);
    EXPECT_EQ(orders(), (std::vector<int>{1100, 1102, 1105}));
    // The start order is absolute: the earlier start of 100 and the step of 1000 leave no trace,
    // so the lowest canvas lands on exactly 10.
    depth.SetStartOrder(10);
    EXPECT_EQ(orders(), (std::vector<int>{10, 12, 15}));
}

TEST_F(ViewsTest, PanelsGetConsecutiveRanges) {
    auto* node = Make("panels");
    auto* manager = node->AddComponent<CanvasNodeManager>();
    // Builds a panel with a canvas at order 0 and an inner one at `hi`, so the panel needs a range
    // of hi + 1 orders. UIPanel is added last, when both canvases are in place.
    auto panel = [&](int hi) {
        auto* p = Make("panel", node->transform());
        p->AddComponent<Platform::Canvas>();
        Make("inner", p->transform())->AddComponent<Platform::Canvas>()->SetSortingOrder(hi);
        return p->AddComponent<UIPanel>();
    };
    UIPanel* a = panel(4);
    UIPanel* b = panel(0);
    // The first two panels get their ranges in this frame. The third is made afterwards, to show
    // that a late panel goes above the existing ones without moving them.
    engine.Tick(0.02f);
    UIPanel* c = panel(9);
    engine.Tick(0.02f);
    (void)manager;
    auto range = [](UIPanel* p) {
        return std::pair{p->depthProcessor()->minOrder, p->depthProcessor()->maxOrder};
    };
    // Each range starts one above the end of the one before. Panel a spans 0 to 4, b has both
    // canvases at 5, and c starts at 6 and ends at 6 + 9 = 15.
    EXPECT_EQ(range(a), (std::pair{0, 4}));
    EXPECT_EQ(range(b), (std::pair{5, 5}));
    EXPECT_EQ(range(c), (std::pair{6, 15}));
}

TEST_F(ViewsTest, DimmingRestoresTheColoursFromBeforeTheFirstApply) {
    auto* root = Make("card");
    auto* sprite = Make("art", root->transform())->AddComponent<Platform::SpriteRenderer>();
    sprite->SetColor({0.2f, 0.4f, 0.6f, 1});
    SpriteNumber* n = Number();
    // The number has to be under the root before the DimmedProcessor is built below, so that it
    // belongs to the card being dimmed.
    n->transform()->SetParent(root->transform(), false);
    n->SetColorScale(0.8f);
    DimmedProcessor dim(root);
    dim.Apply();
    // The second Apply must not take the grey it finds as the original colour, or Revert would
    // bring back grey.
    dim.Apply();
    EXPECT_EQ(sprite->color(), DimmedProcessor::kGrey);
    EXPECT_NEAR(n->colorScale(), 0.5f, 1e-6f);
    // Sprites get their own colour back, while a number's colour scale goes to 1 and not to the
    // 0.8 it had before. Whoever needs another scale has to set it again after Revert.
    dim.Revert();
    EXPECT_EQ(sprite->color(), Platform::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_NEAR(n->colorScale(), 1.f, 1e-6f);
}

// ---- hand arc -----------------------------------------------------------------------------------

TEST_F(ViewsTest, HandArcPlacesCardsAndStaysFiniteOnAZeroWidthArea) {
    struct Row {
        float width;
        glm::vec3 at;
    };
    // The second row has an area of zero width, where anything divided by the width would become
    // infinite or not a number and spread into the card positions.
    for (const Row& row : {Row{10.f, {2, 1, 0}}, Row{0.f, {-3, 0, 0}}}) {
        auto* go = Make("hand");
        go->transform()->SetPosition(row.at);
        go->AddComponent<Platform::BoxCollider>()->SetSize({row.width, 1, 1});
        auto* arc = go->AddComponent<ArcSquareArea>();
        arc->squareWidth = 1.5f;
        // Has to follow SetSize and the square width, since the arc works from the measured width
        // and not from later changes to the collider.
        arc->MeasureWidth();
        auto* card = Make("card");
        // Index -1 appends. A lone card stands in the middle of the area, 0.5 above its position
        // and without tilt, in both rows.
        arc->AddSquare(card->transform(), -1);
        engine.Tick(0.02f);  // lerpTime 0: the move completes at the next frame
        float tilt = 1;
        const glm::vec3 p = arc->GetSquarePosition(0, tilt);
        EXPECT_NEAR(card->transform()->position().x, row.at.x, 1e-4f) << row.width;
        EXPECT_NEAR(card->transform()->position().y, row.at.y + 0.5f, 1e-4f) << row.width;
        EXPECT_NEAR(tilt, 0.f, 1e-3f);
        // Index 0 inserts in front, so each new card pushes the first one along. After three
        // inserts it has moved from slot 0 to slot 3.
        for (int i = 0; i < 3; ++i) arc->AddSquare(Make("more")->transform(), 0);
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 q = arc->GetSquarePosition(i, tilt);
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(tilt)) << i;
        }
        EXPECT_EQ(arc->IndexOf(card->transform()), 3);
        (void)p;
        Platform::LogCapture log;
        // Four cards mean slots 0 to 3, so 4 is the first index outside. The call must report it,
        // return false and leave the card in slot 3.
        EXPECT_FALSE(arc->SetSquare(card->transform(), 4));
        EXPECT_TRUE(log.Contains("slot 4 is outside"));
        EXPECT_EQ(arc->IndexOf(card->transform()), 3);
    }
}

TEST_F(ViewsTest, HandArcShrinksCardsThatDoNotFit) {
    auto* go = Make("hand");
    go->AddComponent<Platform::BoxCollider>()->SetSize({4, 1, 1});
    auto* arc = go->AddComponent<ArcSquareArea>();
    arc->squareWidth = 1.0f;
    arc->MeasureWidth();
    for (int i = 0; i < 5; ++i) arc->AddSquare(Make("card")->transform(), -1);
    // A card takes 1.1 times its width, so five cards of width 1 need 5.5 in an area of 4. They
    // shrink to 4 / 5.5, about 0.727, and the spacing shrinks with them to 1.1 * 0.727 = 0.8,
    // which is 4 / 5.
    const float s = 4.f / (1.1f * 5);
    EXPECT_NEAR(arc->slots()[0].targetScale.x, s, 1e-5f);
    float tilt = 0;
    EXPECT_NEAR(arc->GetSquarePosition(1, tilt).x - arc->GetSquarePosition(0, tilt).x, 4.f / 5,
                1e-5f);
    // Next position: i = 3 at the spacing of three cards.
    arc->RemoveSquare(arc->slots()[4].child.get());
    // Taken from the end, because after each removal the list is shorter and slot 4 would no
    // longer exist if slot 3 went first.
    arc->RemoveSquare(arc->slots()[3].child.get());
    EXPECT_NEAR(arc->GetNextPosition(tilt).x, arc->GetSquarePosition(3, tilt).x, 1e-6f);
}

// Cards in the hand are shown at the hand's card scale (larger than on the board), spaced for
// that size; too many for the area still shrink to fit it; a card taken out is board-sized.
TEST_F(ViewsTest, HandCardsShowAtTheHandsCardScale) {
    auto* go = Make("hand");
    go->AddComponent<Platform::BoxCollider>()->SetSize({12, 1, 1});
    auto* arc = go->AddComponent<ArcSquareArea>();
    arc->squareWidth = 1.5f;
    arc->cardScale = 1.35f;
    arc->MeasureWidth();
    auto* first = Make("card")->transform();
    arc->AddSquare(first, -1);
    arc->AddSquare(Make("card")->transform(), -1);
    float tilt = 0;
    EXPECT_NEAR(arc->slots()[0].targetScale.x, 1.35f, 1e-5f);
    // Spacing includes the card scale: 1.5 * 1.1 * 1.35 = 2.2275. Two cards need 4.455 of the 12
    // available, so nothing shrinks yet.
    EXPECT_NEAR(arc->GetSquarePosition(1, tilt).x - arc->GetSquarePosition(0, tilt).x,
                1.5f * 1.1f * 1.35f, 1e-4f);
    for (int i = 0; i < 6; ++i) arc->AddSquare(Make("card")->transform(), -1);  // eight cards
    // Eight cards at full hand size need 17.82, so the fit factor is 12 / 17.82, about 0.673. It
    // multiplies the hand scale instead of replacing it, giving about 0.909. The spacing becomes
    // 12 / 8 = 1.5, so first and last are 7 * 1.5 = 10.5 apart.
    const float fit = 12.f / (1.5f * 1.1f * 1.35f * 8);
    EXPECT_NEAR(arc->slots()[0].targetScale.x, 1.35f * fit, 1e-5f);
    EXPECT_NEAR(arc->GetSquarePosition(7, tilt).x - arc->GetSquarePosition(0, tilt).x, 12.f * 7 / 8,
                1e-4f);
    arc->RemoveSquare(first);
    EXPECT_FLOAT_EQ(first->localScale().x, 1.0f);
}

// ---- movers and camera ----------------------------------------------------------------------

TEST_F(ViewsTest, StraightMoversFollowTheirLaws) {
    struct Row {
        LerpPositionHelper::LerpType type;
        float exponent;
        float seconds;
        float dt;
        std::vector<float> fractions;
    };
    using T = LerpPositionHelper::LerpType;
    // LINE_LERP moves evenly, 0.1 / 0.5 of the way per step. POW_LERP raises the elapsed share to
    // the exponent, so half the time gives 0.5 cubed = 0.125. PROGRESS_LERP covers a quarter of
    // what is left at each step here: 0.25, then 0.25 + 0.75 / 4 = 0.4375, then 0.4375 + 0.5625 /
    // 4 = 0.578125.
    for (const Row& row : {Row{T::LINE_LERP, 1, 0.5f, 0.1f, {0.2f, 0.4f, 0.6f, 0.8f, 1.f}},
                           Row{T::POW_LERP, 3, 1.0f, 0.5f, {0.125f, 1.f}},
                           Row{T::PROGRESS_LERP, 0, 1.0f, 0.2f, {0.25f, 0.4375f, 0.578125f}}}) {
        auto* go = Make("mover");
        go->AddComponent<Platform::BoxCollider>();  // any component to own the routine
        go->transform()->SetLocalEulerAngles({0, 0, 30});
        auto mover = LerpPositionHelper::Create();
        mover.Push(go->transform(), {10, 0, 0}, row.type, row.exponent, true);
        engine.Tick(row.dt);  // the first step, run at the start, reads this frame's time
        auto handle =
            go->GetComponent<Platform::BoxCollider>()->StartRoutine(mover.Play(row.seconds));
        for (size_t i = 0; i < row.fractions.size(); ++i) {
            // StartRoutine has already run the first step, so the first fraction is checked
            // without a tick. A tick here would put each later check one step off.
            if (i > 0) engine.Tick(row.dt);
            EXPECT_NEAR(go->transform()->position().x, 10 * row.fractions[i], 1e-3f)
                << int(row.type) << " step " << i;
        }
        // Arriving also ends the routine and turns the node from its 30 degree tilt back to
        // upright.
        if (row.type == T::LINE_LERP) {
            EXPECT_TRUE(handle.isDone());
            EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.f, 1e-3f);
        }
    }
}

TEST_F(ViewsTest, MoverSnapsANodeAlreadyThere) {
    auto* go = Make("mover");
    go->transform()->SetLocalEulerAngles({0, 0, 30});
    go->transform()->SetPosition({1, 1, 0});
    auto mover = LerpPositionHelper::Create();
    // The node is only 0.005 from its target, too near to be worth a move. Push puts it there and
    // straightens it at once and queues nothing, so the result holds although Play is not called.
    mover.Push(go->transform(), {1.005f, 1, 0}, LerpPositionHelper::LerpType::LINE_LERP, 1, false);
    EXPECT_EQ(mover.count(), 0u);
    EXPECT_NEAR(go->transform()->position().x, 1.005f, 1e-6f);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.f, 1e-3f);
}

TEST_F(ViewsTest, ParabolaBowsTowardTheCamera) {
    auto* go = Make("card");
    auto* owner = go->AddComponent<Platform::BoxCollider>();
    auto mover = ParabolaMoveHelper::Create();
    mover.PushNode(go->transform(), {6, 3, 1});
    // Sets the frame time to 0.1 before the routine starts, because its first step runs inside
    // StartRoutine and reads that time.
    engine.Tick(0.1f);
    owner->StartRoutine(mover.Play(0.6f));  // first step at t = 0.1
    engine.Tick(0.1f);
    engine.Tick(0.1f);  // t = 0.3
    // Halfway through, z is -2.7 although the move goes from 0 to 1, so the card swings out to
    // negative z on its way. x follows the cube of the elapsed share: 0.5 cubed is 0.125 of the 6
    // units.
    EXPECT_NEAR(go->transform()->position().z, -2.7f, 1e-4f);
    EXPECT_NEAR(go->transform()->position().x, 6 * 0.125f, 1e-4f);
    // Three more steps bring the time to the full 0.6 s, where the bow has gone and z is exactly
    // the target's 1.
    for (int i = 0; i < 3; ++i) engine.Tick(0.1f);
    EXPECT_NEAR(go->transform()->position().z, 1.f, 1e-5f);
}

TEST_F(ViewsTest, FieldOfViewWidensOnNarrowScreens) {
    auto* go = Make("camera");
    auto* cam = go->AddComponent<Platform::Camera>();
    auto* rig = go->AddComponent<SceneCameraSettings>();
    // The design canvas is set through a static call and outlives this rig, so the test resets it
    // to 0, 0 further down.
    SceneCameraSettings::SetDesignCanvas(1920, 1080);
    struct Row {
        float w, h, fov;
    };
    // The design aspect is 1920 / 1080 = 1.7778. A target of aspect 1.5 is narrower, so 60 degrees
    // grow to 60 * 1.7778 / 1.5 = 71.11. At aspect 2.2 the screen is wider than the design and the
    // angle stays at 60 instead of shrinking.
    for (const Row& row : {Row{1500, 1000, 71.1111f}, Row{2200, 1000, 60.f}}) {
        cam->SetRect({0, 0, 1, 1});
        cam->SetTargetTexture(Platform::RenderTexture::Create(int(row.w), int(row.h)));
        EXPECT_NEAR(rig->FieldOfViewFor(*cam), row.fov, 1e-3f);
    }
    SceneCameraSettings::SetDesignCanvas(0, 0);
    rig->Refresh();
    // The height is 100 * sin(10 degrees), about 17.36. The forward checks say the camera looks
    // mainly along positive z and slightly down.
    EXPECT_NEAR(go->transform()->position().y, 100 * std::sin(glm::radians(10.f)), 1e-3f);
    const glm::vec3 f = go->transform()->forward();
    EXPECT_GT(f.z, 0.9f);
    EXPECT_LT(f.y, 0.f);
}

// ---- zones ----------------------------------------------------------------------------------

// The zone layout of the template contract, slots spaced 1 apart.
WarZonePreview* MakeZone(Transform* parent = nullptr) {
    auto* root = GameObject::Create("zone");
    if (parent) root->transform()->SetParent(parent, false);
    auto* sides = GameObject::Create("sides");
    sides->transform()->SetParent(root->transform(), false);
    // Side 0 is up and side 1 is down, with four slots each. The tests number slots across both
    // sides as side * 4 + index, so down slot 2 is 6 and down slot 3 is 7.
    for (int side = 0; side < 2; ++side) {
        auto* s = GameObject::Create(side ? "down" : "up");
        s->transform()->SetParent(sides->transform(), false);
        for (int i = 0; i < 4; ++i) {
            auto* slot = GameObject::Create("slot");
            slot->transform()->SetParent(s->transform(), false);
            slot->transform()->SetLocalPosition({float(i), side ? -2.f : 2.f, 0});
            // Each slot's children are made in the order mark, dust, shadow. Dust and shadow start
            // inactive, so a test that finds one active knows the zone switched it on.
            GameObject::Create("mark")->transform()->SetParent(slot->transform(), false);
            for (const char* n : {"dust", "shadow"}) {
                auto* m = GameObject::Create(n);
                m->transform()->SetParent(slot->transform(), false);
                m->SetActive(false);
            }
        }
        // Added after the four slots, so the slots keep child positions 0 to 3 on the down side as
        // well.
        if (side) GameObject::Create("tips")->transform()->SetParent(s->transform(), false);
    }
    // The component comes last, once the whole hierarchy it works on exists.
    return root->AddComponent<WarZonePreview>();
}

// A landing's dust puff shrinks away and plays again at the next landing, instead of staying
// under the slot once shown.
TEST_F(ViewsTest, ZoneDustPlaysItsPuffAtEachLanding) {
    WarZonePreview* zone = MakeZone();
    auto* puff = zone->dust(6)->AddComponent<TweenAnimation>();
    // The puff shrinks to nothing in 0.5 s. With its automatic playing off, it moves only when
    // ShowDust plays it.
    puff->animationType = TweenAnimationType::Scale;
    puff->duration = 0.5f;
    puff->endValueV3 = {0, 0, 0};
    puff->autoGenerate = puff->autoPlay = puff->autoKill = false;
    for (int landing = 0; landing < 2; ++landing) {
        SCOPED_TRACE(landing);
        zone->ShowDust(PosIndex::DOWN, 2);
        engine.Tick(0.02f);
        // Just after a landing the puff must be near full size. In the second round this fails
        // unless ShowDust rewinds the tween, since the first round left the scale at almost 0.
        EXPECT_GT(zone->dust(6)->transform()->localScale().x, 0.9f);
        // 40 ticks of 0.02 s are 0.8 s, well past the 0.5 s the puff takes.
        for (int i = 0; i < 40; ++i) engine.Tick(0.02f);
        EXPECT_LT(zone->dust(6)->transform()->localScale().x, 0.01f);
    }
}

TEST_F(ViewsTest, ZoneSlotsRefuseArgumentsOutsideTheirSides) {
    WarZonePreview* zone = MakeZone();
    auto* card = Make("card");
    // A valid call first: down slot 2 is slot 6 overall. The card is placed on the slot's target
    // position and the dust is shown.
    zone->ApplyElement(PosIndex::DOWN, 2, card->transform(), true, false);
    EXPECT_EQ(zone->slotChild(6), card->transform());
    EXPECT_TRUE(zone->dust(6)->activeSelf());
    EXPECT_EQ(card->transform()->position(), zone->GetTargetPosition(PosIndex::DOWN, 2));
    Platform::LogCapture log;
    auto* fifth = Make("fifth");
    fifth->transform()->SetPosition({9, 9, 9});
    // Each argument has to be checked by itself, because the combined slot number can look valid.
    // Up 4 would come out as 4, the first down slot, and down -1 as 3, the last up slot. Side 2
    // would give 8, past the end.
    zone->ApplyElement(PosIndex::UP, 4, fifth->transform(), false, false);
    zone->ApplyElement(PosIndex::DOWN, -1, fifth->transform(), false, false);
    zone->ApplyElement(PosIndex(2), 0, fifth->transform(), false, false);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 3u);
    for (int s = 0; s < 8; ++s) EXPECT_NE(zone->slotChild(s), fifth->transform()) << s;
    // A refused card is neither stored nor moved, so it stays where the caller had put it.
    EXPECT_EQ(fifth->transform()->position(), glm::vec3(9, 9, 9));
    zone->RemoveElement(card->transform());
    EXPECT_EQ(zone->slotChild(6), nullptr);
}

TEST_F(ViewsTest, ShadowFollowsAShownCardStandingOnItsSlot) {
    WarZonePreview* zone = MakeZone();
    auto* cardGo = Make("card");
    Make("art", cardGo->transform())->AddComponent<Platform::SpriteRenderer>();
    auto* card = cardGo->AddComponent<CardPreview>();
    // Down slot 3 is slot 7, whose shadow is watched below. The zone looks at its shadows at
    // intervals and not each frame, which is why the test ticks several times before each check.
    card->AttachWarZone(zone, PosIndex::DOWN, 3, false, false);
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_FALSE(zone->shadow(7)->activeSelf());
    engine.Tick(0.02f);  // 0.06 s: the first check
    EXPECT_TRUE(zone->shadow(7)->activeSelf());
    // A shift of 0.02 is already enough to count as off the slot. Three ticks give 0.06 s, long
    // enough for the next check to notice.
    cardGo->transform()->SetPosition(cardGo->transform()->position() + glm::vec3(0.02f, 0, 0));
    for (int i = 0; i < 3; ++i) engine.Tick(0.02f);
    EXPECT_FALSE(zone->shadow(7)->activeSelf());
    // A listed card back on an empty slot lights it until it is deactivated.
    auto* back = Make("back");
    back->transform()->SetPosition(zone->GetTargetPosition(PosIndex::UP, 0));
    WarZonePreview::s_shadowAreaList().emplace_back(back->transform());
    for (int i = 0; i < 3; ++i) engine.Tick(0.02f);
    EXPECT_TRUE(zone->shadow(0)->activeSelf());
    back->SetActive(false);
    for (int i = 0; i < 3; ++i) engine.Tick(0.02f);
    EXPECT_FALSE(zone->shadow(0)->activeSelf());
    // The list is static and would otherwise carry this card back over into the tests that run
    // after this one.
    WarZonePreview::s_shadowAreaList().clear();
}

// ---- clips ----------------------------------------------------------------------------------

TEST_F(ViewsTest, AllocatingFromAnEmptyStackCopiesTheTemplateThatFreeKeeps) {
    CardAnimationCollection* c = Collection();
    // The template itself does not count as idle, so the first Allocate has to make a copy. That
    // copy goes to the idle stack when freed, and the next Allocate hands out the same object
    // again.
    EXPECT_EQ(c->idleCount(AnimationClipIndex::ADD_POWER), 0u);
    CardDoTweenEx* clip = c->Allocate(AnimationClipIndex::ADD_POWER, nullptr);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->gameObject()->activeSelf());
    EXPECT_EQ(clip->clipIndex, 4);
    c->Free(clip);
    EXPECT_EQ(c->idleCount(AnimationClipIndex::ADD_POWER), 1u);
    EXPECT_FALSE(clip->gameObject()->activeSelf());
    EXPECT_EQ(c->Allocate(AnimationClipIndex::ADD_POWER, nullptr), clip);
    // Exactly one entry shows that Free took the clip off the busy list. If it had stayed there,
    // the second Allocate would have listed it twice.
    ASSERT_EQ(c->busyClips().size(), 1u);
    EXPECT_EQ(c->busyClips()[0].get(), clip);
    Platform::LogCapture log;
    // One index above the range and one below it. Both must give null and log an error instead of
    // reaching into the list.
    EXPECT_EQ(c->Allocate(AnimationClipIndex(27), nullptr), nullptr);
    EXPECT_EQ(c->Allocate(AnimationClipIndex(-1), nullptr), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2u);
}

TEST_F(ViewsTest, CommonAnimationOfSeveralNodesEndsAfterTheLastClip) {
    // ApplyCommonAnimation is not handed the collection, yet it takes its clips from it, so one
    // has to exist before the call.
    CardAnimationCollection* c = Collection();
    std::vector<Ref<GameObject>> nodes;
    for (int i = 0; i < 3; ++i) nodes.emplace_back(Make("power"));
    auto* owner = Make("owner")->AddComponent<Platform::BoxCollider>();
    // Reveal and entry clips are not for plain nodes: nothing waits.
    auto none = owner->StartRoutine(
        CardAnimation::ApplyCommonAnimation(nodes.front(), AnimationClipIndex::REVAL));
    EXPECT_TRUE(none.isDone());
    auto run = owner->StartRoutine(
        CardAnimation::ApplyCommonAnimation(nodes, AnimationClipIndex::ADD_POWER));
    int completeFrame = -1, endFrame = -1;
    // Notes the frame in which the last node reaches 1.5 and the one in which the routine ends.
    // The limit of 30 ticks, 1.5 s, keeps a routine that does not end from hanging the test.
    for (int f = 1; f <= 30 && endFrame < 0; ++f) {
        engine.Tick(0.05f);
        if (completeFrame < 0 && std::abs(nodes[2]->transform()->localScale().x - 1.5f) < 1e-5f)
            completeFrame = f;
        if (run.isDone()) endFrame = f;
    }
    ASSERT_GT(completeFrame, 0);
    // The routine waits another 0.2 s after the last node is done, which is four ticks of 0.05 s.
    // Code that waits for it has to allow for that tail.
    EXPECT_NEAR((endFrame - completeFrame) * 0.05f, 0.2f, 1e-4f);
    // Each of the three nodes had its own clip and all came back to the pool. The nodes keep the
    // final scale of 1.5 after their clips are gone.
    EXPECT_EQ(c->idleCount(AnimationClipIndex::ADD_POWER), 3u);
    for (auto& n : nodes) EXPECT_NEAR(n->transform()->localScale().x, 1.5f, 1e-5f);
}

TEST_F(ViewsTest, RevealSwapsInTheFrameThatPasses90AndEndsUnparented) {
    // The layers have to be set up before the objects below are put on them.
    Platform::NamedLayers::Ensure();
    CardAnimationCollection* c = Collection();
    auto* cardGo = Make("card");
    cardGo->SetLayer(Platform::NamedLayers::kBattleHandArea);
    auto* art = Make("art", cardGo->transform());
    art->SetLayer(Platform::NamedLayers::kBattleHandArea);
    art->AddComponent<Platform::SpriteRenderer>();
    auto* card = cardGo->AddComponent<CardPreview>();
    auto* anim = cardGo->AddComponent<CardAnimation>();
    // The card starts hidden, so the first frame in which IsShow is true is the frame of the swap.
    card->SetShow(false);
    auto* back = Make("back");
    back->AddComponent<CardBackPreview>();
    back->AddComponent<EntityUserData>();
    CardDoTweenEx* clip = c->Allocate(AnimationClipIndex::REVAL, nullptr);
    // Hangs the card under the clip, so the clip's rotation turns it.
    anim->ReadForRevalAnimation(back, clip);
    EXPECT_EQ(cardGo->transform()->parent(), clip->transform());
    auto run = card->StartRoutine(anim->ApplyRevalAnimation());
    int swapFrame = -1;
    float yawAtSwap = 0, yawBefore = 0;
    for (int f = 1; f <= 20 && !run.isDone(); ++f) {
        // The yaw is taken before the tick so that the test knows the angle on both sides of the
        // swap. At 180 degrees in 0.5 s a tick of 0.1 s turns 36 degrees, so the swap belongs in
        // the step from 72 to 108.
        const float before = clip->transform()->localEulerAngles().y;
        engine.Tick(0.1f);
        if (swapFrame < 0 && card->IsShow()) {
            swapFrame = f;
            yawAtSwap = clip->transform()->localEulerAngles().y;
            yawBefore = before;
            // Hiding the back must happen in the same frame as showing the card, or both or
            // neither would be seen for a frame. The card is also on the top layer during the
            // turn.
            EXPECT_FALSE(back->activeSelf());
            EXPECT_EQ(cardGo->layer(), Platform::NamedLayers::kTopCard);
        }
    }
    ASSERT_GT(swapFrame, 0);
    EXPECT_GE(yawAtSwap, 90.f);
    EXPECT_LT(yawBefore, 90.f);
    EXPECT_TRUE(run.isDone());
    // The clip goes back to the pool and will be reused, so the card must be detached from it
    // first and the animation must drop its references. The layer from before the reveal is
    // restored as well.
    EXPECT_EQ(cardGo->transform()->parent(), nullptr);
    EXPECT_EQ(cardGo->layer(), Platform::NamedLayers::kBattleHandArea);
    EXPECT_EQ(anim->backCard(), nullptr);
    EXPECT_EQ(anim->currentAttachAnimation(), nullptr);
    EXPECT_EQ(c->idleCount(AnimationClipIndex::REVAL), 1u);
}

TEST_F(ViewsTest, FlyTiltIsClampedAndThrowReachesItsTargetAtHalfTime) {
    auto* go = Make("card");
    CardFlyEffect fly(go->transform());
    fly.SetEnabled(true, false);
    // A jump this large leaves the follow point far behind in both axes, so the tilt would go well
    // past its limit without the clamp at 60 degrees.
    go->transform()->SetPosition({50, -50, 0});
    for (int i = 0; i < 3; ++i) fly.Step(0.02f);
    // Dragged right and down: the follow point trails up-left, both tilts at their limit.
    auto* expected = Make("expected");
    expected->transform()->SetLocalEulerAngles({-60, -60, 0});
    // A quaternion and its negative stand for the same rotation, so the absolute value of the dot
    // product is compared with 1 instead of comparing the components.
    EXPECT_NEAR(std::fabs(glm::dot(go->transform()->localRotation(),
                                   expected->transform()->localRotation())),
                1.f, 1e-5f);
    // Switching the effect off also turns the card upright again, without another Step.
    fly.SetEnabled(false, true);
    EXPECT_NEAR(glm::length(glm::vec3(go->transform()->eulerAngles())), 0.f, 1e-3f);

    auto* node = Make("clip");
    node->transform()->SetPosition({1, 2, 3});
    auto* owner = node->AddComponent<Platform::BoxCollider>();
    int swaps = 0;
    engine.Tick(0.1f);  // the routine's first step reads this frame's 0.1 s
    auto run = owner->StartRoutine(CardPhysicalAnimation::ApplyReval(
        {0, -55, -170}, 1.f, Ref<Transform>(node->transform()), 0.f, [&] { ++swaps; }));
    // The first step has already used 0.1 s, so four ticks reach 0.5, half of the 1 s duration.
    // The node is then exactly at the far point and the callback has run once.
    for (int i = 0; i < 4; ++i) engine.Tick(0.1f);  // t = 0.5
    EXPECT_NEAR(glm::distance(node->transform()->position(), glm::vec3(0, -55, -170)), 0.f, 1e-3f);
    EXPECT_EQ(swaps, 1);
    // The second half brings the node back to where it started, not to the throw's target, and the
    // routine ends there.
    for (int i = 0; i < 5; ++i) engine.Tick(0.1f);  // t = 1
    EXPECT_TRUE(run.isDone());
    EXPECT_NEAR(glm::distance(node->transform()->position(), glm::vec3(1, 2, 3)), 0.f, 1e-3f);
}

}  // namespace
}  // namespace Battle::Presentation
