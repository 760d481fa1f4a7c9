/*
 * Builds one card page of the pack reveal. Setting the card id starts a routine that finds the
 * card's row, has the installed maker create the view, places it just above the page's canvas,
 * then fills in the skill text and quality effect. The page holds at most one view, which
 * ReturnCard hands back before another card is built and when the page is disabled. From Awake to
 * OnDestroy the page also listens for page changes. Without a maker, installed through
 * PackCardViews::Set, no card view appears.
 */
#include "lobby/shop/CreatePackCard.h"

#include "containers/GLog.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/SkillTemplateManager.h"
#include "lobby/shop/LinkAnchors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/graphics/Text.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/scroll/ScrollFillers.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Lobby {

// ---- the card view maker ----------------------------------------------------------------------

namespace {

// A function-local static is built on first use, so installing a maker works whatever the order of
// static initialisation.
PackCardViews::Maker& InstalledMaker() {
    static PackCardViews::Maker maker;
    return maker;
}

// The description of a skill id, or the empty text (0 or no row).
std::string SkillText(int32_t skillId) {
    if (skillId == 0) return {};
    const auto* skills = Config::SkillTemplateManager::instance();
    const Config::SkillConfig* row = skills ? skills->dataIdMap().Find(skillId) : nullptr;
    return row ? Config::GameUtility::GetLanguageByKey(row->Desc) : std::string();
}

}  // namespace

Platform::Routine PackCardViews::Create(const Config::CardConfig& row,
                                        Platform::Ref<Platform::Transform> parent, Receiver done) {
    // With no maker the routine ends at once and done is not called, so the caller must cope with
    // having no view.
    if (!InstalledMaker()) co_return;
    co_await InstalledMaker()(row, std::move(parent), std::move(done));
}

// Replaces the previous maker; an empty one turns card views off again.
void PackCardViews::Set(Maker maker) {
    InstalledMaker() = std::move(maker);
}

// ---- CreatePackCard ---------------------------------------------------------------------------

void CreatePackCard::OnCloned(const Platform::CloneMap& map) {
    // The copy constructor took over the template's references. Mapping them makes the copy work
    // on its own children instead of the template's.
    mCardParent = map.Map(mCardParent);
    uiSkillDesc = map.Map(uiSkillDesc);
    card_effect = map.Map(card_effect);
    card_purple = map.Map(card_purple);
    FX_card_Gold = map.Map(FX_card_Gold);
}

void CreatePackCard::Awake() {
    // Kept in a member because OnDestroy has to unbind the same callback.
    pageListener_ = Framework::Core::EventCallback(this, &CreatePackCard::OnPageChanged);
    Framework::Core::EventManager::Instance().Binding(UI::ScrollViewPage::kEventCardPackShowPage,
                                                      pageListener_);
}

void CreatePackCard::OnDestroy() {
    Framework::Core::EventManager::Instance().Unbinding(UI::ScrollViewPage::kEventCardPackShowPage,
                                                        pageListener_);
}

void CreatePackCard::SetCardID(int32_t id) {
    mCardID = id;
    // A build still waiting for its view is stopped first, so two routines do not fill the same
    // page.
    StopRoutine(CardCoroutine);
    CardCoroutine = StartRoutine(CreatCard());
}

// The object may be gone while free is still set, so the two are handled separately. Clearing the
// id along with the view lets the same card be built again later.
void CreatePackCard::ReturnCard() {
    if (Platform::GameObject* obj = card_.object.get()) {
        attachComponent_.Revert3DObj(obj);
        // Detached before it is freed, so the view no longer hangs under this page when it goes
        // back.
        obj->transform()->SetParent(nullptr, true);
    }
    if (card_.free) card_.free();
    card_ = {};
    cardObjID_ = 0;
}

Platform::Routine CreatePackCard::CreatCard() {
    const auto* cards = Config::CardTemplateManager::instance();
    const Config::CardConfig* row = cards ? cards->dataIdMap().Find(mCardID) : nullptr;
    if (!row) co_return;
    if (card_.object.get() || card_.free) {
        // The same card is already shown, so its view is kept; a different id returns the old view
        // first.
        if (cardObjID_ == mCardID) co_return;
        ReturnCard();
    }
    // The page's panel sorts at its own canvas's layer and order (its window's, above the
    // windows' root canvas): the card goes one above it.
    Platform::Canvas* canvas = GetComponentInParent<Platform::Canvas>(true);
    const int layer = canvas ? canvas->sortingLayerID() : 0;
    const int order = canvas ? canvas->sortingOrder() : 0;
    // Copied for the receiver, so cardObjID_ records the card that was asked for even if mCardID
    // has changed by then.
    const int32_t id = mCardID;
    co_await PackCardViews::Create(*row, mCardParent, [this, layer, order, id](PackCardView view) {
        // With the canvas at order 10 the card goes to 11; without a canvas it goes to 1 on layer
        // 0.
        if (view.setDepth) view.setDepth(layer, order + 1);
        card_ = std::move(view);
        cardObjID_ = id;
    });
    // Into this page's layer, so the page's camera draws it.
    if (Platform::GameObject* obj = card_.object.get())
        attachComponent_.Apply3DObj(obj, gameObject()->layer());
    // The two texts are joined with no separator, and a missing skill adds nothing.
    std::string text = SkillText(row->SkillID_1);
    text += SkillText(row->SkillID_2);
    if (Platform::Text* desc = uiSkillDesc.get()) desc->SetText(text);
    // The effect takes the canvas's own order, one below the card, so it stays behind it.
    if (Platform::SortingGroup* effect = card_effect.get()) {
        effect->SetSortingLayerID(layer);
        effect->SetSortingOrder(order);
    }
    if (row->Quality == kGoldQuality) {
        if (Platform::GameObject* gold = FX_card_Gold.get()) gold->SetActive(true);
    } else if (row->Quality == kPurpleQuality) {
        if (Platform::GameObject* purple = card_purple.get()) purple->SetActive(true);
    }
    // Set last, so it stays null until a first build has run to its end.
    cardConfig_ = row;
}

// Puts the page back to its starting look: both effects off and the text visible again, as a page
// change may have hidden it. The next card id then builds a new view.
void CreatePackCard::OnDisable() {
    if (Platform::GameObject* purple = card_purple.get()) purple->SetActive(false);
    if (Platform::GameObject* gold = FX_card_Gold.get()) gold->SetActive(false);
    if (Platform::Text* desc = uiSkillDesc.get()) desc->gameObject()->SetActive(true);
    if (card_.object.get() || card_.free) ReturnCard();
}

// Pages are matched by their position under the parent: an event for page 2 shows the text of the
// child at index 2 and hides it on its siblings.
void CreatePackCard::OnPageChanged(const Framework::Core::EventArg& arg) {
    Platform::Text* desc = uiSkillDesc.get();
    if (!desc) return;
    int page = -1;
    try {
        page = arg.Get<int>(0);
    } catch (const std::exception&) {
        // An event without a usable page number leaves the text as it is.
        return;
    }
    desc->gameObject()->SetActive(page == transform()->GetSiblingIndex());
}

CLIENT_CLASS(CreatePackCard, "Lobby.CreatePackCard", void) {
    using C = CreatePackCard;
    c.Mark(UI::ComponentClass::Of<C>());
    // Writing CardID by name goes through SetCardID, so it starts a build just as a direct call
    // does.
    c.Property("CardID", &C::CardID, &C::SetCardID);
    c.Property(
        "mCardParent", [](const C& m) { return m.mCardParent; },
        [](C& m, Platform::Ref<Platform::Transform> v) { m.mCardParent = v; });
    c.Property(
        "uiSkillDesc", [](const C& m) { return m.uiSkillDesc; },
        [](C& m, Platform::Ref<Platform::Text> v) { m.uiSkillDesc = v; });
    c.Property(
        "card_effect", [](const C& m) { return m.card_effect; },
        [](C& m, Platform::Ref<Platform::SortingGroup> v) { m.card_effect = v; });
    c.Property(
        "card_purple", [](const C& m) { return m.card_purple; },
        [](C& m, Platform::Ref<Platform::GameObject> v) { m.card_purple = v; });
    c.Property(
        "FX_card_Gold", [](const C& m) { return m.FX_card_Gold; },
        [](C& m, Platform::Ref<Platform::GameObject> v) { m.FX_card_Gold = v; });
}

// Empty on purpose: a reference to it from elsewhere keeps this file's registration in the link.
void LinkPackCardPage() {}

}  // namespace Lobby
