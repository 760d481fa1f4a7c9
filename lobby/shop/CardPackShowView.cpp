/*
 * Runs the pack reveal from the opening effect to its close. CardBoomPanelUI plays a timeline,
 * cuts it short and, on the stop notice, asks for the reveal window; CardPackShowUI then closes
 * the effect and lays out its pages. CardPackShowView passes clicks on to the shared
 * CardPackShowModel, which holds the card state, and moves the page view. The windows open each
 * other by registered class name, so those strings must match the registrations at the end.
 */
#include "lobby/shop/CardPackShowView.h"

#include "containers/GLog.h"
#include "lobby/shop/LinkAnchors.h"
#include "platform/core/GameObject.h"
#include "platform/timeline/Timeline.h"
#include "shell/ui/links/UILink.h"
#include "shell/ui/scroll/ScrollFillers.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

namespace {

std::shared_ptr<CardPackShowModel> ShowModel() {
    return Framework::Core::ViewModelManager::Instance().GetViewModel<CardPackShowModel>();
}

}  // namespace

// Call this before ScrollToIndex whenever the number of cards may have changed, as the scroll
// relies on the page positions set up here.
void SyncRevealPages(UI::ScrollViewPage& pages) {
    pages.pageCount = 1;  // one card per page
    pages.ListPageValueInit();
}

// ---- CardBoomPanelUI ----------------------------------------------------------------------------

Platform::Timeline::PlayableDirector* CardBoomPanelUI::Player() {
    using Platform::Timeline::PlayableDirector;
    // The result is kept in director, so later calls return the same player and OnPanelLeave can
    // find it to remove the listener. Null comes back only when no player exists and timelineJson
    // is empty.
    if (PlayableDirector* set = director.get()) return set;
    PlayableDirector* own = GetComponent<PlayableDirector>();
    if (!own && !timelineJson.empty()) {
        own = gameObject()->AddComponent<PlayableDirector>();
        own->timelineJson = timelineJson;
    }
    director = own;
    return own;
}

Platform::Routine CardBoomPanelUI::OnPanelShow(std::any) {
    // Cleared on each showing, since OnStopped opens the reveal only once while this is set.
    revealAsked_ = false;
    co_await Platform::NextFrame();
    Platform::Timeline::PlayableDirector* player = Player();
    if (!player || !player->asset()) {
        // Without a timeline the effect would never end: the reveal opens at once.
        Qk::GLog::LogError("CardBoomPanelUI: the opening effect has no timeline; the reveal opens");
        OnStopped();
        co_return;
    }
    player->Play();
    stoppedToken_ =
        player->stopped.Add([this](Platform::Timeline::PlayableDirector&) { OnStopped(); });
    // Cut measures against this total, so it has to be set before Cut starts.
    mTotalTime = player->duration();
    co_await Cut(player);
}

Platform::Routine CardBoomPanelUI::Cut(Platform::Timeline::PlayableDirector* player) {
    // The routine is suspended between frames, so the player is looked up again through the
    // reference on each pass and the loop ends if it is gone.
    Platform::Ref<Platform::Timeline::PlayableDirector> held(player);
    for (;;) {
        Platform::Timeline::PlayableDirector* p = held.get();
        if (!p) co_return;
        // A 2.5 s timeline is cut on the first frame past 2.5 - 1.7 = 0.8 s. One shorter than 1.7
        // s gives a negative limit and is cut at the first check. A player that has already
        // stopped also ends the loop.
        if (p->time() > mTotalTime - kCutBeforeEnd || !p->playing()) {
            if (p->playing()) p->Stop();  // raises the stop notice
            co_await Platform::NextFrame();
            co_return;
        }
        co_await Platform::NextFrame();
    }
}

void CardBoomPanelUI::OnStopped() {
    // Both the stop notice and the path without a timeline arrive here, so the flag keeps a
    // repeated call from asking for a second reveal.
    if (revealAsked_) return;  // one reveal per effect
    revealAsked_ = true;
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->AddCurrentShow("Lobby.CardPackShowUI");
}

Platform::Routine CardBoomPanelUI::OnPanelLeave() {
    co_await Platform::NextFrame();
    // The listener captures this panel, so it must be taken off before the panel goes; otherwise a
    // later stop would call into it.
    if (Platform::Timeline::PlayableDirector* p = director.get()) p->stopped.Remove(stoppedToken_);
    stoppedToken_ = 0;
}

// ---- CardPackShowUI -----------------------------------------------------------------------------

Platform::Routine CardPackShowUI::OnPanelShow(std::any) {
    co_await Platform::NextFrame();
    // The effect is closed from here, after the reveal has opened, rather than by the effect
    // itself.
    if (auto* fixed = UI::FixedUIManager::Instance())
        fixed->ClearCurrentShow("Lobby.CardBoomPanelUI");
    if (!uiViewPage) uiViewPage = GetComponentInChildren<UI::ScrollViewPage>(true);
    if (UI::ScrollViewPage* pages = uiViewPage.get()) {
        SyncRevealPages(*pages);
        // Starts at the first card, wherever an earlier reveal left the view.
        pages->ScrollToIndex(0);
    }
}

Platform::Routine CardPackShowUI::OnPanelLeave() {
    co_await Platform::NextFrame();
}

// ---- CardPackShowView ---------------------------------------------------------------------------

Framework::Core::TaskPtr CardPackShowView::OnInitialize() {
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    mCardPackShowModel = ShowModel();
    if (Platform::GameObject* panel = UIObj.get()) {
        mUILink = panel->GetComponent<Framework::UI::UILink>();
        // The page view is expected as entry 0 of the panel's link. Without it mScrollViewPage
        // stays empty and the jump button does nothing, while turning cards still works.
        if (Framework::UI::UILink* link = mUILink.get())
            mScrollViewPage = link->Get<UI::ScrollViewPage>(0, false);
    }
    return done;
}

void CardPackShowView::OnCardListBtn_Click(int nIndex, const EventArg&) {
    if (!mCardPackShowModel) return;
    // The index goes on unchecked because ShowCardIndex does its own bounds check.
    mCardPackShowModel->ShowCardIndex(nIndex);
}

void CardPackShowView::OnExtraCardBtn_Click(const EventArg&) {
    UI::ScrollViewPage* pages = mScrollViewPage.get();
    if (!pages || !mCardPackShowModel) return;
    // The extras may have joined since the last layout, so the pages are counted again before the
    // jump: with 15 turned cards the target is page 15, which did not exist before.
    SyncRevealPages(*pages);
    pages->ScrollToIndex(mCardPackShowModel->GetFirstNotShownCardIndex());
}

void CardPackShowView::OnCardShowClose_Click(const EventArg&) {
    // The model outlives the window, so its cards are cleared here and not left for the next
    // opening.
    if (mCardPackShowModel) mCardPackShowModel->ClearShowCard();
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->ClearCurrentShow<CardPackShowUI>();
}

void CardPackShowView::OnCardShowBackBtn_Click(const EventArg&) {
    if (mCardPackShowModel) mCardPackShowModel->ClearShowCard();
    if (auto* fixed = UI::FixedUIManager::Instance()) {
        // The pack screen is asked for before the reveal is closed.
        fixed->AddCurrentShow("Lobby.CardPackOpenUI");  // only logs while the pack screen is open
        fixed->ClearCurrentShow<CardPackShowUI>();
    }
}

CLIENT_CLASS(CardBoomPanelUI, "Lobby.CardBoomPanelUI", UI::DoTweenMode) {
    using P = CardBoomPanelUI;
    c.Mark(UI::ComponentClass::Of<P>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/CardPack/CardBoomPanelUI.prefab"});
    // Lets a template supply the timeline text from which Player builds a director when the panel
    // has none.
    c.Property(
        "timelineJson", [](const P& m) { return m.timelineJson; },
        [](P& m, std::string v) { m.timelineJson = std::move(v); });
}

CLIENT_CLASS(CardPackShowUI, "Lobby.CardPackShowUI", UI::DoTweenMode) {
    using P = CardPackShowUI;
    c.Mark(UI::ComponentClass::Of<P>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/CardPack/CardPackShowUI.prefab"});
    c.Property(
        "uiViewPage", [](const P& m) { return m.uiViewPage; },
        [](P& m, Platform::Ref<UI::ScrollViewPage> v) { m.uiViewPage = v; });
}

CLIENT_CLASS(CardPackShowView, "Lobby.CardPackShowView", Framework::Core::ViewController) {
    using V = CardPackShowView;
    c.Method("OnCardListBtn_Click", &V::OnCardListBtn_Click);
    c.Method("OnExtraCardBtn_Click", &V::OnExtraCardBtn_Click);
    c.Method("OnCardShowClose_Click", &V::OnCardShowClose_Click);
    c.Method("OnCardShowBackBtn_Click", &V::OnCardShowBackBtn_Click);
}

// Empty by design: a reference to this function makes the linker keep this object file when it
// sits in a static library, and with it the class registrations above.
void LinkRevealWindows() {}

}  // namespace Lobby
