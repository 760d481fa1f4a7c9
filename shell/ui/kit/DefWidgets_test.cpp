// The kit's widgets: the global click of buttons and toggles, the sprite index rules, sprites
// loaded by address, and the automatic line feed of texts.
#include "shell/ui/kit/DefWidgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "platform/ui/events/PointerScene_testutil.h"

namespace Framework::UI {
namespace {

using namespace Platform;

// The texture's dimensions become the sprite's rect, so differing sizes let a test tell from the
// widget's size which sprite was applied.
std::shared_ptr<Sprite> MakeSprite(int w, int h) {
    return Sprite::Create(Texture2D::Create(w, h));
}

// An overlay canvas with a graphic raycaster over the pointer test scene.
class KitWidgetTest : public ::testing::Test {
  protected:
    KitWidgetTest() {
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        scene.Frame();
    }
    // Tests tap inside the area given here: a widget placed at {100, 100} with size {200, 100} is
    // tapped at {150, 150}.
    GameObject* Widget(const std::string& name, glm::vec2 at, glm::vec2 size) {
        GameObject* go = GameObject::CreateUI(name);
        go->transform()->SetParent(canvas->transform(), false);
        PointerTestScene::Place(go->rectTransform(), at, size);
        return go;
    }
    // Constructed before the fixture's constructor body runs, so the canvas is created with the
    // scene already in place.
    PointerTestScene scene;
    GameObject* canvas = nullptr;
};

// Follows a click along both routes, the button's own handlers and the shared listener list, then
// shows that the first works without the second and that toggles use the second as well.
TEST_F(KitWidgetTest, AButtonClickRaisesTheGlobalClickWithTheObjectName) {
    GameObject* go = Widget("BtnStart", {100, 100}, {200, 100});
    go->AddComponent<DefImage>();
    auto* button = go->AddComponent<DefButton>();
    int own = 0;
    button->onClick.Add([&] { ++own; });
    std::vector<std::string> global;
    // The list is static and outlives this test while the lambda refers to a local vector, so the
    // token is kept to remove the listener before the test ends.
    const auto token =
        DefButton::globalButtonClickEvent().Add([&](const std::string& n) { global.push_back(n); });
    scene.Frame();
    scene.Tap({150, 150});
    EXPECT_EQ(own, 1);
    EXPECT_THAT(global, ::testing::ElementsAre("BtnStart"));

    // Without a global listener the button's own handlers still run.
    DefButton::globalButtonClickEvent().Remove(token);
    scene.Tap({150, 150});
    EXPECT_EQ(own, 2);

    // Toggles report their clicks the same way.
    GameObject* tg = Widget("TglMusic", {400, 100}, {100, 100});
    tg->AddComponent<DefImage>();
    auto* toggle = tg->AddComponent<DefToggle>();
    const auto token2 =
        DefButton::globalButtonClickEvent().Add([&](const std::string& n) { global.push_back(n); });
    scene.Frame();
    scene.Tap({450, 150});
    EXPECT_FALSE(toggle->isOn());
    // BtnStart appears once although the button was tapped twice, because no global listener was
    // registered during the second tap.
    EXPECT_THAT(global, ::testing::ElementsAre("BtnStart", "TglMusic"));
    DefButton::globalButtonClickEvent().Remove(token2);
}

// Both buttons cover the same area and the later sibling takes the first tap. Once its group stops
// blocking raycasts, the same tap reaches the one beneath, so the counts go from 1 and 0 to 1 and
// 1.
TEST_F(KitWidgetTest, ACanvasGroupThatBlocksNoRaycastsLetsTheClickThrough) {
    GameObject* below = Widget("below", {0, 0}, {400, 400});
    below->AddComponent<Image>();
    int belowClicks = 0, aboveClicks = 0;
    below->AddComponent<Button>()->onClick.Add([&] { ++belowClicks; });
    GameObject* above = Widget("above", {0, 0}, {400, 400});
    above->AddComponent<Image>();
    above->AddComponent<Button>()->onClick.Add([&] { ++aboveClicks; });
    scene.Frame();
    scene.Tap({200, 200});
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    above->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    scene.Frame();
    scene.Tap({200, 200});
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 1);
}

// Walks one button through valid, refused and default indices, then checks switching off and the
// override variant in DefImage.
TEST_F(KitWidgetTest, SpriteIndexRules) {
    const auto original = MakeSprite(10, 10);
    const std::vector<std::shared_ptr<Sprite>> three = {MakeSprite(20, 20), MakeSprite(30, 30),
                                                        MakeSprite(40, 40)};
    GameObject* go = Widget("b", {0, 0}, {5, 5});
    auto* image = go->AddComponent<Image>();
    // Must come before the DefButton is added, since its Awake records the sprite that -1
    // restores.
    image->SetSprite(original);
    auto* button = go->AddComponent<DefButton>();
    button->sprites = three;
    button->switchSprite = true;
    button->nativeSizeAuto = true;

    struct Step {
        int value;
        std::shared_ptr<Sprite> shown;
        int stored;
    };
    // The steps build on each other: 1 shows the 30x30 sprite, 3 and -2 are refused and leave it
    // there, -1 returns to the 10x10 original, and 2 shows the 40x40 one.
    const Step steps[] = {
        {1, three[1], 1},  {3, three[1], 1},    // out of range: nothing changes
        {-2, three[1], 1}, {-1, original, -1},  // back to the sprite of creation
        {2, three[2], 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.value);
        // Put back to 5x5, which matches no sprite, so the size check below proves that this very
        // step resized the image.
        go->rectTransform()->SetSizeDelta({5, 5});
        button->SetSpriteIndex(s.value);
        EXPECT_EQ(image->sprite(), s.shown);
        EXPECT_EQ(button->SpriteIndex(), s.stored);
        // The native size follows in every case, even when nothing else changed.
        EXPECT_EQ(go->rectTransform()->sizeDelta(),
                  glm::vec2(s.shown->rect().width, s.shown->rect().height));
    }
    EXPECT_EQ(button->SwitchSpritesCount(), 3);
    button->switchSprite = false;
    EXPECT_EQ(button->SwitchSpritesCount(), 0);
    // Index 0 would be valid with switching on; here it is refused, and the sprite from the last
    // step stays.
    button->SetSpriteIndex(0);
    EXPECT_EQ(image->sprite(), three[2]) << "switching off refuses every index but -1";

    // DefImage acts on its override sprite.
    GameObject* ig = Widget("i", {0, 0}, {5, 5});
    auto* defImage = ig->AddComponent<DefImage>();
    defImage->sprites = three;
    defImage->switchSprite = true;
    defImage->SetSpriteIndex(0);
    EXPECT_EQ(defImage->overrideSprite(), three[0]);
    defImage->SetSpriteIndex(-1);
    // This image had no sprite when it was added, so its recorded default is null and -1 clears
    // the override.
    EXPECT_EQ(defImage->overrideSprite(), nullptr);
}

// Loads that complete when the test says so, counting releases.
struct FakeSpriteLoader : ISpriteLoader {
    SpriteLoadPtr LoadSpriteAsync(std::string_view address) override {
        auto load = std::make_shared<SpriteLoad>(std::string(address));
        // The test completes loads through this list, which is in request order. Holding them here
        // also keeps them alive, so the widget's weak pointer can still be locked on completion.
        loads.push_back(load);
        return load;
    }
    void Release(const SpriteLoadPtr& load) override {
        released.push_back(load->address());
        load->MarkReleased();
    }
    std::vector<SpriteLoadPtr> loads;
    std::vector<std::string> released;
};

// Covers the life of a load: superseded, shown, released on disable, and failed.
TEST_F(KitWidgetTest, SpritesLoadedByAddressAreShownAndReleased) {
    auto loader = std::make_shared<FakeSpriteLoader>();
    SpriteLoader::Set(loader);
    GameObject* go = Widget("icon", {0, 0}, {5, 5});
    auto* image = go->AddComponent<DefImage>();
    const auto a = MakeSprite(64, 32), b = MakeSprite(16, 16);

    image->SetSprite("Icons/a", true);
    image->SetSprite("Icons/b", false);  // supersedes the first
    // The newer load finishes first and is shown, which empties pending_. The older one then finds
    // no match and is released without replacing the sprite.
    loader->loads[1]->Succeed(b);
    loader->loads[0]->Succeed(a);
    EXPECT_EQ(image->overrideSprite(), b);
    EXPECT_THAT(loader->released, ::testing::ElementsAre("Icons/a"));

    // Disabling the object releases the load held in handle_, here the one for Icons/b.
    go->SetActive(false);
    EXPECT_THAT(loader->released, ::testing::ElementsAre("Icons/a", "Icons/b"));
    go->SetActive(true);
    EXPECT_EQ(loader->loads.size(), 2u) << "enabling again does not reload";

    image->SetSprite("Icons/missing", true);
    // The callback returns before touching the override sprite when the load did not succeed.
    loader->loads[2]->Fail();
    EXPECT_EQ(image->overrideSprite(), b) << "a failed load leaves the image as it was";
    // The loader is shared beyond this test, so the fake is taken out again.
    SpriteLoader::Set(nullptr);
}

// Goes long, long again, then short, to show that layout changes on a crossing and not on each new
// text.
TEST_F(KitWidgetTest, TheAutomaticLineFeedSwitchesOnlyWhenATextCrossesTheLimit) {
    GameObject* box = Widget("box", {0, 0}, {100, 100});
    // Sits on the parent and is never assigned to the text, so SetText has to find it by searching
    // upwards.
    auto* fitter = box->AddComponent<ContentSizeFitter>();
    GameObject* go = GameObject::CreateUI("label");
    go->transform()->SetParent(box->transform(), false);
    auto* text = go->AddComponent<DefText>();
    text->SetFontSize(30);
    text->enableTextAtuoLineFeed = true;
    text->atuoLineFeed.TextMaxWidth = 200;
    text->atuoLineFeed.TextMinHeight = 40;

    text->SetText("a long enough line of text to pass the limit");
    EXPECT_TRUE(text->IsLongText);
    EXPECT_EQ(fitter->verticalFit(), ContentSizeFitter::FitMode::PreferredSize);
    // With no SetRectSize target, the text's own rectangle takes TextMaxWidth, 200.
    EXPECT_EQ(go->rectTransform()->rect().width, 200.0f);
    // An arbitrary size that a repeated layout would overwrite; it survives because IsLongText is
    // already true and SetText returns early.
    go->rectTransform()->SetSizeDelta({123, 45});
    text->SetText("another long line of text that passes the limit");
    EXPECT_EQ(go->rectTransform()->sizeDelta(), glm::vec2(123, 45))
        << "the same side: nothing is resized";
    text->SetText("short");
    EXPECT_TRUE(text->IsShortText);
    EXPECT_FALSE(text->IsLongText);
    EXPECT_EQ(fitter->horizontalFit(), ContentSizeFitter::FitMode::PreferredSize);
}

}  // namespace
}  // namespace Framework::UI
