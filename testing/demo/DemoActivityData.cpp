/*
 * Registers the answers to activity state, VIP card purchase and order requests on a scripted
 * server. Each answer is a lambda that builds its message bodies and returns the replies in the
 * order they are to go out. The purchase also changes the inventory passed in, which the handler
 * keeps alive through its shared pointer.
 */
#include "testing/demo/DemoActivityData.h"

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "testing/demo/DemoLobbyData.h"
#include "testing/demo/DemoTables.h"

namespace Testing::Demo {

namespace {

using Replies = std::vector<ServerReply>;

// The VIP card states: card 1 bought with 20 days left, card 2 not bought, or both bought.
ServerReply VipCards(bool secondBought) {
    msg::CSRspBody body;
    const int64_t now = std::time(nullptr);
    // The first element fixes the pair type, which the braced second one then takes on.
    for (auto [id, active] : {std::pair{1, true}, {2, secondBought}}) {
        msg::VipCardData* card = body.mutable_vipcardinfo()->add_infos();
        card->set_id(id);
        card->set_active(active);
        // The extra hour keeps a whole-day count at 20 for the first hour: 1731600 / 86400 gives
        // 20. A card not bought gets end time 0.
        card->set_endtime(active ? now + 20 * 86400 + 3600 : 0);
    }
    return ServerReply::Of(msg::RSP_VIP_CARD_INFO, body);
}

}  // namespace

void InstallDemoActivities(ScriptedGameServer& server, SessionLog log,
                           std::shared_ptr<DemoInventory> inventory) {
    const auto on = [&server, log](msg::CSMsgID id, const char* what, LobbyAnswer answer) {
        AnswerLogged(server, log, id, what, std::move(answer));
    };
    // Without a caller's inventory the awards are counted into a new account of this function's
    // own, which no other installer sees.
    if (!inventory) inventory = DemoInventory::NewAccount();
    on(msg::REQ_ACT_STATE, "RSP_ACT_STATE with the table's activities open, RSP_VIP_CARD_INFO",
       [](const ReceivedRequest&) {
           msg::CSRspBody body;
           auto& states = *body.mutable_rspactstate()->mutable_states();
           for (int id : {1001, 2001, 3001, 3002, 4001}) states[id] = 1;
           return Replies{ServerReply::Of(msg::RSP_ACT_STATE, body), VipCards(false)};
       });
    // The stand-in purchase of a VIP card: the card table's purchase awards arrive.
    on(msg::REQ_TEMP_BUY_VIP_CARD,
       "RSP_UPDATE_ITEMS, RSP_TEMP_BUY_VIP_CARD with the card's awards, its state",
       [inventory](const ReceivedRequest& req) {
           msg::CSRspBody body;
           // Looked up once and used twice, so the awards shown in the answer are the ones counted
           // into the inventory.
           const ItemCounts awards = Tables::VipCardAwards(req.body.reqbuyvipcard().id());
           AddItems(*body.mutable_rspbuyvipcard()->mutable_awards(), awards);
           Replies replies =
               WithCounts(*inventory, awards, ServerReply::Of(msg::RSP_TEMP_BUY_VIP_CARD, body));
           // Goes last, after the count updates and the purchase answer that WithCounts has put in
           // order.
           replies.push_back(VipCards(true));
           return replies;
       });
    // The order of a real-money purchase: the client hands it to the channel's payment service.
    on(msg::REQ_ORDER_ID, "RSP_ORDER_ID with a demo order", [](const ReceivedRequest& req) {
        // One count for the whole process, across channels and installs, so no number repeats:
        // channel type 3 followed by 5 gives demo-3-1, then demo-5-2.
        static int orders = 0;
        msg::CSRspBody body;
        msg::OrderId& order = *body.mutable_rsporderid();
        order.set_orderid("demo-" + std::to_string(req.body.reqorderid().channeltype()) + "-" +
                          std::to_string(++orders));
        order.set_callback("http://127.0.0.1/demo/pay-notify");
        return Replies{ServerReply::Of(msg::RSP_ORDER_ID, body)};
    });
}

}  // namespace Testing::Demo
