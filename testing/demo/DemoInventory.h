#pragma once
// The demo server's inventory of the sample player: what it owns of items and cards as the server
// keeps it (so that every count it sends is the count after the change), and the answers that
// change it:
//   REQ_DRAW_CARD_PACKAGE → RSP_UPDATE_ITEMS (the packs left), RSP_UPDATE_CARDS (the drawn
//                           cards' new counts), RSP_DRAW_CARD_PACKAGE (per pack three cards
//                           from the card items of the item table; an elite pack adds one extra
//                           card as its second group); with too few packs the draw is refused
//                           (USE_ITEM_NUM) and nothing changes;
//   REQ_UPGRADE_CARD      → RSP_UPDATE_CARDS (the series' cards after the upgrade),
//                           RSP_UPDATE_ITEMS (the gold and essence left), RSP_UPGRADE_CARD; the
//                           costs are the sample card level table's; without them the upgrade
//                           is refused (CARD_UPGRADE_CONSUME_LIMIT) and nothing changes.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "testing/ScriptedGameServer.h"
#include "testing/demo/DemoSession.h"

namespace Testing::Demo {

// (item id, count) pairs; a count may be negative (a cost).
using ItemCounts = std::vector<std::pair<int32_t, int32_t>>;

// Card items (101xxx) stand for the card 1xxx: owning one is owning a copy of the card.
[[nodiscard]] constexpr bool IsCardItem(int32_t itemId) {
    return itemId / 1000 == 101;
}

// The items and cards of the demo player, from the new account's syncs on: the one wallet every
// answer that gives or takes counts changes, so that each count sent is the total after the
// change. Answers run on the server's I/O thread; the lock keeps the counts whole.
class DemoInventory {
  public:
    // The counts of a new account (NewAccountSyncs).
    [[nodiscard]] static std::shared_ptr<DemoInventory> NewAccount();
    // Adds `n` (may be negative) to the item's count and returns the new count.
    int32_t AddItem(int32_t id, int32_t n);
    int32_t AddCard(int32_t id, int32_t n);
    [[nodiscard]] int32_t Item(int32_t id) const;
    [[nodiscard]] int32_t Card(int32_t id) const;

    // True when every cost (id, count) is held (card items as their cards).
    [[nodiscard]] bool Holds(const ItemCounts& costs) const;
    // Adds each change (card items to their cards) and returns the count updates with the new
    // totals: RSP_UPDATE_ITEMS for the items, RSP_UPDATE_CARDS for the cards; none for nothing.
    [[nodiscard]] std::vector<ServerReply> Change(const ItemCounts& changes);
    // The login's item and card syncs with the counts held now (RSP_SYNC_ITEMS, RSP_SYNC_CARDS).
    [[nodiscard]] std::vector<ServerReply> Syncs() const;

  private:
    mutable std::mutex mutex_;
    std::map<int32_t, int32_t> items_, cards_;
};

// The count updates of `changes` (DemoInventory::Change), then `answer`: how every answer that
// gives or takes items replies.
[[nodiscard]] std::vector<ServerReply> WithCounts(DemoInventory& inventory,
                                                  const ItemCounts& changes, ServerReply answer);
// The (id, count) pairs of an item list of a message.
[[nodiscard]] ItemCounts ItemsOf(const google::protobuf::RepeatedPtrField<msg::Item>& items);
// Appends one item of a message's list per (id, count) pair: the award lists of the answers.
void AddItems(google::protobuf::RepeatedPtrField<msg::Item>& out, const ItemCounts& items);

// Installs the pack draw and the card upgrade on `server`; `log` receives one line per answer.
void InstallDemoInventory(ScriptedGameServer& server, SessionLog log,
                          std::shared_ptr<DemoInventory> inventory);

// The reply lists of one draw request (the installed answer; a test calls it directly).
[[nodiscard]] std::vector<ServerReply> DrawPacks(DemoInventory& inventory, const msg::Item& consume,
                                                 int32_t& draws);
// The reply list of one upgrade request for the card item `itemId`.
[[nodiscard]] std::vector<ServerReply> UpgradeCard(DemoInventory& inventory, int32_t itemId);

}  // namespace Testing::Demo
