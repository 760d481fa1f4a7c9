// The window managers: ordered show and leave queues of the fixed manager, the popup layer's
// order, the single-mode replacement, refusals, failing templates that do not block the requests
// behind them, and the by-name operations of the interface root.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/helpers/StaticSubCanvasParent.h"

#include "platform/core/LayerMask.h"
#include "platform/log/Log.h"
#include "shell/ui/UiSupport_testutil.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/SingleModeUIManager.h"
#include "shell/ui/windows/UIRoot.h"

namespace WindowsTest {

using namespace Platform;
using ::testing::ElementsAre;
using UI::FixedUIManager;
using UI::PopupUIManager;
using UI::SingleModeUIManager;
using UI::UIRoot;

// One log shared by all test windows. A "+" marks the start of a routine and a "-" its end, so the
// sequence shows which routines overlapped and which waited for each other.
std::vector<std::string> g_events;

// A window that takes `frames` frames to show and to leave, recording both ends of each.
template <int N>
class Win : public UI::SimpleModeUI {
  public:
    // Static members of a class template exist once per N, so each alias below has its own frame
    // count and label.
    static inline int frames = 2;
    static inline const char* label = "?";
    std::vector<int> params;

    Routine OnShow(std::any p) override {
        // Records -1 for a show without a parameter. The cast throws std::bad_any_cast for
        // anything but an int, so tests must pass plain ints.
        params.push_back(p.has_value() ? std::any_cast<int>(p) : -1);
        g_events.push_back(std::string(label) + " show+");
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        g_events.push_back(std::string(label) + " show-");
    }
    Routine OnLeave() override {
        g_events.push_back(std::string(label) + " leave+");
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        g_events.push_back(std::string(label) + " leave-");
    }
};

using FixA = Win<1>;
using FixB = Win<2>;
using FixC = Win<3>;
using PopA = Win<4>;
using PopB = Win<5>;
using SingleA = Win<6>;
using SingleB = Win<7>;
using Missing = Win<8>;
using NoPath = Win<9>;
using Bare = Win<10>;  // its template's root has no window component
// Shares FixA's label and frame count through inheritance, so its events would also read "A".
class DerivedFix : public FixA {};

// Registers a window class with its component mark and template address. "Tests." and Name are
// joined as adjacent string literals, so Name has to be a literal and not a variable.
#define TEST_WINDOW(Id, Type, Name, Path)               \
    CLIENT_CLASS_NAMED(Id, Type, "Tests." Name, void) { \
        c.Mark(UI::ComponentClass::Of<Type>());         \
        c.Mark(UI::UIResConfigAttribute{Path});         \
    }
TEST_WINDOW(FixA, FixA, "FixA", "UI/Test/FixA.prefab")
TEST_WINDOW(FixB, FixB, "FixB", "UI/Test/FixB.prefab")
TEST_WINDOW(FixC, FixC, "FixC", "UI/Test/FixC.prefab")
TEST_WINDOW(PopA, PopA, "PopA", "UI/Test/PopA.prefab")
TEST_WINDOW(PopB, PopB, "PopB", "UI/Test/PopB.prefab")
TEST_WINDOW(SingleA, SingleA, "SingleA", "UI/Test/SingleA.prefab")
TEST_WINDOW(SingleB, SingleB, "SingleB", "UI/Test/SingleB.prefab")
TEST_WINDOW(Missing, Missing, "Missing", "UI/Test/Missing.prefab")
TEST_WINDOW(Bare, Bare, "Bare", "UI/Test/Bare.prefab")
CLIENT_CLASS_NAMED(NoPath, NoPath, "Tests.NoPath", void) {
    c.Mark(UI::ComponentClass::Of<NoPath>());
}
// Names FixA as the base class and carries no address of its own, which makes the inherited search
// in TemplatePath do the work.
CLIENT_CLASS_NAMED(DerivedFix, DerivedFix, "Tests.DerivedFix", FixA) {
    c.Mark(UI::ComponentClass::Of<DerivedFix>());
}

class WindowManagersTest : public UI::Testing::ContentFixture {
  protected:
    WindowManagersTest() {
        const char* names[] = {"FixA", "FixB", "FixC", "PopA", "PopB", "SingleA", "SingleB"};
        FixA::label = "A", FixB::label = "B", FixC::label = "C", PopA::label = "PA",
        PopB::label = "PB", SingleA::label = "SA", SingleB::label = "SB";
        // For "FixA" this adds "UI/Test/FixA.prefab" with a root component of type "Tests.FixA".
        // Both strings must match what TEST_WINDOW registers, or the window would not be found on
        // its template.
        for (const char* n : names)
            content->Add(
                std::string("UI/Test/") + n + ".prefab",
                std::string(R"({"rect": true, "components": [{"type": "Tests.)") + n + R"("}]})");
        // Two different failures: the first template cannot be loaded at all, the second loads but
        // has no window on its root.
        content->AddFailing("UI/Test/Missing.prefab");
        content->Add("UI/Test/Bare.prefab", R"({"rect": true})");
        g_events.clear();
        UIRoot::Create();
        // Read after Create, which adds the manager components; their Awake and OnEnable are what
        // set the popup and single instances.
        fixed = FixedUIManager::Instance();
        popup = PopupUIManager::Instance();
        single = SingleModeUIManager::Instance();
    }
    FixedUIManager* fixed = nullptr;
    PopupUIManager* popup = nullptr;
    SingleModeUIManager* single = nullptr;
};

TEST_F(WindowManagersTest, TwoFixedWindowsOfOneFrameShowInOrderWhileAThirdLeaves) {
    fixed->AddCurrentShow<FixC>();
    Frames(6);
    ASSERT_NE(fixed->GetInstance<FixC>(), nullptr);
    // Drops the events of C's own show, so that the list checked below holds only the three
    // requests made together.
    g_events.clear();

    fixed->AddCurrentShow<FixA>(1);
    fixed->AddCurrentShow<FixB>(2);
    fixed->ClearCurrentShow<FixC>();
    Frames(10);
    // C's leave starts first although it was requested last, and A's show begins before that leave
    // ends, so leaving does not hold up showing. Shows do wait for each other: "B show+" comes
    // only after "A show-".
    EXPECT_THAT(g_events,
                ElementsAre("C leave+", "A show+", "C leave-", "A show-", "B show+", "B show-"));
    auto* a = fixed->GetInstance<FixA>();
    ASSERT_NE(a, nullptr);
    EXPECT_THAT(a->params, ElementsAre(1));
    EXPECT_THAT(fixed->GetInstance<FixB>()->params, ElementsAre(2));
    // Under the fixed layer (the interface root's canvas draws them and takes their pointer
    // input), the later window last.
    Transform* layer = UIRoot::Layer(UIRoot::kFixedLayer);
    EXPECT_EQ(a->transform()->parent(), layer);
    EXPECT_EQ(fixed->GetInstance<FixB>()->transform()->parent(), layer);
    EXPECT_LT(a->transform()->GetSiblingIndex(),
              fixed->GetInstance<FixB>()->transform()->GetSiblingIndex());
    EXPECT_EQ(a->gameObject()->name(), "UI/Test/FixA.prefab");
    EXPECT_EQ(fixed->GetInstance<FixC>(), nullptr);
    // One idle object in C's pool proves that the closed window was given back and not destroyed.
    EXPECT_EQ(UI::PoolResProcessor::GetPoolGameObject("UI/Test/FixC.prefab")->idleCount(), 1u);
}

TEST_F(WindowManagersTest, AFixedWindowShownTwiceIsRefusedUntilItsLeaveIsTaken) {
    LogCapture log;
    fixed->AddCurrentShow<FixA>(1);
    fixed->AddCurrentShow<FixA>(2);
    EXPECT_TRUE(log.Has(LogLevel::Exception, "The UI Has Exit!Tests.FixA"));
    Frames(5);
    // Only the first request got through: the refused one must not deliver its 2 to the open
    // window.
    EXPECT_THAT(fixed->GetInstance<FixA>()->params, ElementsAre(1));
    fixed->ClearCurrentShow<FixA>();
    fixed->AddCurrentShow<FixA>(3);  // the leave is still queued
    // Counts both refusals, the 2 above and this 3. A window whose leave has not been taken yet
    // still counts as open.
    EXPECT_EQ(log.Count(LogLevel::Exception), 2u);
    Frames(4);
    EXPECT_EQ(fixed->GetInstance<FixA>(), nullptr);
    // Must leave nothing behind in a queue, or the leftover close could take away the window
    // requested on the next line.
    fixed->ClearCurrentShow<FixA>();  // not open: nothing
    fixed->AddCurrentShow<FixA>(4);
    Frames(4);
    auto* again = fixed->GetInstance<FixA>();
    ASSERT_NE(again, nullptr);
    // The values 2 and 3 are absent because their requests were refused, and 1 is still there
    // because the object was reused with its members intact.
    EXPECT_THAT(again->params, ElementsAre(1, 4));  // the same pooled instance, shown again
    EXPECT_EQ(log.Count(LogLevel::Exception), 2u);
    EXPECT_EQ(fixed->GetInstance<FixB>(), nullptr);
}

TEST_F(WindowManagersTest, AFailingTemplateEndsItsRequestWithALogLineAndNeverBlocksTheNext) {
    LogCapture log;
    fixed->AddCurrentShow<Missing>();
    fixed->AddCurrentShow<FixA>(1);
    // Each manager gets a failing request followed by a good one, so a routine stuck on the
    // failure would show up as a missing window in that manager.
    popup->Show<Missing>();
    popup->Show<PopA>(2);
    single->SetCurrentShow<Missing>();
    single->SetCurrentShow<SingleA>(3);
    fixed->AddCurrentShow<NoPath>();  // no template address: refused at once
    fixed->AddCurrentShow<Bare>();
    fixed->AddCurrentShow<FixB>(4);
    Frames(12);
    EXPECT_NE(fixed->GetInstance<FixB>(), nullptr);
    EXPECT_TRUE(log.Contains("has no SimpleModeUI"));
    EXPECT_NE(fixed->GetInstance<FixA>(), nullptr);
    EXPECT_NE(popup->GetUI<PopA>(), nullptr);
    EXPECT_NE(single->GetCurrentSingleUI<SingleA>(), nullptr);
    size_t failures = 0;
    // Counts only error lines that name both the class and the address. Missing was requested once
    // from each of the three managers, hence 3.
    for (const auto& e : log.entries())
        if (e.level == LogLevel::Error && e.text.find("Tests.Missing") != std::string::npos &&
            e.text.find("UI/Test/Missing.prefab") != std::string::npos)
            ++failures;
    EXPECT_EQ(failures, 3u);
    EXPECT_TRUE(log.Contains("Tests.NoPath"));
    // The fixed manager has to forget a type whose load failed; otherwise the repeated request
    // below would be refused as already open.
    EXPECT_FALSE(fixed->IsRegistered(UI::WindowTypes::Of<Missing>()));
    fixed->AddCurrentShow<Missing>();  // may be asked again, and fails again
    EXPECT_FALSE(log.Has(LogLevel::Exception, "The UI Has Exit!Tests.Missing"));
}

TEST_F(WindowManagersTest, PopupsStackUnderThePopupLayerAndAReshownOneKeepsItsPlace) {
    popup->Show<PopA>(1);
    popup->Show<PopB>(2);
    Frames(8);
    auto* a = popup->GetUI<PopA>();
    auto* b = popup->GetUI<PopB>();
    ASSERT_TRUE(a && b);
    Transform* layer = UIRoot::Layer(UIRoot::kPopupLayer);
    EXPECT_EQ(a->transform()->parent(), layer);
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(a->gameObject()->rectTransform()->anchorMax(), glm::vec2(1.0f));
    g_events.clear();

    popup->Show<PopA>(3);
    Frames(4);
    // No leave events appear: the record still holds its window, so RunShow skips loading and
    // placing and goes straight to OnShow.
    EXPECT_THAT(g_events, ElementsAre("PA show+", "PA show-"));
    EXPECT_THAT(a->params, ElementsAre(1, 3));
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 0);
    EXPECT_TRUE(popup->IsShow<PopA>());

    // Takes effect at once, without the queue. The record keeps the instance, so GetUI still
    // returns the window while IsShow turns false, and the CloseInstance below stops at its
    // activeSelf check.
    popup->SetActive<PopA>(false);
    EXPECT_FALSE(popup->IsShow<PopA>());
    popup->CloseInstance(a);  // deactivated: ignored
    Frames(4);
    EXPECT_EQ(popup->GetUI<PopA>(), a);

    g_events.clear();
    popup->CloseInstance<PopB>();
    Frames(4);
    EXPECT_THAT(g_events, ElementsAre("PB leave+", "PB leave-"));
    EXPECT_EQ(popup->GetUI<PopB>(), nullptr);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    // PopB is still registered, so this close does enter the queue. RunShow finds no window for it
    // and goes on to the Show behind it.
    popup->CloseInstance<PopB>();  // no window: nothing
    popup->Show<PopB>(4);
    Frames(4);
    EXPECT_EQ(popup->GetUI<PopB>(), b);  // the pooled instance, placed last again
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
}

TEST_F(WindowManagersTest, ACloseQueuedWhileThePopupLoadsWaitsForItsShow) {
    popup->Show<PopA>(1);
    // Accepted before any window exists, because Show has already put the type in the map. The
    // command is handled once the show has run to its end, which gives the four events in this
    // order.
    popup->CloseInstance<PopA>();
    Frames(8);
    EXPECT_THAT(g_events, ElementsAre("PA show+", "PA show-", "PA leave+", "PA leave-"));
    EXPECT_EQ(popup->GetUI<PopA>(), nullptr);
    // Closing left the type registered with an empty record; Clear is what removes it from the
    // map.
    popup->Clear();
    EXPECT_FALSE(popup->IsRegistered(UI::WindowTypes::Of<PopA>()));
}

TEST_F(WindowManagersTest, TheSingleModeManagerTakesTheShownWindowAwayFirst) {
    single->SetCurrentShow<SingleA>(1);
    Frames(5);
    auto* a = single->GetCurrentSingleUI<SingleA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent(), UIRoot::Layer(UIRoot::kSingleLayer));
    EXPECT_EQ(single->GetCurrentSingleUI<SingleB>(), nullptr);
    g_events.clear();

    single->SetCurrentShow<SingleA>(2);
    Frames(6);
    // The shown type is asked for again, so it leaves, returns to its pool and is taken out again.
    // The same pointer and the params 1 and 2 on one object confirm the reuse.
    EXPECT_THAT(g_events, ElementsAre("SA leave+", "SA leave-", "SA show+", "SA show-"));
    EXPECT_EQ(single->GetCurrentSingleUI<SingleA>(), a);
    EXPECT_THAT(a->params, ElementsAre(1, 2));

    g_events.clear();
    single->SetCurrentShow<SingleB>(3);
    // Queued behind SingleB, so B is shown in full before it is taken away. The three routines
    // take 2 frames each, 6 in all, which leaves the rest of the 12 for loading B.
    single->ClearCurrentShow();
    Frames(12);
    EXPECT_THAT(g_events, ElementsAre("SA leave+", "SA leave-", "SB show+", "SB show-", "SB leave+",
                                      "SB leave-"));
    EXPECT_EQ(single->currentWindow(), nullptr);
    g_events.clear();
    single->ClearCurrentShow();  // nothing shown: consumed, nothing happens
    Frames(3);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(WindowManagersTest, ClearingLeavesFixedWindowsAndFreesTheOthersAtOnce) {
    fixed->AddCurrentShow<FixA>();
    fixed->AddCurrentShow<FixB>();
    single->SetCurrentShow<SingleA>();
    Frames(10);
    auto* singleWindow = single->currentWindow();
    ASSERT_NE(singleWindow, nullptr);
    g_events.clear();
    // The two calls differ: the fixed manager sends its windows through OnLeave, one after the
    // other, while the single manager releases at once. That is why the list below has events of A
    // and B but none of SA.
    fixed->Clear();
    single->Clear();
    EXPECT_EQ(single->currentWindow(), nullptr);
    EXPECT_FALSE(singleWindow->gameObject()->activeSelf());  // back in its pool, no leave run
    Frames(8);
    EXPECT_THAT(g_events, ElementsAre("A leave+", "A leave-", "B leave+", "B leave-"));
    EXPECT_EQ(fixed->GetInstance<FixA>(), nullptr);
    EXPECT_EQ(fixed->GetInstance<FixB>(), nullptr);
}

TEST_F(WindowManagersTest, WindowsAreShownFoundAndClosedByClassName) {
    LogCapture log;
    fixed->AddCurrentShow("Tests.FixA", std::any(7));
    fixed->AddCurrentShow("Tests.NoSuchWindow");
    EXPECT_TRUE(log.Contains("Tests.NoSuchWindow"));
    popup->Show("Tests.PopA", std::any(8));
    Frames(6);
    auto* a = UIRoot::FindWindow("Tests.FixA");
    ASSERT_NE(a, nullptr);
    // The downcast holds because the window was found under "Tests.FixA", the name FixA is
    // registered with.
    EXPECT_THAT(static_cast<FixA*>(a)->params, ElementsAre(7));
    EXPECT_NE(UIRoot::FindWindow("Tests.PopA"), nullptr);
    EXPECT_TRUE(UIRoot::CloseWindow("Tests.FixA"));
    EXPECT_TRUE(UIRoot::CloseWindow("Tests.PopA"));
    // FixB is a known class, but no manager holds it here, so this false comes from the managers
    // and not from the name lookup.
    EXPECT_FALSE(UIRoot::CloseWindow("Tests.FixB"));
    // CloseWindow only asks for the close; these frames let both leave routines finish before the
    // lookups expect null.
    Frames(4);
    EXPECT_EQ(UIRoot::FindWindow("Tests.FixA"), nullptr);
    EXPECT_EQ(UIRoot::FindWindow("Tests.PopA"), nullptr);
}

TEST_F(WindowManagersTest, ASubclassUsesItsBasesTemplateAddress) {
    EXPECT_EQ(*UI::WindowTypes::TemplatePath(*UI::WindowTypes::Of<DerivedFix>()),
              "UI/Test/FixA.prefab");
    // Its template's root carries the base class, which is not a DerivedFix.
    fixed->AddCurrentShow<DerivedFix>();
    Frames(4);
    EXPECT_EQ(fixed->GetInstance<DerivedFix>(), nullptr);
}

TEST_F(WindowManagersTest, TheRootHasOneChildPerWindowLayerAndTheGuideLayersExist) {
    GameObject* root = UIRoot::root();
    ASSERT_NE(root, nullptr);
    // A second Create must hand back the existing root; building again would put a second set of
    // managers beside the first.
    EXPECT_EQ(UIRoot::Create(), root);
    std::vector<std::string> names;
    for (Transform* child : root->transform()->children())
        names.push_back(child->gameObject()->name());
    // The order matters as much as the names, since later siblings draw above earlier ones: the
    // static canvas lowest, the guide on top.
    EXPECT_THAT(names, ElementsAre("StaticCanvas", "FixedLayer", "SingleLayer", "PopupLayer",
                                   "GuideLayer"));
    // The static canvas below the windows: what it adopts fills the root and goes at the next
    // scene unload.
    ASSERT_NE(UIRoot::StaticCanvas(), nullptr);
    EXPECT_EQ(UIRoot::StaticCanvas()->gameObject(),
              UIRoot::Layer(UIRoot::kStaticCanvas)->gameObject());
    EXPECT_EQ(UIRoot::Layer(UIRoot::kPopupLayer)->GetComponent<PopupUIManager>(), popup);
    // NameToLayer gives a negative number for an unknown name. The check stops at "defined"
    // without asking for a certain index, because Create keeps a definition that already exists.
    EXPECT_GE(LayerMask::NameToLayer("GuideUI"), 0);
    EXPECT_GE(LayerMask::NameToLayer("GuideScene"), 0);
    EXPECT_EQ(root->scene(), engine.sceneManager().dontDestroyOnLoadScene());
}

}  // namespace WindowsTest
