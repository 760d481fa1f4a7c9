/*
 * Turns a draw answer into the face-down cards of the reveal and tracks how far they have been
 * turned. ShowCardResult resets the state and splits the packs into a visible list and held-back
 * extras; ShowCardIndex then drives the progress, appending the extras once the visible cards are
 * turned and marking the end after that. Both work on list_, extras_ and showedExtras_, and bound
 * views learn of changes through Refresh and PropChanged.
 */
#include "lobby/shop/CardPackShowModel.h"

#include "data/tables/ItemTemplateManager.h"
#include "shell/framework/ClassRegistry.h"

namespace Lobby {

namespace {

constexpr int32_t kCardItemType1 = 1;

// The cards among `items`, face down; items without a row or not cards are left out.
template <typename Out>
void AppendCards(const google::protobuf::RepeatedPtrField<msg::Item>& items, Out&& add) {
    const auto* table = Config::ItemTemplateManager::instance();
    for (const msg::Item& item : items) {
        const Config::ItemConfig* row = table ? table->dataIdMap().Find(item.id()) : nullptr;
        if (!row || row->Type1 != kCardItemType1) continue;
        auto card = std::make_shared<CardPackShowCardItem>();
        // The row's Type2 is the card id, so the list holds card ids rather than the item ids of
        // the answer.
        card->SetCardID(row->Type2);
        add(std::move(card));
    }
}

}  // namespace

void CardPackShowCardItem::SetCardID(int32_t v) {
    cardId_ = v;
    PropChanged("CardID");
}
void CardPackShowCardItem::SetIsCardShow(bool v) {
    shown_ = v;
    PropChanged("IsCardShow");
}

void CardPackShowModel::SetCardIsShowAll(bool v) {
    showAll_ = v;
    PropChanged("CardIsShowAll");
}
void CardPackShowModel::SetIsShowNextBtn(bool v) {
    showNext_ = v;
    PropChanged("IsShowNextBtn");
}

void CardPackShowModel::ShowCardResult(
    const google::protobuf::RepeatedPtrField<msg::CardPackageAward>& awards) {
    list_->Clear();
    SetCardIsShowAll(false);
    SetIsShowNextBtn(false);
    extras_.clear();
    // Must be reset with the rest: left true from an earlier reveal, it would make ShowCardIndex
    // end this one without bringing in its extras.
    showedExtras_ = false;
    for (const msg::CardPackageAward& pack : awards) {
        // Must awards are not read, so a pack without random groups adds nothing; groups after the
        // second are ignored.
        if (pack.randomawards_size() == 0) continue;
        AppendCards(pack.randomawards(0).awards(),
                    [&](CardPackShowCardItemPtr c) { list_->Add(std::move(c)); });
        if (pack.randomawards_size() > 1)
            AppendCards(pack.randomawards(1).awards(),
                        [&](CardPackShowCardItemPtr c) { extras_.push_back(std::move(c)); });
    }
    list_->Refresh();
    PropChanged("ShowCardList");  // fixed cell arrays rebuild on the announcement
}

void CardPackShowModel::ShowCardIndex(int nIndex) {
    if (nIndex >= 0 && nIndex < list_->Count()) (*list_)[nIndex]->SetIsCardShow(true);
    const bool anyDown =
        list_->Find([](const CardPackShowCardItemPtr& c) { return !c->IsCardShow(); }) != nullptr;
    if (!anyDown) {
        // With 15 cards and 2 extras, turning the fifteenth grows the list to 17 and shows the
        // next button; turning the last extra comes here again with showedExtras_ set and ends the
        // reveal. Without extras the fifteenth card ends it directly.
        if (showedExtras_ || extras_.empty()) {
            SetCardIsShowAll(true);
            SetIsShowNextBtn(false);
        } else {
            showedExtras_ = true;
            SetIsShowNextBtn(true);
            // The list shares these objects with extras_, so turning an extra shows in both.
            for (const CardPackShowCardItemPtr& extra : extras_) list_->Add(extra);
            list_->Refresh();
            PropChanged("ShowCardList");
            return;
        }
    }
    list_->Refresh();
}

void CardPackShowModel::ClearShowCard() {
    list_->Clear();
    list_->Refresh();
    PropChanged("ShowCardList");
    SetCardIsShowAll(false);
}

int CardPackShowModel::GetFirstNotShownCardIndex() const {
    // Extras are appended, so right after 15 normal cards are turned this finds index 15, the
    // first extra.
    const int at =
        list_->FindIndex([](const CardPackShowCardItemPtr& c) { return !c->IsCardShow(); });
    return at < 0 ? 0 : at;
}

CLIENT_CLASS(CardPackShowCardItem, "Lobby.CardPackShowCardItem", Framework::Core::ViewModel) {
    using M = CardPackShowCardItem;
    const Framework::Core::DataBindingAttribute b{};
    c.Property("CardID", &M::CardID, &M::SetCardID).Mark(b);
    c.Property("IsCardShow", &M::IsCardShow, &M::SetIsCardShow).Mark(b);
}

CLIENT_CLASS(CardPackShowModel, "Lobby.CardPackShowModel", Framework::Core::ViewModel) {
    using M = CardPackShowModel;
    const Framework::Core::DataBindingAttribute b{};
    c.Property("ShowCardList", [](const M& m) { return m.ShowCardList(); }).Mark(b);
    c.Property("CardIsShowAll", &M::CardIsShowAll, &M::SetCardIsShowAll).Mark(b);
    c.Property("IsShowNextBtn", &M::IsShowNextBtn, &M::SetIsShowNextBtn).Mark(b);
}

}  // namespace Lobby
