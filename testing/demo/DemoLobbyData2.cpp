#include "testing/demo/DemoLobbyData2.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "testing/demo/DemoLobbyData.h"
#include "testing/demo/DemoTables.h"

namespace Testing::Demo {

namespace {

using Replies = std::vector<ServerReply>;

constexpr int32_t kPaidInItems = 1;  // the goods' consume type paid with an item

}  // namespace

void InstallDemoCardsAndShop(ScriptedGameServer& server, SessionLog log,
                             std::shared_ptr<DemoInventory> inventory) {
    const auto on = [&server, log](msg::CSMsgID id, const char* what, LobbyAnswer answer) {
        AnswerLogged(server, log, id, what, std::move(answer));
    };

    // Every shop of the shop table, the gift shops (position 2) among them; the daily offers are
    // the server's pick (random goods) of shop 1003.
    on(msg::REQ_SHOP_LIST, "RSP_SHOP_LIST with the table's shops and two daily offers",
       [](const ReceivedRequest&) {
           msg::CSRspBody body;
           auto& shops = *body.mutable_rspshoplist()->mutable_shops();
           for (int id : {1001, 1002, 1003, 1004, 8888, 2001, 2002}) shops[id];
           auto& offers = *shops[1003].mutable_randomgoods();
           for (auto [goods, object, currency, price] :
                {std::tuple{100301, 3001, 9902, 0}, {100302, 101031, 9901, 150}}) {
               msg::Goods& g = offers[goods];
               g.set_objectid(object);
               g.set_consumetype(1);
               g.set_consumeid(currency);
               g.set_consumenum(price);
           }
           return Replies{ServerReply::Of(msg::RSP_SHOP_LIST, body)};
       });
    // A purchase: the goods row's price leaves the wallet and its object arrives (a gift box as
    // its bonus row's items); refused when the price is not held. Real-money goods (consume type
    // 209) come here only as free activity gifts.
    struct Bought {
        std::mutex mutex;
        std::map<int32_t, int32_t> counts;  // goods id -> bought in this run
    };
    const auto bought = std::make_shared<Bought>();
    if (!inventory) inventory = DemoInventory::NewAccount();
    on(msg::REQ_SHOP_BUY, "RSP_UPDATE_ITEMS, RSP_SHOP_BUY with the goods (or refused)",
       [inventory, bought](const ReceivedRequest& req) {
           const msg::BuyGoods& buy = req.body.reqbuygoods();
           msg::CSRspBody answer;
           const Tables::Goods* goods = Tables::FindGoods(buy.goodsid());
           if (!goods || buy.num() <= 0) {
               answer.set_errcode(msg::SHOP_GOODS_NUM_LIMIT);
               return Replies{ServerReply::Of(msg::RSP_SHOP_BUY, answer)};
           }
           const ItemCounts price =
               goods->consumeType == kPaidInItems && goods->consumeCount > 0
                   ? ItemCounts{{goods->consumeId, goods->consumeCount * buy.num()}}
                   : ItemCounts{};
           if (!inventory->Holds(price)) {
               answer.set_errcode(msg::SHOP_CONSUME_LIMIT);
               return Replies{ServerReply::Of(msg::RSP_SHOP_BUY, answer)};
           }
           const ItemCounts gains =
               Tables::Contents(goods->objectId, goods->stackCount * buy.num());
           ItemCounts changes;
           for (auto [id, count] : price) changes.emplace_back(id, -count);
           changes.insert(changes.end(), gains.begin(), gains.end());
           AddItems(*answer.mutable_rspbuygoods()->mutable_items(), gains);
           std::lock_guard lock(bought->mutex);
           (*answer.mutable_rspbuygoods()->mutable_buylimit())[goods->id] =
               bought->counts[goods->id] += buy.num();
           return WithCounts(*inventory, changes, ServerReply::Of(msg::RSP_SHOP_BUY, answer));
       });
}

}  // namespace Testing::Demo
