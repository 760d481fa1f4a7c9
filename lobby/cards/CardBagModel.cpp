/*
 * Keeps the lobby's view state for decks, the card bag and king pages, and announces changes to
 * bound views by property name. Server data enters through the card bag first, since decks arrive
 * as card series and are resolved against bag entries. Selecting a deck stores its id and name,
 * and RefreshCurrDeck then turns that id into the deck model, its cards and its king. Card entries
 * are shared pointers, held by both the bag and its filtered groups, so a flag set on one shows in
 * both. The registrations at the end tie property names to getters, setters and the properties
 * they depend on.
 */
#include "lobby/cards/CardBagModel.h"

#include "containers/GLog.h"
#include "data/player/GameEvents.h"
#include "data/player/ItemDataManager.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/SkillTemplateManager.h"
#include "lobby/core/HomeMsgProxy.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/GameRoot.h"
#include "shell/framework/EventManager.h"
#include "shell/utility/PlayerPrefsKey.h"

namespace Lobby {

namespace {

// Compares instead of subtracting, so large values of opposite sign cannot overflow. Order(3, 5)
// gives -1, Order(5, 3) gives 1 and equal values give 0.
int Order(int32_t a, int32_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool IsEmpty(const std::string& s) {
    return s.empty();
}

}  // namespace

// The lists are created here because the methods below dereference them without a null check.
CardBagModel::CardBagModel()
    : deckInfoList_(std::make_shared<CardDeckList>()),
      deckCardList_(std::make_shared<CardInfoList>()),
      cardBagList_(std::make_shared<CardInfoList>()),
      currCardBagList_(std::make_shared<Framework::Core::ObservableList<CardTypeListPtr>>()),
      kinglist_(std::make_shared<Framework::Core::ObservableList<KingModelPtr>>()) {}

// Gives null as long as the data root does not exist, so callers test the result before reading
// items or kings.
LogicData::ItemDataManager* CardBagModel::itemData() {
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
    return root ? &root->itemDataManager() : nullptr;
}

// ---- decks
// ----------------------------------------------------------------------------------------

void CardBagModel::SetCurrBookSelectDeckID(int64_t v) {
    // The setters store first and notify second, so a listener that reads the property back gets
    // the new value. They also notify when the value has not changed.
    currBookSelectDeckId_ = v;
    PropChanged("CurrBookSelectDeckID");
}
void CardBagModel::SetCurrBookSelectDeckName(std::string v) {
    currBookSelectDeckName_ = std::move(v);
    PropChanged("CurrBookSelectDeckName");
}
void CardBagModel::SetCurrDeckKingID(int32_t v) {
    currDeckKingId_ = v;
    PropChanged("CurrDeckKingID");
}
void CardBagModel::SetIsOpenDeckDetail(bool v) {
    isOpenDeckDetail_ = v;
    PropChanged("IsOpenDeckDetail");
}
void CardBagModel::SetDeckEditActive(bool v) {
    deckEditActive_ = v;
    PropChanged("DeckEditActive");
}
void CardBagModel::SetCurrHomeDeckName(std::string v) {
    currHomeDeckName_ = std::move(v);
    PropChanged("CurrHomeDeckName");
}

// Find yields a pointer to the list's own element, so the shared pointer is copied out before
// returning. The result stays valid if the list is later cleared, and is null when no deck has the
// id.
CardDeckModelPtr CardBagModel::FindDeck(int64_t id) const {
    const CardDeckModelPtr* found =
        deckInfoList_->Find([id](const CardDeckModelPtr& d) { return d->DeckID() == id; });
    return found ? *found : nullptr;
}

// Looked up by id on every call instead of being cached, so it follows rebuilds of the deck list.
// It is null while the stored id matches no listed deck.
CardDeckModelPtr CardBagModel::CurrHomeDeck() const {
    return FindDeck(CurrHomeDeckID);
}
// With no home deck the answer is false, the opposite of CurrBookSelectDeckIsFull below.
bool CardBagModel::CurrHomeDeckIsFull() const {
    CardDeckModelPtr deck = CurrHomeDeck();
    return deck && deck->DeckIsFull();
}
// With no selected deck the answer is true. CheckCurrBookSelectDeckIsFull answers false in that
// case, so the two are not interchangeable.
bool CardBagModel::CurrBookSelectDeckIsFull() const {
    return !currBookSelectDeck_ || currBookSelectDeck_->DeckIsFull();
}

std::string CardBagModel::DefaultDeckName(int number) {
    return Config::GameUtility::GetLanguageByKey(std::string_view("sys_deck_1"), number);
}

// Clears the selection before asking for decks. The id -1 means no selection, so RefreshCurrDeck
// finds no model and falls back to an empty card list and king 0.
void CardBagModel::InitializeData() {
    SetCurrBookSelectDeckID(-1);
    RefreshCurrDeck();
    if (HomeMsgProxy* proxy = Game::GameRoot::GetProxy<HomeMsgProxy>()) proxy->ReqGetDecks();
    // Written straight to the field, so unlike SetIsShowNoHave this neither regroups the cards nor
    // notifies.
    mIsShowNoHave = false;
}

// Rebuilds the deck list from a server message. The card bag must be filled first, because the
// message names card series and the bag supplies the card id for each one. A series that is not in
// the bag is logged and left out of its deck.
void CardBagModel::DecksFromS2CDecks(const msg::Decks& decks) {
    deckInfoList_->Clear();
    for (const msg::Deck& deck : decks.decks()) {
        auto model = std::make_shared<CardDeckModel>(deck.deckid(), deck.name());
        for (int32_t seriesId : deck.cardtypes()) {
            // The entry's card id is the one ItemFromS2CItem put there, so the deck gets the
            // player's highest level of that series.
            const CardInfoItemPtr* entry = cardBagList_->Find(
                [seriesId](const CardInfoItemPtr& c) { return c->CardSeriesID() == seriesId; });
            if (entry)
                model->AddCard2Deck((*entry)->CardID());
            else
                Qk::GLog::LogError("牌组里存在未获取的卡牌");
        }
        model->AddKingDeck(deck.king());
        deckInfoList_->Add(std::move(model));
    }
    // Ids are 64-bit, so they are compared directly and not through Order, which takes 32-bit
    // values. AddDeck relies on this ascending order when it derives the next id.
    deckInfoList_->Sort([](const CardDeckModelPtr& a, const CardDeckModelPtr& b) {
        return a->DeckID() < b->DeckID() ? -1 : (a->DeckID() > b->DeckID() ? 1 : 0);
    });
    // Runs after the sort because a blank name is replaced by one based on position. If decks 7
    // and 3 arrive and 7 has no name, it sorts to index 1 and gets default name number 2.
    for (int i = 0; i < deckInfoList_->Count(); ++i)
        if (IsEmpty((*deckInfoList_)[i]->DeckName()))
            (*deckInfoList_)[i]->SetDeckName(DefaultDeckName(i + 1));
    deckInfoList_->Refresh();
    // Has to follow the rebuild and naming, since it looks the home deck up in the new list and
    // may fall back to its first deck.
    SetCurrHomeDeckName();
    DeckIsRefresh = true;
}

// Stores id, name and open state only. The deck model, its cards and its king change when
// RefreshCurrDeck runs afterwards. A blank name is filled from the deck only when the detail is
// being opened.
void CardBagModel::SetCurrBookSelectDeckInfoByID(int64_t id, const std::string& name, bool isOpen) {
    std::string shown = name;
    if (isOpen && shown.empty())
        if (CardDeckModelPtr deck = FindDeck(id)) shown = deck->DeckName();
    SetIsOpenDeckDetail(isOpen);
    SetCurrBookSelectDeckID(id);
    // The name to go back to when the server refuses an edited one.
    tempDeckName = shown;
    SetCurrBookSelectDeckName(std::move(shown));
}

// Variant that takes a list position. An index outside the list leaves the id at -1, which means
// no selection.
void CardBagModel::SetCurrBookSelectDeckInfoByIndex(int index, const std::string& name,
                                                    bool isOpen) {
    int64_t id = -1;
    std::string shown = name;
    if (isOpen && shown.empty() && index >= 0 && index < deckInfoList_->Count() &&
        (*deckInfoList_)[index]) {
        id = (*deckInfoList_)[index]->DeckID();
        shown = (*deckInfoList_)[index]->DeckName();
    }
    SetIsOpenDeckDetail(isOpen);
    SetCurrBookSelectDeckID(id);
    // Copied before the next statement moves the string away.
    tempDeckName = shown;
    SetCurrBookSelectDeckName(std::move(shown));
}

// Turns the selected id into the deck model and brings the card list, king and bag flags in line
// with it. Call it after changing the id, as the id setter does not do this.
void CardBagModel::RefreshCurrDeck() {
    currBookSelectDeck_ = FindDeck(currBookSelectDeckId_);
    PropChanged("CurrBookSelectDeck");
    if (currBookSelectDeck_) {
        deckCardList_ = currBookSelectDeck_->DeckCardList();
        PropChanged("DeckCardList");
        SetCurrDeckKingID(currBookSelectDeck_->KingID());
    } else {
        // A new list replaces the pointer instead of clearing the list in place, because the old
        // pointer came from the previously selected deck and clearing it would empty that list.
        deckCardList_ = std::make_shared<CardInfoList>();
        PropChanged("DeckCardList");
        SetCurrDeckKingID(0);
    }
    // Comes last because the bag flags are worked out from the deck model assigned above.
    RefreshCurrCardList();
}

// Flags the bag entries whose card id is in the selected deck; with no deck selected the flags are
// all false. The group list is refreshed too because its groups hold the same entries.
void CardBagModel::RefreshCurrCardList() {
    for (const CardInfoItemPtr& entry : *cardBagList_)
        entry->SetCardInLibrary(currBookSelectDeck_ &&
                                currBookSelectDeck_->GetCardIsInDeck(entry->CardID()));
    cardBagList_->Refresh();
    if (currBookSelectDeck_) currBookSelectDeck_->DeckCardList()->Refresh();
    currCardBagList_->Refresh();
}

// Edits the selected deck's model and then recomputes the bag flags. It does not call
// SendDeck2Ser, so saving is a separate step.
void CardBagModel::AddCard2Deck(int32_t cardId) {
    if (!currBookSelectDeck_) return;
    currBookSelectDeck_->AddCard2Deck(cardId);
    RefreshCurrCardList();
    deckInfoList_->Refresh();
}

void CardBagModel::RemoveCardInDeck(int32_t cardId) {
    if (!currBookSelectDeck_) return;
    currBookSelectDeck_->RemoveCardInDeck(cardId);
    RefreshCurrCardList();
    deckInfoList_->Refresh();
}

// Does nothing once kMaxDecks decks exist. Otherwise it adds a deck, selects it, sends it and
// loads it into the view state, in that order.
void CardBagModel::AddDeck() {
    if (deckInfoList_->Count() > kMaxDecks - 1) return;
    // The list is sorted by id, so the last deck has the highest. Decks 1, 2 and 5 give 6, while
    // an empty list starts at 1.
    const int64_t id = deckInfoList_->Count() == 0
                           ? 1
                           : (*deckInfoList_)[deckInfoList_->Count() - 1]->DeckID() + 1;
    auto deck = std::make_shared<CardDeckModel>(id, DefaultDeckName(deckInfoList_->Count() + 1));
    // The name is taken before the next line moves the pointer out of deck.
    const std::string name = deck->DeckName();
    deckInfoList_->Add(std::move(deck));
    deckInfoList_->Refresh();
    // Must precede SendDeck2Ser, which finds the deck to send through the selected id and sends
    // the selected name.
    SetCurrBookSelectDeckInfoByID(id, name, true);
    SendDeck2Ser();
    RefreshCurrDeck();
}

// Works only while the deck detail is open. The server request goes first because it looks the
// model up in the list, from which the deck is then removed.
void CardBagModel::DelDeck() {
    if (!isOpenDeckDetail_) return;
    // Kept in a local because the lambda below captures it by value.
    const int64_t id = currBookSelectDeckId_;
    DelDeck2Ser();
    if (id < 0) return;
    deckInfoList_->RemoveAll([id](const CardDeckModelPtr& d) { return d->DeckID() == id; });
    deckInfoList_->Refresh();
    SetCurrBookSelectDeckInfoByID(-1, "", false);
    RefreshCurrDeck();
}

void CardBagModel::SendDeck2Ser() {
    if (currBookSelectDeckId_ < 0) return;
    // The edited name goes with the save; the deck takes it once the server accepts it.
    if (CardDeckModelPtr deck = FindDeck(currBookSelectDeckId_))
        deck->SendDeck2Server(currBookSelectDeckName_);
}

// Needs the deck to be still listed, since the model found there makes the request. A negative id
// means nothing is selected.
void CardBagModel::DelDeck2Ser() {
    if (currBookSelectDeckId_ < 0) return;
    if (currBookSelectDeckId_ == CurrHomeDeckID && deckInfoList_->Count() > 0)
        CurrHomeDeckID = (*deckInfoList_)[0]->DeckID();
    if (CardDeckModelPtr deck = FindDeck(currBookSelectDeckId_)) deck->DelDeck2Server();
}

// Remembers the name as it was before typing starts, so BookDeckNameError can put it back.
void CardBagModel::BeginDeckNameEdit() {
    tempDeckName = currBookSelectDeckName_;
    SetDeckEditActive(true);
}

// Commits the edited name to the deck model and makes it the new name to fall back on. The home
// deck name is recomputed as well, because the edited deck may be the home deck.
void CardBagModel::SyncCurrBookDeckName() {
    if (currBookSelectDeckId_ < 0) return;
    if (CardDeckModelPtr deck = FindDeck(currBookSelectDeckId_)) {
        deck->SetDeckName(currBookSelectDeckName_);
        tempDeckName = currBookSelectDeckName_;
    }
    SetCurrHomeDeckName();
}

void CardBagModel::BookDeckNameError() {
    SetCurrBookSelectDeckName(tempDeckName);
}

// Takes a list position but stores the deck's id, so the pick does not depend on list order. An
// index out of range leaves both the current pick and the stored preference alone.
void CardBagModel::SetCurrHomeDeckID(int index) {
    if (index < 0 || index >= deckInfoList_->Count()) return;
    CurrHomeDeckID = (*deckInfoList_)[index]->DeckID();
    Platform::PlayerPrefs::SetFloat(UtilitySet::PlayerPrefsKey::CurrSelectDeck(),
                                    static_cast<float>(CurrHomeDeckID));
    SetCurrHomeDeckName();
}

// Recomputes the shown name from the home deck id. If no listed deck has that id, the first deck
// takes over; with an empty list the old name stays. The event is sent in all three cases.
void CardBagModel::SetCurrHomeDeckName() {
    if (CardDeckModelPtr deck = CurrHomeDeck()) {
        SetCurrHomeDeckName(deck->DeckName());
    } else if (deckInfoList_->Count() > 0) {
        // Not stored: the player's own pick stays in the preferences.
        CurrHomeDeckID = (*deckInfoList_)[0]->DeckID();
        SetCurrHomeDeckName((*deckInfoList_)[0]->DeckName());
    }
    Framework::Core::EventManager::Instance().Distribute(GameEvent::kEventSetHomeDeckName);
}

// The same as having at least kMaxCards cards. No selected deck counts as not full.
bool CardBagModel::CheckCurrBookSelectDeckIsFull() const {
    return currBookSelectDeck_ &&
           currBookSelectDeck_->DeckCardList()->Count() > CardDeckModel::kMaxCards - 1;
}

// Moves deck cards to the card id that the bag now holds for the same series, so decks follow
// upgrades. Run it after ItemFromS2CItem has updated the bag; a card whose series is not in the
// bag keeps its id.
void CardBagModel::RefreshDeckInfoListMaxLevel() {
    for (const CardDeckModelPtr& deck : *deckInfoList_)
        for (const CardInfoItemPtr& card : *deck->DeckCardList()) {
            const int32_t series = card->CardSeriesID();
            const CardInfoItemPtr* entry = cardBagList_->Find(
                [series](const CardInfoItemPtr& c) { return c->CardSeriesID() == series; });
            if (entry) card->SetCardID((*entry)->CardID());
        }
}

// ---- card bag list and groups
// ---------------------------------------------------------------------

void CardBagModel::SetCardFilterType(int32_t v) {
    cardFilterType_ = v;
    PropChanged("CardFilterType");
}

void CardBagModel::SetIsShowNoHave(bool v) {
    mIsShowNoHave = v;
    // Grouping reads the flag, so it has to be set before this call.
    CardScreen();
    PropChanged("IsShowNoHave");
}

// Starts from the table's level 1 cards, then overlays what the player owns. If a series begins
// with card 101 and the player's best is 103, its entry changes from 101 to 103 and is marked as
// owned. Entries without an owned card stay unmarked.
void CardBagModel::ItemFromS2CItem() {
    CardFromTable();
    const auto* table = Config::CardTemplateManager::instance();
    if (LogicData::ItemDataManager* items = itemData()) {
        for (int32_t cardId : items->GetMaxLevelCards()) {
            const Config::CardConfig* row = table ? table->dataIdMap().Find(cardId) : nullptr;
            const int32_t series = row ? row->SeriesID : 0;
            const CardInfoItemPtr* found = cardBagList_->Find(
                [series](const CardInfoItemPtr& c) { return c->CardSeriesID() == series; });
            CardInfoItemPtr entry = found ? *found : nullptr;
            // An owned card with no matching series is logged but still added, so it stays visible
            // in the bag.
            if (!entry) {
                Qk::GLog::LogError("卡牌的服务器数据和表数据不匹配");
                entry = std::make_shared<CardInfoItem>(cardId);
                cardBagList_->Add(entry);
            }
            entry->SetCardID(cardId);
            entry->SetIsHave(true);
        }
    }
    // Sorted before grouping, because groups and the cards in them keep the order of the bag.
    cardBagList_->Sort(&CardBagModel::CompareTwoHeroByRace);
    CardScreenOutByRace(cardFilterType_);
}

// Refills the bag with unowned entries. Without a card table the bag is left empty.
void CardBagModel::CardFromTable() {
    cardBagList_->Clear();
    const auto* table = Config::CardTemplateManager::instance();
    if (!table) return;
    for (const auto& entry : table->dataIdMap()) {
        const Config::CardConfig& row = entry.row;
        // Taking level 1 rows alone keeps a series from appearing once for each of its levels.
        if (row.Type != 2 && row.Level == 1)
            cardBagList_->Add(std::make_shared<CardInfoItem>(row.ID));
    }
}

// Splits the bag into groups by race or class; any other type leaves the group list empty. A group
// is created when its first visible card is met, so a race or class with no visible card has no
// group.
void CardBagModel::CardScreenOutByRace(int32_t type) {
    currCardBagList_->Clear();
    const bool byRace = type == static_cast<int32_t>(CardScreenType::Race);
    const bool byClass = type == static_cast<int32_t>(CardScreenType::Class);
    if (byRace || byClass) {
        // A card without a table row gets key 0 and is grouped under it.
        const auto keyOf = [byRace](const CardInfoItemPtr& c) {
            const Config::CardConfig* row = c->CardConfig();
            return row ? (byRace ? row->Race : row->Class) : 0;
        };
        for (const CardInfoItemPtr& entry : *cardBagList_) {
            if (!entry->IsHave() && !mIsShowNoHave) continue;
            const int32_t key = keyOf(entry);
            const CardTypeListPtr* found = currCardBagList_->Find(
                [key](const CardTypeListPtr& g) { return g->TypeID() == key; });
            CardTypeListPtr group = found ? *found : nullptr;
            if (!group) {
                group = std::make_shared<CardTypeList>();
                group->SetScreenType(type);
                group->SetTypeID(key);
                // The language key is the prefix plus the number, so race 3 looks up
                // "global_race_name_3".
                group->SetScreenName(Config::GameUtility::GetLanguageByKey(
                    (byRace ? "global_race_name_" : "global_mechanism_name_") +
                    std::to_string(key)));
                // Counts the whole bag, including cards hidden by the filter. With 10 cards of a
                // race, 3 of them owned and unowned ones hidden, the group lists 3 cards and has a
                // total of 10.
                int32_t total = 0;
                for (const CardInfoItemPtr& c : *cardBagList_)
                    if (keyOf(c) == key) ++total;
                group->SetScreenTotal(total);
                currCardBagList_->Add(group);
            }
            entry->IsHaveNestList = true;
            group->CardList()->Add(entry);
        }
    }
    // Remembers the type so that CardScreen can repeat the same grouping later.
    SetCardFilterType(type);
    currCardBagList_->Refresh();
}

void CardBagModel::CardScreen() {
    CardScreenOutByRace(cardFilterType_);
}

// Compares by the chosen key, then cost, then quality, then card id. Two cards of the same race
// costing 3 and 5 give -1 without looking at quality. A null card compares as equal to anything.
int CardBagModel::CompareTwoCardByType(const CardInfoItemPtr& a, const CardInfoItemPtr& b,
                                       CardSortType sortType) {
    if (!a || !b) return 0;
    const Config::CardConfig* ra = a->CardConfig();
    const Config::CardConfig* rb = b->CardConfig();
    // A missing table row reads as 0, so such cards sort before those with positive values.
    const auto field = [](const Config::CardConfig* r, int32_t Config::CardConfig::*f) {
        return r ? r->*f : 0;
    };
    int byKey = 0;
    switch (sortType) {
        case CardSortType::Race:
            byKey =
                Order(field(ra, &Config::CardConfig::Race), field(rb, &Config::CardConfig::Race));
            break;
        case CardSortType::Cost:
            byKey = Order(a->CardCost(), b->CardCost());
            break;
        case CardSortType::Power:
            byKey = Order(a->CardPower(), b->CardPower());
            break;
        case CardSortType::Quality:
            byKey = Order(field(ra, &Config::CardConfig::Quality),
                          field(rb, &Config::CardConfig::Quality));
            break;
        case CardSortType::TableID:
            byKey = Order(a->CardID(), b->CardID());
            break;
        default:
            break;
    }
    if (byKey) return byKey;
    if (int byCost = Order(a->CardCost(), b->CardCost())) return byCost;
    if (int byQuality =
            Order(field(ra, &Config::CardConfig::Quality), field(rb, &Config::CardConfig::Quality)))
        return byQuality;
    return Order(a->CardID(), b->CardID());
}

// Fixes the sort key so the comparison has the two-argument form that the list's Sort takes.
int CardBagModel::CompareTwoHeroByRace(const CardInfoItemPtr& a, const CardInfoItemPtr& b) {
    return CompareTwoCardByType(a, b, CardSortType::Race);
}
int CardBagModel::CompareTwoHeroByCost(const CardInfoItemPtr& a, const CardInfoItemPtr& b) {
    return CompareTwoCardByType(a, b, CardSortType::Cost);
}

// ---- king pages
// -----------------------------------------------------------------------------------

void CardBagModel::SetCurrPageKingID(int32_t v) {
    currPageKingId_ = v;
    PropChanged("CurrPageKingID");
}
void CardBagModel::SetCurrKingDesc(std::string v) {
    currKingDesc_ = std::move(v);
    PropChanged("CurrKingDesc");
}
void CardBagModel::SetIsKingNoAdd(bool v) {
    isKingNoAdd_ = v;
    PropChanged("IsKingNoAdd");
}
void CardBagModel::SetIsFirstKing(bool v) {
    isFirstKing_ = v;
    PropChanged("IsFirstKing");
}
void CardBagModel::SetIsEndKing(bool v) {
    isEndKing_ = v;
    PropChanged("IsEndKing");
}

// Uses the page's index as a position in kinglist_, so it depends on the list being in page order,
// as InitKingList builds it. No page, or an index outside the list, gives false.
bool CardBagModel::CurrKingHave() const {
    if (!CurrKingPage) return false;
    const int32_t index = CurrKingPage->KingIndex;
    return index >= 0 && index < kinglist_->Count() && (*kinglist_)[index] &&
           (*kinglist_)[index]->KingHave();
}

// Builds one entry per page in page order, then fills in config and count for the owned kings.
// Kings that are not owned keep their default values, and owned kings without a page are skipped.
void CardBagModel::InitKingList(const std::vector<KingPage>& pages) {
    kinglist_->Clear();
    for (const KingPage& page : pages) {
        auto king = std::make_shared<KingModel>();
        king->KingID = page.KingID;
        kinglist_->Add(std::move(king));
    }
    LogicData::ItemDataManager* items = itemData();
    if (!items) return;
    for (const LogicData::KingData& owned : items->kingDataArray()) {
        if (!owned.config) continue;
        const int32_t id = owned.config->ID;
        const KingModelPtr* entry =
            kinglist_->Find([id](const KingModelPtr& k) { return k->KingID == id; });
        if (!entry) continue;
        (*entry)->KingConfig = owned.config;
        (*entry)->KingCount = owned.count;
    }
}

void CardBagModel::SetKingPage(const KingPage& page) {
    // Assigned before the id is announced, because CurrKingHave is registered as related to
    // CurrPageKingID and reads this page.
    CurrKingPage = page;
    SetCurrPageKingID(page.KingID);
    const auto* kings = Config::KingTemplateManager::instance();
    const Config::KingConfig* king = kings ? kings->dataIdMap().Find(page.KingID) : nullptr;
    if (king) {
        const auto* skills = Config::SkillTemplateManager::instance();
        // Skill id 0, a missing skill table and an unknown skill all give no text, so a king with
        // one skill shows just that description.
        const auto describe = [skills](int32_t skillId) -> std::optional<std::string> {
            const Config::SkillConfig* skill =
                skills && skillId != 0 ? skills->dataIdMap().Find(skillId) : nullptr;
            if (!skill) return std::nullopt;
            return Config::GameUtility::GetLanguageByKey(skill->descIndex);
        };
        std::string desc = describe(king->SkillID_1).value_or("");
        // The second description is appended directly, with no separator between the two.
        if (auto second = describe(king->SkillID_2)) desc += *second;
        SetCurrKingDesc(std::move(desc));
    }
    UpdateKingPageElement();
}

// Derives the page's button and end flags from the page, the king list and the deck's king, so it
// must run again when one of these changes. With 5 kings, index 0 is the first and index 4 the
// end; a single king is both.
void CardBagModel::UpdateKingPageElement() {
    SetIsKingNoAdd(IsKingAddDeck() && CurrKingPage && currDeckKingId_ != CurrKingPage->KingID);
    SetIsFirstKing(CurrKingPage && CurrKingPage->KingIndex == 0);
    SetIsEndKing(CurrKingPage && CurrKingPage->KingIndex >= kinglist_->Count() - 1);
}

// Gives the selected deck the king of the current page. Without a page, a selected deck or an
// index inside the king list, nothing happens.
void CardBagModel::AddKing2Deck() {
    if (!CurrKingPage || CurrKingPage->KingIndex < 0 ||
        CurrKingPage->KingIndex >= kinglist_->Count() || !currBookSelectDeck_)
        return;
    // Set before UpdateKingPageElement, which compares it with the page's king and so turns
    // IsKingNoAdd off.
    SetCurrDeckKingID(CurrKingPage->KingID);
    currBookSelectDeck_->AddKingDeck(currDeckKingId_);
    deckInfoList_->Refresh();
    UpdateKingPageElement();
}

// Fills the list with owned kings only, in the order of the item data and not of the pages. An
// owned king without a config is kept with id 0, whereas InitKingList skips it.
void CardBagModel::KingFromS2CItem() {
    kinglist_->Clear();
    LogicData::ItemDataManager* items = itemData();
    if (!items) return;
    for (const LogicData::KingData& owned : items->kingDataArray()) {
        auto king = std::make_shared<KingModel>();
        king->KingID = owned.config ? owned.config->ID : 0;
        king->KingConfig = owned.config;
        king->KingCount = owned.count;
        kinglist_->Add(std::move(king));
    }
}

// ---- bindable switches
// ----------------------------------------------------------------------------

void CardBagModel::SetSelectCardID(int32_t v) {
    selectCardId_ = v;
    PropChanged("SelectCardID");
}
void CardBagModel::SetIsOpenCardInfo(bool v) {
    isOpenCardInfo_ = v;
    PropChanged("IsOpenCardInfo");
}
void CardBagModel::SetKingListActive(bool v) {
    kingListActive_ = v;
    PropChanged("KingListActive");
}
void CardBagModel::SetCardListActive(bool v) {
    cardListActive_ = v;
    PropChanged("CardListActive");
}
void CardBagModel::SetFilterOpen(bool v) {
    filterOpen_ = v;
    PropChanged("FilterOpen");
}

// ---- registrations
// --------------------------------------------------------------------------------

void CardTypeList::SetTypeID(int32_t v) {
    // Holds a race or a class number depending on ScreenType, and is the key CardScreenOutByRace
    // uses to find an existing group.
    typeId_ = v;
    PropChanged("TypeID");
}
void CardTypeList::SetScreenType(int32_t v) {
    screenType_ = v;
    PropChanged("ScreenType");
}
void CardTypeList::SetScreenName(std::string v) {
    screenName_ = std::move(v);
    PropChanged("ScreenName");
}
void CardTypeList::SetScreenTotal(int32_t v) {
    screenTotal_ = v;
    PropChanged("ScreenTotal");
}

CLIENT_CLASS(CardTypeList, "Lobby.CardTypeList", Framework::Core::ViewModel) {
    using M = CardTypeList;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    c.Property("TypeID", &M::TypeID, &M::SetTypeID).Mark(DataBindingAttribute{});
    c.Property("ScreenType", &M::ScreenType, &M::SetScreenType).Mark(DataBindingAttribute{});
    c.Property(
         "ScreenName", [](const M& m) { return m.ScreenName(); }, &M::SetScreenName)
        .Mark(DataBindingAttribute{});
    c.Property("ScreenTotal", &M::ScreenTotal, &M::SetScreenTotal).Mark(DataBindingAttribute{});
    c.Property("CardList", [](const M& m) { return m.CardList(); }).Mark(DataBindingAttribute{});
    // Has no setter and no notification of its own here; it is registered as depending on
    // CardList.
    c.Property("ScreenNum", &M::ScreenNum)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CardList"});
}

// These properties are registered without setters. CardBagModel writes the fields directly, and
// those writes announce nothing.
CLIENT_CLASS(KingModel, "Lobby.KingModel", Framework::Core::ViewModel) {
    using M = KingModel;
    using Framework::Core::DataBindingAttribute;
    c.Property("KingIndex", [](const M& m) { return m.KingIndex; }).Mark(DataBindingAttribute{});
    c.Property("KingID", [](const M& m) { return m.KingID; }).Mark(DataBindingAttribute{});
    c.Property("KingConfig", [](const M& m) { return m.KingConfig; }).Mark(DataBindingAttribute{});
    c.Property("KingCount", [](const M& m) { return m.KingCount; }).Mark(DataBindingAttribute{});
    c.Property("KingHave", &M::KingHave).Mark(DataBindingAttribute{});
}

// The names here must match the strings passed to PropChanged and those listed in the related
// attributes, since the text is all that links them.
CLIENT_CLASS(CardBagModel, "Lobby.CardBagModel", Framework::Core::ViewModel) {
    using M = CardBagModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    const DataBindingAttribute bind{};
    // Decks.
    c.Property("DeckInfoList", [](const M& m) { return m.DeckInfoList(); }).Mark(bind);
    // Writing through this binding changes the id alone; the deck model and its cards follow when
    // RefreshCurrDeck runs.
    c.Property("CurrBookSelectDeckID", &M::CurrBookSelectDeckID, &M::SetCurrBookSelectDeckID)
        .Mark(bind);
    c.Property(
         "CurrBookSelectDeckName", [](const M& m) { return m.CurrBookSelectDeckName(); },
         &M::SetCurrBookSelectDeckName)
        .Mark(bind);
    c.Property("CurrBookSelectDeck", [](const M& m) { return m.CurrBookSelectDeck(); }).Mark(bind);
    c.Property("DeckCardList", [](const M& m) { return m.DeckCardList(); }).Mark(bind);
    c.Property("CurrDeckKingID", &M::CurrDeckKingID, &M::SetCurrDeckKingID).Mark(bind);
    c.Property("IsOpenDeckDetail", &M::IsOpenDeckDetail, &M::SetIsOpenDeckDetail).Mark(bind);
    c.Property("DeckEditActive", &M::DeckEditActive, &M::SetDeckEditActive).Mark(bind);
    c.Property("DeckIsRefresh", [](const M& m) { return m.DeckIsRefresh; }).Mark(bind);
    // SetCurrHomeDeckName has two overloads, so a lambda picks the one that takes a string; a bare
    // member pointer would be ambiguous.
    c.Property(
         "CurrHomeDeckName", [](const M& m) { return m.CurrHomeDeckName(); },
         [](M& m, std::string v) { m.SetCurrHomeDeckName(std::move(v)); })
        .Mark(bind);
    // Computed on demand and never announced itself, so it hangs on the name, which is set
    // whenever a home deck is resolved.
    c.Property("CurrHomeDeck", &M::CurrHomeDeck)
        .Mark(bind)
        .Mark(DataBindingRelatedAttribute{"CurrHomeDeckName"});
    // Completes a chain: the name leads to the deck, and the deck leads to this value.
    c.Property("CurrHomeDeckIsFull", &M::CurrHomeDeckIsFull)
        .Mark(bind)
        .Mark(DataBindingRelatedAttribute{"CurrHomeDeck"});
    c.Property("CurrBookSelectDeckIsFull", &M::CurrBookSelectDeckIsFull)
        .Mark(bind)
        .Mark(DataBindingRelatedAttribute{"CurrBookSelectDeck"});
    // Card bag list and groups.
    c.Property("CardBagList", [](const M& m) { return m.CardBagList(); }).Mark(bind);
    c.Property("CurrCardBagList", [](const M& m) { return m.CurrCardBagList(); }).Mark(bind);
    // The setter stores the type without regrouping. CardScreen has to run for the groups to
    // follow.
    c.Property("CardFilterType", &M::CardFilterType, &M::SetCardFilterType).Mark(bind);
    c.Property("IsShowNoHave", &M::IsShowNoHave, &M::SetIsShowNoHave).Mark(bind);
    // King pages.
    c.Property("Kinglist", [](const M& m) { return m.Kinglist(); }).Mark(bind);
    c.Property("CurrPageKingID", &M::CurrPageKingID, &M::SetCurrPageKingID).Mark(bind);
    c.Property(
         "CurrKingDesc", [](const M& m) { return m.CurrKingDesc(); }, &M::SetCurrKingDesc)
        .Mark(bind);
    c.Property("IsKingNoAdd", &M::IsKingNoAdd, &M::SetIsKingNoAdd).Mark(bind);
    c.Property("IsFirstKing", &M::IsFirstKing, &M::SetIsFirstKing).Mark(bind);
    c.Property("IsEndKing", &M::IsEndKing, &M::SetIsEndKing).Mark(bind);
    c.Property("CurrKingHave", &M::CurrKingHave)
        .Mark(bind)
        .Mark(DataBindingRelatedAttribute{"CurrPageKingID"});
    // Depends on two properties, given as one comma-separated string.
    c.Property("IsKingAddDeck", &M::IsKingAddDeck)
        .Mark(bind)
        .Mark(DataBindingRelatedAttribute{"IsOpenDeckDetail,CurrPageKingID"});
    // Switches.
    c.Property("SelectCardID", &M::SelectCardID, &M::SetSelectCardID).Mark(bind);
    c.Property("IsOpenCardInfo", &M::IsOpenCardInfo, &M::SetIsOpenCardInfo).Mark(bind);
    c.Property("KingListActive", &M::KingListActive, &M::SetKingListActive).Mark(bind);
    c.Property("CardListActive", &M::CardListActive, &M::SetCardListActive).Mark(bind);
    c.Property("FilterOpen", &M::FilterOpen, &M::SetFilterOpen).Mark(bind);
}

}  // namespace Lobby
