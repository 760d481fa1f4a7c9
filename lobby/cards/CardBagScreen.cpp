/*
 * Runs the card bag window: cells and the panel fetch pooled card views, and the view controller
 * turns button events into calls on the shared CardBagModel. A value bound to a cell starts a
 * coroutine that fetches the view or waits for it, while Walk fills the cells of a whole list one
 * after another; both record the view through Adopt. The back and close handlers save an opened
 * deck first and deselect it afterwards, since the save works on the opened deck. The
 * registrations at the end give templates and bindings the names they look up.
 */
#include "lobby/cards/CardBagScreen.h"

#include "battle/presentation/views/CardPreviewLobby.h"
#include "containers/GLog.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/cards/CardInfoModel.h"
#include "lobby/cards/CardRows.h"
#include "lobby/cards/HomeCardInfoUI.h"
#include "lobby/cards/KingInfoPanels.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/redpoint/RedPointDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/ui/controls/Toggle.h"
#include "shell/ShellHooks.h"
#include "shell/ui/scroll/ScrollFillers.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace Lobby {

using Battle::Presentation::CardPreviewUI;
using Framework::Core::CoroutineManager;
using Framework::Core::ViewModelManager;

namespace {
// Starts the manager on first use, so a cell whose property is set early can still run its
// routine. OnDestroy checks IsInitialized instead, so tearing down a cell doesn't bring the
// manager up again.
CoroutineManager& Routines() {
    CoroutineManager& routines = CoroutineManager::Instance();
    if (!routines.IsInitialized()) routines.Initialize();
    return routines;
}
}  // namespace

// ---- pooled card view of a cell ---------------------------------------------------------------

void CreatUICard::SetCardID(int32_t id) {
    mCardID = id;
    // The running request is stopped first, so a fetch for the previous id doesn't compete with
    // the new one.
    Routines().Stop(CardCoroutine);
    CardCoroutine = Routines().StartHandler(CreateCard());
}

void CreatUICard::SetIsNeedGray(bool v) {
    mIsNeedGray = v;
    Routines().Stop(GrayCoroutine);
    GrayCoroutine = Routines().StartHandler(GrayCard());
}

void CreatUICard::SetIsHave(bool v) {
    mIsHave = v;
    Routines().Stop(BlackCoroutine);
    BlackCoroutine = Routines().StartHandler(BlackCard());
}

void CreatUICard::FreeView() {
    // The view gives itself up before the references go, and the id goes back to 0 so that a cell
    // without a view doesn't claim to show a card.
    if (CardPreviewUI* view = cardPre_.get()) view->FreeSelf();
    cardObj_.reset();
    cardPre_.reset();
    CardObjID = 0;
}

// Records the id the view was fetched for, which can differ from CardID by the time it arrives.
// CreateCard and Walk compare the two to tell a view that fits from one to replace.
void CreatUICard::Adopt(Platform::GameObject* object, CardPreviewUI* view, int32_t cardId) {
    cardObj_ = object;
    cardPre_ = view;
    CardObjID = cardId;
}

Platform::Routine CreatUICard::CreateCard() {
    const Config::CardConfig* row = CardRowOf(mCardID);
    if (!row) co_return;
    if (cardObj_) {
        if (CardObjID == mCardID) co_return;
        FreeView();
    }
    // A copy, because mCardID can change while the pool works and the view has to be recorded
    // under the id it was asked for.
    const int32_t wanted = mCardID;
    co_await CardPreviewUI::CreateFromPool(
        row, mCardParent ? mCardParent : Platform::Ref<Platform::Transform>(transform()),
        [this, wanted](Platform::GameObject* object, CardPreviewUI* view) {
            Adopt(object, view, wanted);
        });
}

Platform::Routine CreatUICard::GrayCard() {
    // isGray is the state last applied, so a repeated value costs nothing. An inactive cell
    // applies nothing either; the value stays in mIsNeedGray.
    if (!gameObject()->activeInHierarchy() || isGray == mIsNeedGray) co_return;
    while (!cardPre_) co_await Platform::NextFrame();
    // The wait above has no limit of its own: without a view it goes on each frame until a new
    // value or OnDestroy stops the routine.
    cardPre_->SetGrayEnable(mIsNeedGray);
    isGray = mIsNeedGray;
    co_await Platform::NextFrame();
}

Platform::Routine CreatUICard::BlackCard() {
    if (!gameObject()->activeInHierarchy()) co_return;
    while (!cardPre_) co_await Platform::NextFrame();
    cardPre_->ApplyRole(mIsHave);
    co_await Platform::NextFrame();
}

// The three routines use this object's members, so they must not outlive it.
void CreatUICard::OnDestroy() {
    if (!CoroutineManager::Instance().IsInitialized()) return;
    for (auto* handler : {&CardCoroutine, &GrayCoroutine, &BlackCoroutine})
        CoroutineManager::Instance().Stop(*handler);
}

// ---- panel ------------------------------------------------------------------------------------

void CardBagUI::OnEnable() {
    DoTweenMode::OnEnable();
    ViewModelManager::Instance().GetViewModel<CardBagModel>()->DeckIsRefresh = false;
    // Child 0 of child 2 of child 0: the card list's content.
    content_.reset();
    Platform::Transform* t = transform();
    if (t->childCount() > 0) t = t->GetChild(0);
    if (t && t->childCount() > 2) t = t->GetChild(2);
    if (t && t->childCount() > 0 && t != transform())
        content_ = t->GetChild(0)->gameObject()->rectTransform();
}

Platform::Routine CardBagUI::OnPanelShow(std::any) {
    if (Platform::Toggle* toggle = MCardToggle.get()) toggle->SetIsOn(true);
    co_await Platform::NextFrame();
    if (Platform::RectTransform* content = content_.get())
        content->SetAnchoredPosition({0.0f, 0.8f});
}

Platform::Routine CardBagUI::OnPanelLeave() {
    if (Platform::Toggle* toggle = MCardToggle.get()) toggle->SetIsOn(true);
    co_await Platform::NextFrame();
}

std::vector<Platform::Transform*> CardBagUI::DeckCells() const {
    std::vector<Platform::Transform*> cells;
    // With a list filler assigned its own cells count, even when there are none; the parent's
    // children are the fallback when no filler is set.
    if (const UI::CreatListItemNoLoop* list = mDeckList.get()) {
        for (const auto& cell : list->ItemList())
            if (cell) cells.push_back(cell->transform());
        return cells;
    }
    if (Platform::Transform* parent = mDeckListParent.get())
        for (Platform::Transform* child : parent->children())
            if (child->gameObject()->activeSelf() && !child->gameObject()->isPendingDestroy())
                cells.push_back(child);
    return cells;
}

Platform::Routine CardBagUI::Run() {
    return Walk(mCardlist.get());
}
Platform::Routine CardBagUI::LibraryRun() {
    return Walk(mLibrarylist.get());
}

Platform::Routine CardBagUI::Walk(UI::CreatListItemNoLoop* list) {
    if (!list || list->ItemList().empty()) co_return;
    // A copy of the references, because the filler may rebuild its list while a fetch is awaited.
    // A cell that is gone by its turn yields null and is passed over.
    const auto cells = list->ItemList();
    for (const auto& cellRef : cells) {
        Platform::GameObject* cell = cellRef.get();
        CreatUICard* card = cell ? cell->GetComponentInChildren<CreatUICard>(true) : nullptr;
        if (!card) continue;
        const int32_t id = card->CardID();
        if (card->CardObj()) {
            if (card->CardObjID == id) continue;
            card->FreeView();
        }
        Platform::Transform* parent = cell->transform()->childCount() > 0
                                          ? cell->transform()->GetChild(0)
                                          : cell->transform();
        // Awaited inside the loop, so one cell is finished before the next begins, which spreads
        // the work of a long list.
        co_await CardPreviewUI::CreateFromPool(
            CardRowOf(id), parent, [card, id](Platform::GameObject* object, CardPreviewUI* view) {
                card->Adopt(object, view, id);
            });
    }
}

// ---- view controller --------------------------------------------------------------------------

Framework::Core::TaskPtr CardBagView::OnInitialize() {
    mCardInfoModel = ViewModelManager::Instance().GetViewModel<CardInfoModel>();
    mCardBagModel = ViewModelManager::Instance().GetViewModel<CardBagModel>();
    // The bag is filled before the base class initialises, so what the base sets up finds the data
    // in place. The base's task is the result.
    mCardBagModel->InitializeData();
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    mCardBagModel->SetCardListActive(true);
    SetLobbyMainPanelActive(false);
    return done;
}

void CardBagView::OpenCardInfo(int32_t cardId) {
    if (!mCardBagModel || !mCardInfoModel) return;
    const auto& bag = mCardBagModel->CardBagList();
    // The search covers the whole bag list rather than the groups on screen, so a card opened from
    // a deck is found even when the filter hides it.
    CardInfoItemPtr entry;
    for (int i = 0; bag && i < bag->Count(); ++i)
        if ((*bag)[i] && (*bag)[i]->CardID() == cardId) {
            entry = (*bag)[i];
            break;
        }
    if (!entry) {
        Qk::GLog::LogWarningFormat("card bag: card {0} is not in the bag", cardId);
        return;
    }
    Battle::Presentation::CardInfoUI::Parameter parameter;
    parameter.config = entry->CardConfig();
    parameter.isUseConfig = true;
    // The model and the static flags are filled before the window is requested, so they are ready
    // when it opens. DeckCardIsFull is true for an opened deck from 12 cards on.
    mCardInfoModel->SetShowCardID(cardId);
    mCardInfoModel->DeckCardIsFull = mCardBagModel->CheckCurrBookSelectDeckIsFull();
    mCardInfoModel->cardInfoFrom =
        mCardBagModel->IsOpenDeckDetail() ? CardInfoFrom::DeckDetail : CardInfoFrom::Book;
    HomeCardInfoUI::s_IsCheckWindow = HomeCardInfoUI::kCheckOwned;
    HomeCardInfoUI::s_IsHave = entry->IsHave() ? 1 : 0;
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->AddCurrentShow(HomeCardInfoUI::kWindowName, parameter);
    mCardBagModel->SetIsOpenCardInfo(true);
}

void CardBagView::OpenKingInfo(int32_t kingId) {
    const auto* kings = Config::KingTemplateManager::instance();
    const Config::KingConfig* row = kings ? kings->dataIdMap().Find(kingId) : nullptr;
    if (!row) return;
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->AddCurrentShow(HomeKingInfoUI::kWindowName, KingParameter{row});
}

// Resets the model to its closed state; it doesn't save, so a caller with an opened deck sends it
// first. The selection goes to -1, the model's value for no deck, and RefreshCurrDeck follows to
// bring the deck's data in line. SetCurrHomeDeckName then announces the lobby deck to the home
// screen.
void CardBagView::CloseBook() {
    if (!mCardBagModel) return;
    mCardBagModel->SetKingListActive(false);
    mCardBagModel->SetCardListActive(true);
    mCardBagModel->SetIsOpenDeckDetail(false);
    mCardBagModel->SetCurrBookSelectDeckInfoByID(-1, "", false);
    mCardBagModel->RefreshCurrDeck();
    mCardBagModel->SetCurrHomeDeckName();
    SetLobbyMainPanelActive(true);
    RedPoint::RedPointDataManager::Instance().ClearCardRedPoint();
}

void CardBagView::OnCardBtn_Click(int, const Framework::Core::ViewModelPtr& item, const EventArg&) {
    if (auto* card = dynamic_cast<CardInfoItem*>(item.get())) OpenCardInfo(card->CardID());
}

void CardBagView::OnLibraryCardBtn_Click(int index, const EventArg&) {
    if (!mCardBagModel || !mCardBagModel->CurrBookSelectDeck()) return;
    const auto& cards = mCardBagModel->DeckCardList();
    if (!cards || index < 0 || index >= cards->Count()) return;
    OpenCardInfo((*cards)[index]->CardID());
}

void CardBagView::OnDeckListBtn_Click(int index, const EventArg&) {
    if (!mCardBagModel) return;
    mCardBagModel->SetCurrBookSelectDeckInfoByIndex(index, "", true);
    mCardBagModel->RefreshCurrDeck();
    mCardBagModel->SetIsShowNoHave(false);
}

void CardBagView::OnBackBtn_Click(const EventArg&) {
    if (!mCardBagModel) return;
    // Back works in two steps: with a deck open it saves and returns to the deck overview, and the
    // next click closes the window. The save must come before the selection goes to -1, because
    // SendDeck2Ser sends the opened deck.
    if (mCardBagModel->IsOpenDeckDetail()) {
        mCardBagModel->SendDeck2Ser();
        mCardBagModel->SetCurrBookSelectDeckInfoByID(-1, "", false);
        mCardBagModel->RefreshCurrDeck();
        return;
    }
    CloseBook();
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->ClearCurrentShow(CardBagUI::kWindowName);
}

void CardBagView::OnCloseBtn_Click(const EventArg&) {
    if (!mCardBagModel) return;
    mCardBagModel->SendDeck2Ser();
    CloseBook();
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance()) fixed->Clear();
}

void CardBagView::OnAddDeckBtn_Click(const EventArg&) {
    if (mCardBagModel) mCardBagModel->AddDeck();
}

void CardBagView::OnEditDeckBtn_Click(const EventArg&) {
    if (!mCardBagModel) return;
    mCardBagModel->SetDeckEditActive(true);
    // The name as shown now is what BookDeckNameError puts back if the server refuses the edited
    // one.
    mCardBagModel->tempDeckName = mCardBagModel->CurrBookSelectDeckName();
}

void CardBagView::OnSaveDeckBtn_Click(const EventArg&) {
    if (!mCardBagModel) return;
    mCardBagModel->SetDeckEditActive(false);
    mCardBagModel->SendDeck2Ser();
}

void CardBagView::OnDelDeckBtn_Click(const EventArg&) {
    // The tip can stay open longer than this view, so its callback holds the model weakly and
    // doesn't touch the view. The first callback does nothing; the second one deletes.
    std::weak_ptr<CardBagModel> bag = mCardBagModel;
    Game::ShellHooks::tips().Open(kDeleteDeckTip, "",
                                  {[] {},
                                   [bag] {
                                       if (auto model = bag.lock()) {
                                           model->SetDeckEditActive(false);
                                           model->DelDeck();
                                       }
                                   }});
}

void CardBagView::OnKingToggleBtn_Click(const EventArg& arg) {
    if (!mCardBagModel) return;
    mCardBagModel->SetKingListActive(arg.Get<bool>(0));
    RedPoint::RedPointDataManager::Instance().ClearKingRedPoint();
}

void CardBagView::OnCardToggleBtn_Click(const EventArg& arg) {
    if (mCardBagModel) mCardBagModel->SetCardListActive(arg.Get<bool>(0));
}

void CardBagView::OnClassToggleBtn_Click(const EventArg& arg) {
    // The number is passed on as it is: 1 groups by mechanism, and a value the model doesn't know
    // gives an empty list.
    if (mCardBagModel) mCardBagModel->CardScreenOutByRace(arg.Get<int>(0));
}

void CardBagView::OnOpenFilterBtn_Click(const EventArg&) {
    if (mCardBagModel) mCardBagModel->SetFilterOpen(true);
}
void CardBagView::OnCloseFilterBtn_Click(const EventArg&) {
    if (mCardBagModel) mCardBagModel->SetFilterOpen(false);
}

void CardBagView::OnKingSelectBtn0_Click(const EventArg&) {
    if (mCardBagModel) OpenKingInfo(mCardBagModel->CurrPageKingID());
}
void CardBagView::OnDeckKingBtn_Click(const EventArg&) {
    if (mCardBagModel) OpenKingInfo(mCardBagModel->CurrDeckKingID());
}
void CardBagView::OnKingAddBtn_Click(const EventArg&) {
    if (mCardBagModel) mCardBagModel->AddKing2Deck();
}

// ---- registrations ----------------------------------------------------------------------------

// The bag panel names its card tab and its lists in its template.
[[maybe_unused]] const bool kBagFieldTypes = [] {
    UI::FieldTypes::RegisterReference<Platform::Toggle>();
    UI::FieldTypes::RegisterReference<UI::CreatListItemNoLoop>();
    return true;
}();

// CardID, IsNeedGray and isHave are registered with their setters, so assigning one by name also
// starts the matching routine. The names are looked up as written, including the small i of
// isHave.
CLIENT_CLASS(CreatUICard, "Lobby.CreatUICard", void) {
    c.Mark(UI::ComponentClass::Of<CreatUICard>());
    c.Property("mCardParent", &CreatUICard::mCardParent);
    c.Property("CardID", &CreatUICard::CardID, &CreatUICard::SetCardID);
    c.Property("IsNeedGray", &CreatUICard::IsNeedGray, &CreatUICard::SetIsNeedGray);
    c.Property("isHave", &CreatUICard::IsHave, &CreatUICard::SetIsHave);
}
CLIENT_CLASS(CardBagUI, "Lobby.CardBagUI", UI::DoTweenMode) {
    c.Mark(UI::ComponentClass::Of<CardBagUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Card/CardBagUI.prefab"});
    c.Property("MCardToggle", &CardBagUI::MCardToggle);
    c.Property("mCardlist", &CardBagUI::mCardlist);
    c.Property("mLibrarylist", &CardBagUI::mLibrarylist);
    c.Property("mDeckList", &CardBagUI::mDeckList);
    c.Property("mDeckListParent", &CardBagUI::mDeckListParent);
}
// Buttons are bound by these names, so a handler renamed in the class keeps working as long as its
// string here stays the same.
CLIENT_CLASS(CardBagView, "Lobby.CardBagView", Framework::Core::ViewController) {
    using V = CardBagView;
    c.Method("OnCardBtn_Click", &V::OnCardBtn_Click);
    c.Method("OnLibraryCardBtn_Click", &V::OnLibraryCardBtn_Click);
    c.Method("OnDeckListBtn_Click", &V::OnDeckListBtn_Click);
    c.Method("OnBackBtn_Click", &V::OnBackBtn_Click);
    c.Method("OnCloseBtn_Click", &V::OnCloseBtn_Click);
    c.Method("OnAddDeckBtn_Click", &V::OnAddDeckBtn_Click);
    c.Method("OnEditDeckBtn_Click", &V::OnEditDeckBtn_Click);
    c.Method("OnSaveDeckBtn_Click", &V::OnSaveDeckBtn_Click);
    c.Method("OnDelDeckBtn_Click", &V::OnDelDeckBtn_Click);
    c.Method("OnKingToggleBtn_Click", &V::OnKingToggleBtn_Click);
    c.Method("OnCardToggleBtn_Click", &V::OnCardToggleBtn_Click);
    c.Method("OnClassToggleBtn_Click", &V::OnClassToggleBtn_Click);
    c.Method("OnOpenFilterBtn_Click", &V::OnOpenFilterBtn_Click);
    c.Method("OnCloseFilterBtn_Click", &V::OnCloseFilterBtn_Click);
    c.Method("OnKingSelectBtn0_Click", &V::OnKingSelectBtn0_Click);
    c.Method("OnDeckKingBtn_Click", &V::OnDeckKingBtn_Click);
    c.Method("OnKingAddBtn_Click", &V::OnKingAddBtn_Click);
}

}  // namespace Lobby
