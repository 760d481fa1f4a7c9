#include "testing/demo/DemoLobbyData2.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Testing::Demo {

namespace {

using Replies = std::vector<ServerReply>;
using Counts = std::initializer_list<std::pair<int, int>>;

msg::CSRspBody ItemsBody(Counts items) {
    msg::CSRspBody body;
    for (auto [id, count] : items) {
        msg::Item* item = body.mutable_rspitems()->add_items();
        item->set_id(id);
        item->set_count(count);
    }
    return body;
}

msg::CSRspBody CardsBody(Counts cards) {
    msg::CSRspBody body;
    for (auto [id, count] : cards) {
        msg::PlrCard* card = body.mutable_rspcards()->add_cards();
        card->set_id(id);
        card->set_count(count);
    }
    return body;
}

}  // namespace

void InstallDemoCardsAndShop(ScriptedGameServer& server, SessionLog log) {
    if (!log) log = [](const std::string&) {};
    using Answer = std::function<Replies(const ReceivedRequest&)>;
    const auto on = [&server, log](msg::CSMsgID id, const char* what, Answer answer) {
        server.OnRequest(id, [log, id, what, answer](const ReceivedRequest& req) {
            Replies replies = answer(req);
            log("demo server: " + msg::CSMsgID_Name(id) + " -> " + what);
            return replies;
        });
    };

    // The starter's three copies of card 1011 (and its gold) pay for one level-up to 1012.
    on(msg::REQ_UPGRADE_CARD, "RSP_UPDATE_CARDS, RSP_UPDATE_ITEMS, RSP_UPGRADE_CARD",
       [](const ReceivedRequest& req) {
           msg::CSRspBody answer;
           answer.mutable_upgradecard()->mutable_item()->set_id(req.body.upgradecard().itemid());
           answer.mutable_upgradecard()->mutable_item()->set_count(1);
           return Replies{ServerReply::Of(msg::RSP_UPDATE_CARDS, CardsBody({{1011, 1}, {1012, 1}})),
                          ServerReply::Of(msg::RSP_UPDATE_ITEMS, ItemsBody({{9902, 800}})),
                          ServerReply::Of(msg::RSP_UPGRADE_CARD, answer)};
       });
}

}  // namespace Testing::Demo
