#include "testing/demo/DemoLobbyData2.h"
#include "testing/demo/DemoLobbyData.h"

#include "testing/CountUpdateBodies.h"

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Testing::Demo {

namespace {

using Replies = std::vector<ServerReply>;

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
    // A purchase: the goods' item arrives, the price leaves the balance (the sample prices of the
    // diamond shop are met by the starter's 100 diamonds once).
    on(msg::REQ_SHOP_BUY, "RSP_UPDATE_ITEMS, RSP_SHOP_BUY with the goods",
       [inventory](const ReceivedRequest& req) {
           const msg::BuyGoods& buy = req.body.reqbuygoods();
           msg::CSRspBody bought;
           msg::Item* item = bought.mutable_rspbuygoods()->add_items();
           item->set_id(buy.goodsid() == 100101 ? 30101 : 3001);
           item->set_count(buy.num());
           (*bought.mutable_rspbuygoods()->mutable_buylimit())[buy.goodsid()] = buy.num();
           // The basic packs the player holds now (the starter's one and the bought ones).
           msg::CSRspBody counts = Testing::ItemsBody({{9901, 0}});
           if (buy.goodsid() == 100101)
               counts = Testing::ItemsBody(
                   {{9901, 0},
                    {30101, inventory ? inventory->AddItem(30101, buy.num()) : 1 + buy.num()}});
           return Replies{ServerReply::Of(msg::RSP_UPDATE_ITEMS, counts),
                          ServerReply::Of(msg::RSP_SHOP_BUY, bought)};
       });
}

}  // namespace Testing::Demo
