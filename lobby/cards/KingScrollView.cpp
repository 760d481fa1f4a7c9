/*
 * Pages a strip of kings that lie on a diagonal, one page turn moving the strip sideways and
 * vertically at once. Start lays the pages out and then jumps to the first owned king; swipes and
 * jumps change currentPageIndex at once, while MoveBy only sets a target that Update glides to
 * over the next frames. The card bag model is told of the page by index, not by where the strip
 * is. ShowDeckKing uses the same page records to show a single king by id.
 */
#include "lobby/cards/KingScrollView.h"

#include <cmath>

#include "lobby/cards/CardBagModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/time/Time.h"
#include "platform/ui/events/PointerEventData.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Lobby {

std::shared_ptr<CardBagModel> KingScrollView::cardBag() {
    return Framework::Core::ViewModelManager::Instance().GetViewModel<CardBagModel>();
}

// Counts the strip's children, not the MKingPage records, so the turning limits follow the objects
// in the strip.
int KingScrollView::pageCount() const {
    return content ? content->childCount() : 0;
}

void KingScrollView::Start() {
    // The list must be filled before InitJumpPage at the end, which searches it for owned kings.
    if (auto bag = cardBag()) bag->InitKingList(MKingPage);
    started_ = true;
    if (Platform::RectTransform* strip = content.get()) {
        const int n = strip->childCount();
        strip->SetSizeDelta({pageWidth * n, pageHeight * n});
        for (int i = 0; i < n; ++i) {
            if (auto* page = strip->GetChild(i)->gameObject()->rectTransform())
                page->SetAnchoredPosition({pageWidth * 0.5f + pageWidth * (i - n * 0.5f),
                                           pageHeight * (n * 0.5f - i) - pageHeight * 0.5f});
        }
        strip->SetAnchoredPosition({-pageWidth * 0.5f, pageHeight * 0.5f});
        target_ = from_ = strip->anchoredPosition();
        // Marks the turn as finished, so Update leaves the strip where it was just placed.
        elapsed_ = kTurnSeconds;
        // With a width of 500 and x at -250 this is -0.5, which rounds to the even 0, the first
        // page.
        currentPageIndex =
            static_cast<int>(std::nearbyint(strip->localPosition().x / pageWidth));  // to even
    }
    InitJumpPage();
}

void KingScrollView::OnEnable() {
    // An enable before Start is skipped, as the pages are not laid out yet; later ones look for
    // the owned king again.
    if (started_) InitJumpPage();
}

void KingScrollView::InitJumpPage() {
    if (!started_) return;
    const std::shared_ptr<CardBagModel> bag = cardBag();
    int targetPage = 0;
    if (bag) {
        const auto& kings = bag->Kinglist();
        // The order of the page records decides which owned king is first, not the order of the
        // bag's list; with none owned the target stays 0.
        for (size_t p = 0; p < MKingPage.size(); ++p) {
            bool owned = false;
            for (int k = 0; kings && k < kings->Count(); ++k) {
                const KingModelPtr& king = (*kings)[k];
                if (king && king->KingID == MKingPage[p].KingID) {
                    owned = king->KingHave();
                    break;
                }
            }
            if (owned) {
                targetPage = static_cast<int>(p);
                break;
            }
        }
    }
    StartJumpPage(targetPage);
    TellPage();
}

void KingScrollView::StartJumpPage(int nIndex) {
    // 0 means no jump, so the strip stays where it is and InitJumpPage reports the current page.
    if (nIndex <= 0 || nIndex >= pageCount()) return;
    const float steps = static_cast<float>(nIndex - currentPageIndex);
    MoveBy({-pageWidth * steps, pageHeight * steps});
    currentPageIndex = nIndex;
}

void KingScrollView::TellPage() {
    const std::shared_ptr<CardBagModel> bag = cardBag();
    if (!bag) return;
    // A page index no page carries leaves the current king page as it is.
    for (const KingPage& page : MKingPage)
        if (page.KingIndex == currentPageIndex) return bag->SetKingPage(page);
}

void KingScrollView::MoveBy(glm::vec2 delta) {
    Platform::RectTransform* strip = content.get();
    if (!strip) return;
    // The glide restarts from where the strip is now, but the target adds up, so a turn made
    // during another still ends exactly on a page.
    from_ = strip->anchoredPosition();
    target_ += delta;
    elapsed_ = 0.0f;
}

void KingScrollView::Update() {
    Platform::RectTransform* strip = content.get();
    if (!strip || elapsed_ >= kTurnSeconds) return;
    // Capped at the full time so that the last step has t = 1 and lands on the target.
    elapsed_ = std::min(kTurnSeconds, elapsed_ + static_cast<float>(Platform::Time::deltaTime()));
    const float t = elapsed_ / kTurnSeconds;
    strip->SetAnchoredPosition(from_ + (target_ - from_) * t);
}

void KingScrollView::OnBeginDrag(Platform::PointerEventData& eventData) {
    startPos = eventData.position;
}

void KingScrollView::OnEndDrag(Platform::PointerEventData& eventData) {
    Swipe(startPos, eventData.position);
}

void KingScrollView::Swipe(glm::vec2 from, glm::vec2 to) {
    startPos = from;
    endPos = to;
    const glm::vec2 d = endPos - startPos;
    // Squared lengths avoid a root; a swipe exactly as long as the threshold still counts.
    if (d.x * d.x + d.y * d.y < threshold * threshold) return;
    // The sign of the dot product with the standard direction picks the turn, and a swipe at right
    // angles to it goes forward.
    if (d.x * standard.x + d.y * standard.y >= 0.0f)
        NextPage();
    else
        PreviousPage();
}

void KingScrollView::NextPage() {
    // On the last page, or with no strip, this returns before TellPage, so the model hears
    // nothing.
    if (currentPageIndex >= pageCount() - 1) return;
    MoveBy({-pageWidth, pageHeight});
    ++currentPageIndex;
    TellPage();
}

void KingScrollView::PreviousPage() {
    if (currentPageIndex <= 0) return;
    MoveBy({pageWidth, -pageHeight});
    --currentPageIndex;
    TellPage();
}

void ShowDeckKing::SetShowKingID(int32_t id) {
    showKingId_ = id;
    for (const KingPage& page : KingObjs)
        if (Platform::GameObject* king = page.KingObj.get()) king->SetActive(page.KingID == id);
}

// A page record as a template writes it: {"KingObj": {"$ref": id}, "KingID": n, "KingIndex": i}.
CLIENT_CLASS(KingPage, "Lobby.KingPage", void) {
    c.Property("KingObj", &KingPage::KingObj);
    c.Property("KingID", &KingPage::KingID);
    c.Property("KingIndex", &KingPage::KingIndex);
}
// The initialiser runs at program start, registering the page record singly and as an array for
// the MKingPage and KingObjs fields.
[[maybe_unused]] const bool kKingPageFields = [] {
    UI::FieldTypes::RegisterRecord<KingPage>();
    UI::FieldTypes::RegisterArray<KingPage>();
    return true;
}();

CLIENT_CLASS(KingScrollView, "Lobby.KingScrollView", void) {
    c.Mark(UI::ComponentClass::Of<KingScrollView>());
    c.Property("MKingPage", &KingScrollView::MKingPage);
    c.Property("content", &KingScrollView::content);
    c.Property("pageWidth", &KingScrollView::pageWidth);
    c.Property("pageHeight", &KingScrollView::pageHeight);
    c.Property("threshold", &KingScrollView::threshold);
}
CLIENT_CLASS(ShowDeckKing, "Lobby.ShowDeckKing", void) {
    c.Mark(UI::ComponentClass::Of<ShowDeckKing>());
    c.Property("KingObjs", &ShowDeckKing::KingObjs);
    // Bound through the setter, so assigning the id also switches the figures; it walks KingObjs,
    // which must be filled first.
    c.Property("ShowKingID", &ShowDeckKing::ShowKingID, &ShowDeckKing::SetShowKingID);
}

}  // namespace Lobby
