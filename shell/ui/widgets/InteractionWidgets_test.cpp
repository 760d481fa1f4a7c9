// Button and input aids, tabs, switches and the screen adaptor.
#include "shell/ui/widgets/InteractionWidgets.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/events/PointerEventData.h"
#include "shell/framework/SoundPlayer.h"

namespace Framework::UI {
namespace {

// Records the names passed to PlayMulti in order, the one call ButtonAssist makes; the other
// overrides only satisfy the interface.
struct Sounds : Core::ISoundPlayer {
    std::vector<std::string> played;
    void Initialize() override {}
    void PlaySingle(const std::string&) override {}
    void PlaySingle(const std::string&, bool) override {}
    void PlayMulti(const std::string& name) override { played.push_back(name); }
};

struct Widgets : ::testing::Test {
    Platform::Engine engine;
    std::shared_ptr<Sounds> sounds = std::make_shared<Sounds>();
    Widgets() { Core::SoundPlayer::SetInstance(sounds); }
    // The player is held globally, so it is taken out before the members are destroyed and no test
    // inherits another's recording.
    ~Widgets() override { Core::SoundPlayer::SetInstance(nullptr); }
};

TEST_F(Widgets, ButtonAssistSoundsAndFiresUnlessInvalid) {
    auto* go = Platform::GameObject::CreateUI("Buy");
    auto* button = go->AddComponent<Platform::Button>();
    // The button has to be on the object first, because the assist looks for it as soon as it is
    // added.
    auto* assist = go->AddComponent<ButtonAssist>();
    int fired = 0;
    assist->onClick.Add([&] { ++fired; });

    button->onClick.Invoke();
    EXPECT_EQ(fired, 1);
    assist->IsInValid = true;
    button->onClick.Invoke();
    EXPECT_EQ(fired, 1);
    // One list checks both clicks: the valid one played the first name, the blocked one the
    // second, and neither played both.
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"click", "click_invalid"}));

    Core::SoundPlayer::SetInstance(nullptr);  // without a player only the sound is skipped
    assist->IsInValid = false;
    button->onClick.Invoke();
    EXPECT_EQ(fired, 2);
}

TEST_F(Widgets, InputFieldAssistRelaysChangesAndReadsTheText) {
    auto* go = Platform::GameObject::CreateUI("Name");
    go->AddComponent<Platform::InputField>();
    auto* assist = go->AddComponent<InputFieldAssist>();
    std::vector<std::string> seen;
    assist->OnChangedFunc.Add([&](const std::string& t) { seen.push_back(t); });
    // Setting the text from code must come out of OnChangedFunc exactly once.
    assist->SetContent("abc");
    EXPECT_EQ(assist->Content(), "abc");
    EXPECT_EQ(seen, std::vector<std::string>{"abc"});
    // An object without an input field reads as empty text instead of failing.
    EXPECT_EQ(Platform::GameObject::CreateUI("Bare")->AddComponent<InputFieldAssist>()->Content(),
              "");
}

TEST_F(Widgets, TabButtonsShowTheirContentsAndTheViewTracksTheCurrentTab) {
    auto* strip = Platform::GameObject::CreateUI("Tabs");
    auto* view = strip->AddComponent<TabView>();
    std::vector<int> changes;
    view->OnTabChangedFunc.Add([&](int i) { changes.push_back(i); });
    std::vector<Platform::GameObject*> pages;
    for (int i = 0; i < 3; ++i) {
        auto* go = Platform::GameObject::CreateUI("tab");
        go->transform()->SetParent(strip->transform(), false);
        auto* page = Platform::GameObject::CreateUI("page");
        pages.push_back(page);
        auto* tab = go->AddComponent<TabButton>();
        // Index and list position are kept equal here, so the numbers in changes can be compared
        // with the arguments of SetCurTabIndex.
        tab->TabIndex = i;
        tab->TabContents.push_back(Platform::Ref<Platform::GameObject>(page));
        // The group is set after the tab has woken; that is enough, since Apply asks for the group
        // at each switch.
        tab->SetGroup(view);
        view->TabButtons.push_back(Platform::Ref<TabButton>(tab));
    }
    view->SetCurTabIndex(1);
    EXPECT_EQ(view->CurTabIndex(), 1);
    EXPECT_EQ(view->CurTabBtn.get(), view->TabButtons[1].get());
    EXPECT_FALSE(pages[0]->activeSelf());
    EXPECT_TRUE(pages[1]->activeSelf());
    view->SetCurTabIndex(2);
    // Two switches give exactly two reports. Tab 1 going off on the way to 2 adds none.
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
    EXPECT_FALSE(pages[1]->activeSelf());

    view->SetCurTabIndex(7);  // beyond the buttons: every one off
    EXPECT_EQ(view->CurTabIndex(), -1);
    for (auto& t : view->TabButtons) EXPECT_FALSE(t->isOn());
}

TEST_F(Widgets, SceneObjectSwitches) {
    auto* go = Platform::GameObject::CreateUI("Badge");
    auto* active = go->AddComponent<SceneObjectActive>();
    // The inverted setter and the plain one must act on the same flag, so one hides the object and
    // the other shows it again.
    active->SetIsDeActive(true);
    EXPECT_FALSE(go->activeSelf());
    active->SetIsActive(true);
    EXPECT_TRUE(active->IsActive());

    auto* keep = Platform::GameObject::CreateUI("Hero")->AddComponent<SceneObjectActiveOrDel>();
    // An equal name and an empty one both have to leave the object visible; only the differing
    // name below hides it.
    keep->SetSceneObjectName("Hero");
    keep->SetSceneObjectName("");
    EXPECT_TRUE(keep->gameObject()->activeSelf());
    keep->SetSceneObjectName("Other");
    EXPECT_FALSE(keep->gameObject()->activeSelf());

    auto* del = Platform::GameObject::CreateUI("Gone")->AddComponent<SceneObjectActiveOrDel>();
    // The reference is taken while the object still exists, as del may not be used after the
    // destruction. It turns false once its object is gone.
    Platform::Ref<Platform::GameObject> ref(del->gameObject());
    del->mSceneObjectHandle = SceneObjectActiveOrDel::SceneObjectHandle::Delete;
    del->SetSceneObjectName("Other");
    // Destruction is not expected to be complete before a tick has run.
    engine.Tick(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(Widgets, ScreenAdaptorLetterboxesOutsideTheRatioBand) {
    struct Case {
        float width, height;
        Platform::Rect viewport;
    };
    // The two limits are exact cases: 610 / 1000 rounds to the same float as 0.61f and 560 / 1000
    // to the same as 0.56f, so neither comparison in ViewportFor is true.
    const Case cases[] = {
        {1000, 610, {0, 0, 1, 1}},                  // exactly 0.61
        {1000, 560, {0, 0, 1, 1}},                  // exactly 0.56
        {1000, 580, {0, 0, 1, 1}},                  // inside
        {1000, 800, {0, 0.11875f, 1, 0.7625f}},     // taller: full width, 610/800 high
        {1000, 500, {0.053571f, 0, 0.892857f, 1}},  // wider: full height, 500/0.56/1000 wide
    };
    for (const auto& c : cases) {
        const Platform::Rect r = UIScreenAdaptor::ViewportFor(c.width, c.height);
        // The expected fractions are rounded to six decimals, hence the tolerance.
        EXPECT_NEAR(r.x, c.viewport.x, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(r.y, c.viewport.y, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(r.width, c.viewport.width, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(r.height, c.viewport.height, 1e-5f) << c.width << "x" << c.height;
    }
    // The resolution must be in place before the tick, because the adaptor reads it in Start.
    Platform::Screen::SetResolution(1000, 800);
    auto* cam = Platform::GameObject::Create("Cam")->AddComponent<Platform::Camera>();
    cam->gameObject()->AddComponent<UIScreenAdaptor>();
    engine.Tick(0.1);
    // The same 1000 by 800 as in the table, this time carried through to the camera.
    EXPECT_NEAR(cam->rect().height, 0.7625f, 1e-5f);
    // The resolution is set through a static function, so the test does not leave its own size
    // behind.
    Platform::Screen::SetResolution(1080, 1920);
}

TEST_F(Widgets, ArrayPoolKeepsTheUsedAndTakesBackTheRest) {
    auto* prefab = Platform::GameObject::CreateUI("Slot");
    auto* holder = Platform::GameObject::CreateUI("Pool");
    auto* pool = holder->AddComponent<UIArrayPool>();
    auto* bag = Platform::GameObject::CreateUI("Bag");
    // This early failure must not stick: the same pool has to work once the prefab is assigned.
    EXPECT_EQ(pool->GetObject(), nullptr);  // no prefab yet
    pool->PrefabObj = Platform::Ref<Platform::GameObject>(prefab);
    // Three copies are taken, two stay under the bag and the third goes back to the pool.
    auto kept = pool->Preload(3, 2, bag->transform());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(bag->transform()->childCount(), 2);
    // The one given back is handed out again before a new copy is made.
    Platform::GameObject* again = pool->GetObject();
    ASSERT_NE(again, nullptr);
    // Whatever comes next must not be an item still in use in the bag.
    EXPECT_NE(again, kept[0]);
    EXPECT_NE(again, kept[1]);
}

}  // namespace
}  // namespace Framework::UI

namespace Framework::UI {
namespace {

TEST_F(Widgets, DelayClickTellsLongPressesFromShortOnes) {
    auto* button = Platform::GameObject::CreateUI("Hold")->AddComponent<DelayClickEvent>();
    // The limit equals 500 ms, exactly five of the ticks below.
    button->mLongClickLimitTime = 0.5f;
    std::vector<bool> seen;
    button->OnLongClick.Add([&](bool isLong) { seen.push_back(isLong); });
    Platform::PointerEventData e;
    struct Case {
        int frames;  // of 0.1 s held
        bool exit;   // the pointer left before the release
    };
    // Held for 200 ms, 500 ms, 70 s and 600 ms. The second sits right on the limit, where sums of
    // 0.1 may fall a hair short and the rounding to milliseconds decides. The last would be long
    // by its time alone, so only the exit can explain its silence.
    for (const Case c : {Case{2, false}, Case{5, false}, Case{700, false}, Case{6, true}}) {
        button->OnPointerDown(e);
        for (int i = 0; i < c.frames; ++i) engine.Tick(0.1);
        // The exit comes before the release, the order in which it cancels the timing; the release
        // that follows finds no press.
        if (c.exit) button->OnPointerExit(e);
        button->OnPointerUp(e);
    }
    // A press of 70 s is long too; one that left the button reports nothing.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace Framework::UI
