/*
 * Keeps the demo player's item and card counts and answers pack draws and card upgrades from them.
 * Both answers test everything they need first, then change the counts and send the new totals
 * ahead of the answer itself. The mutex covers a single read or change, not a test together with
 * the change after it; that pairing relies on answers running one after another on the server's
 * I/O thread.
 */
#include "testing/demo/DemoInventory.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "testing/CountUpdateBodies.h"
#include "testing/demo/DemoLobbyData.h"

namespace Testing::Demo {

namespace {

constexpr int32_t kElitePack = 30102;
// Card items of the sample item table (item type 1; the item's type 2 is the card), without the
// starter's card 1011 that the tour upgrades.
constexpr std::pair<int32_t, int32_t> kCardItems[] = {
    {101041, 1041}, {101071, 1071}, {101101, 1101}, {101031, 1031}, {101061, 1061}};
constexpr int32_t kCardsPerPack = 3;
constexpr int32_t kGold = 9902, kEssence = 3001;

// The sample card level table (content/Config: 卡牌等级表): the cost of going from a level to
// the next, in copies of the series' level-1 card, gold and essence.
struct LevelCost {
    int32_t level, copies, gold, essence;
};
// Each row is keyed by the level being left: going from 1 to 2 takes 2 copies, 200 gold and 5
// essence. Level 3 has no row, so it cannot be upgraded.
constexpr LevelCost kLevelCosts[] = {{1, 2, 200, 5}, {2, 4, 800, 20}};

// Card ids are the series times 10 plus the level; a card's item id is 100000 plus the card id.
constexpr int32_t SeriesOf(int32_t card) {
    // Card 1042 is series 104 at level 2.
    return card / 10;
}
constexpr int32_t LevelOf(int32_t card) {
    return card % 10;
}

}  // namespace

// Starts from the same syncs a new account is sent, so later totals continue from the counts the
// client was given. Syncs other than items and cards are passed over.
std::shared_ptr<DemoInventory> DemoInventory::NewAccount() {
    auto inventory = std::make_shared<DemoInventory>();
    for (const ServerReply& sync : NewAccountSyncs()) {
        if (sync.id == msg::RSP_SYNC_ITEMS)
            for (const msg::Item& item : sync.body.rspitems().items())
                inventory->AddItem(item.id(), item.count());
        if (sync.id == msg::RSP_SYNC_CARDS)
            for (const msg::PlrCard& card : sync.body.rspcards().cards())
                inventory->AddCard(card.id(), card.count());
    }
    return inventory;
}

// An id not seen before starts at 0. Nothing stops a count from going below zero, so callers that
// take items must check the holding first.
int32_t DemoInventory::AddItem(int32_t id, int32_t n) {
    std::lock_guard lock(mutex_);
    return items_[id] += n;
}
int32_t DemoInventory::AddCard(int32_t id, int32_t n) {
    std::lock_guard lock(mutex_);
    return cards_[id] += n;
}
// Uses find, not the index operator, so that asking about an unknown id adds no zero entry for
// Syncs to send.
int32_t DemoInventory::Item(int32_t id) const {
    std::lock_guard lock(mutex_);
    const auto it = items_.find(id);
    return it == items_.end() ? 0 : it->second;
}
int32_t DemoInventory::Card(int32_t id) const {
    std::lock_guard lock(mutex_);
    const auto it = cards_.find(id);
    return it == cards_.end() ? 0 : it->second;
}

// Costs are positive amounts here, while Change takes them negated. Each entry is compared on its
// own, so an id should be listed once. Item and Card take the lock themselves; holding it here
// would deadlock, as the mutex is not recursive.
bool DemoInventory::Holds(const ItemCounts& costs) const {
    for (auto [id, count] : costs)
        if ((IsCardItem(id) ? Card(id - 100000) : Item(id)) < count) return false;
    return true;
}

// Applies the changes without testing whether they can be paid; Holds is the test to make before.
// With 100 of item 9902 held, the changes -50 and +20 to it give a single entry with the total 70.
std::vector<ServerReply> DemoInventory::Change(const ItemCounts& changes) {
    Testing::IdCountList items, cards;
    for (auto [id, count] : changes) {
        // One total per id, in the order first changed.
        auto& list = IsCardItem(id) ? cards : items;
        // Card item 101041 is counted as card 1041.
        const int32_t key = IsCardItem(id) ? id - 100000 : id;
        const int32_t total = IsCardItem(id) ? AddCard(key, count) : AddItem(key, count);
        // A later change to the same id overwrites the earlier total, since the newest one already
        // includes both.
        const auto it = std::find_if(list.begin(), list.end(),
                                     [key](const auto& entry) { return entry.first == key; });
        if (it == list.end())
            list.emplace_back(key, total);
        else
            it->second = total;
    }
    std::vector<ServerReply> updates;
    if (!items.empty())
        updates.push_back(ServerReply::Of(msg::RSP_UPDATE_ITEMS, Testing::ItemsBody(items)));
    if (!cards.empty())
        updates.push_back(ServerReply::Of(msg::RSP_UPDATE_CARDS, Testing::CardsBody(cards)));
    return updates;
}

std::vector<ServerReply> DemoInventory::Syncs() const {
    Testing::IdCountList items, cards;
    {
        // Both maps are copied under one lock, so the two syncs show the same moment. The messages
        // are built after it is released.
        std::lock_guard lock(mutex_);
        items.assign(items_.begin(), items_.end());
        cards.assign(cards_.begin(), cards_.end());
    }
    return {ServerReply::Of(msg::RSP_SYNC_ITEMS, Testing::ItemsBody(items)),
            ServerReply::Of(msg::RSP_SYNC_CARDS, Testing::CardsBody(cards))};
}

std::vector<ServerReply> WithCounts(DemoInventory& inventory, const ItemCounts& changes,
                                    ServerReply answer) {
    // The changes are made here, and their updates come first so that the client has the new
    // totals when the answer arrives.
    std::vector<ServerReply> replies = inventory.Change(changes);
    replies.push_back(std::move(answer));
    return replies;
}

ItemCounts ItemsOf(const google::protobuf::RepeatedPtrField<msg::Item>& items) {
    ItemCounts out;
    for (const msg::Item& item : items) out.emplace_back(item.id(), item.count());
    return out;
}

void AddItems(google::protobuf::RepeatedPtrField<msg::Item>& out, const ItemCounts& items) {
    for (auto [id, count] : items) {
        msg::Item* item = out.Add();
        item->set_id(id);
        item->set_count(count);
    }
}

// The draw is not random: `draws` is the position in the card list and carries on between
// requests. From 0, the first pack gives 1041, 1071 and 1101, and the second gives 1031, 1061 and
// 1041 again.
std::vector<ServerReply> DrawPacks(DemoInventory& inventory, const msg::Item& consume,
                                   int32_t& draws) {
    msg::CSRspBody answer;
    // The test for zero or less must stay: a negative count would pass the comparison with the
    // holding, and subtracting it would add packs.
    if (consume.count() <= 0 || inventory.Item(consume.id()) < consume.count()) {
        answer.set_errcode(msg::USE_ITEM_NUM);
        return {ServerReply::Of(msg::RSP_DRAW_CARD_PACKAGE, answer)};
    }
    const msg::CSRspBody packsLeft =
        Testing::ItemsBody({{consume.id(), inventory.AddItem(consume.id(), -consume.count())}});
    msg::CSRspBody cardCounts;
    // Gathers copies per card so that each card gets one count entry: two ordinary packs from
    // position 0 draw 1041 twice, which is sent as one new total.
    std::map<int32_t, int32_t> drawn;  // card id -> copies drawn
    const auto draw = [&](msg::RandomAward& group, int cards) {
        for (int i = 0; i < cards; ++i) {
            const auto [item, card] = kCardItems[draws++ % std::size(kCardItems)];
            msg::Item* award = group.add_awards();
            award->set_id(item);
            award->set_count(1);
            ++drawn[card];
        }
    };
    for (int32_t pack = 0; pack < consume.count(); ++pack) {
        msg::CardPackageAward* award = answer.mutable_drawcardpackage()->add_awards();
        draw(*award->add_randomawards(), kCardsPerPack);
        // The extra card continues the same sequence, so an elite pack moves the position on by
        // four.
        if (consume.id() == kElitePack) draw(*award->add_randomawards(), 1);
    }
    for (auto [card, copies] : drawn) {
        msg::PlrCard* count = cardCounts.mutable_rspcards()->add_cards();
        count->set_id(card);
        count->set_count(inventory.AddCard(card, copies));
    }
    return {ServerReply::Of(msg::RSP_UPDATE_ITEMS, packsLeft),
            ServerReply::Of(msg::RSP_UPDATE_CARDS, cardCounts),
            ServerReply::Of(msg::RSP_DRAW_CARD_PACKAGE, answer)};
}

// Pays with level-1 copies of the series whatever the card's current level, and adds one card of
// the next level.
std::vector<ServerReply> UpgradeCard(DemoInventory& inventory, int32_t itemId) {
    const int32_t card = itemId - 100000;
    // For item 101042 the card is 1042 and the base is 1041.
    const int32_t base = SeriesOf(card) * 10 + 1;  // the series' level-1 card
    const LevelCost* cost = nullptr;
    for (const LevelCost& c : kLevelCosts)
        if (c.level == LevelOf(card)) cost = &c;
    msg::CSRspBody answer;
    // Set before the checks, so a refusal also names the card.
    answer.mutable_upgradecard()->mutable_item()->set_id(itemId);
    // The level-1 copy the player keeps is not spent: copies beyond it pay.
    const int32_t spare = inventory.Card(base) - (card == base ? 1 : 0);
    // A missing cost row is tested first, which keeps the later tests from reading through a null
    // pointer. Leaving level 1 takes 3 copies held, 2 to spend and 1 to keep; leaving level 2
    // takes 4 level-1 copies, and all of them may go.
    if (!cost || inventory.Card(card) <= 0 || spare < cost->copies ||
        inventory.Item(kGold) < cost->gold || inventory.Item(kEssence) < cost->essence) {
        answer.set_errcode(msg::CARD_UPGRADE_CONSUME_LIMIT);
        return {ServerReply::Of(msg::RSP_UPGRADE_CARD, answer)};
    }
    msg::CSRspBody cards;
    // The upgraded card's own count drops only when it is the base card. From 1042, four copies of
    // 1041 go, one 1043 arrives and 1042 stays as it is.
    for (auto [id, change] : {std::pair{base, -cost->copies}, {card + 1, 1}}) {
        msg::PlrCard* count = cards.mutable_rspcards()->add_cards();
        count->set_id(id);
        count->set_count(inventory.AddCard(id, change));
    }
    const msg::CSRspBody items =
        Testing::ItemsBody({{kGold, inventory.AddItem(kGold, -cost->gold)},
                            {kEssence, inventory.AddItem(kEssence, -cost->essence)}});
    // Set only on success; a refusal carries the id without a count.
    answer.mutable_upgradecard()->mutable_item()->set_count(1);
    return {ServerReply::Of(msg::RSP_UPDATE_CARDS, cards),
            ServerReply::Of(msg::RSP_UPDATE_ITEMS, items),
            ServerReply::Of(msg::RSP_UPGRADE_CARD, answer)};
}

// `inventory` must not be null, as both handlers dereference it. Pass the one the other answers
// use, or their totals will disagree.
void InstallDemoInventory(ScriptedGameServer& server, SessionLog log,
                          std::shared_ptr<DemoInventory> inventory) {
    // Shared with the handler so that the position in the card list outlives a single request;
    // each install starts again at 0.
    auto draws = std::make_shared<int32_t>(0);
    AnswerLogged(server, log, msg::REQ_DRAW_CARD_PACKAGE,
                 "RSP_UPDATE_ITEMS, RSP_UPDATE_CARDS, RSP_DRAW_CARD_PACKAGE with the cards",
                 [inventory, draws](const ReceivedRequest& req) {
                     return DrawPacks(*inventory, req.body.drawcardpackage().consume(), *draws);
                 });
    AnswerLogged(server, log, msg::REQ_UPGRADE_CARD,
                 "RSP_UPDATE_CARDS, RSP_UPDATE_ITEMS, RSP_UPGRADE_CARD with the counts left",
                 [inventory](const ReceivedRequest& req) {
                     return UpgradeCard(*inventory, req.body.upgradecard().itemid());
                 });
}

}  // namespace Testing::Demo
