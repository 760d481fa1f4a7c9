#include "testing/demo/DemoSession.h"

#include <chrono>
#include <optional>
#include <tuple>
#include <utility>

#include "protocol/BodyBinding.h"
#include "testing/demo/DemoInventory.h"

namespace Testing::Demo {

namespace {

std::string IdName(int id) {
    const std::string& name = msg::CSMsgID_Name(static_cast<msg::CSMsgID>(id));
    return (name.empty() ? "id" : name) + " (" + std::to_string(id) + ")";
}

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The session the channel login delivered; a login without one was not signed in.
bool HasSession(const msg::Login& login) {
    const auto it = login.authsdkcode().find("session");
    return it != login.authsdkcode().end() && !it->second.empty();
}

}  // namespace

std::vector<ServerReply> NewAccountSyncs() {
    std::vector<ServerReply> syncs;
    msg::CSRspBody items;
    // Currencies, a card pack, the chosen ornaments and the sign board of a new account.
    AddItems(
        *items.mutable_rspitems()->mutable_items(),
        {{9901, 100}, {9902, 1000}, {3001, 10}, {30101, 1}, {60101, 1}, {60201, 1}, {50101, 1}});
    syncs.push_back(ServerReply::Of(msg::RSP_SYNC_ITEMS, items));

    msg::CSRspBody cards;
    // The starter collection: first-level cards of each race (three of 1011: enough to level it).
    for (auto [id, count] : {std::pair{1011, 3},
                             {1021, 2},
                             {1031, 1},
                             {1041, 2},
                             {1051, 2},
                             {1071, 2},
                             {1081, 1},
                             {1101, 2},
                             {1111, 1},
                             {1131, 1}}) {
        msg::PlrCard* card = cards.mutable_rspcards()->add_cards();
        card->set_id(id);
        card->set_count(count);
    }
    syncs.push_back(ServerReply::Of(msg::RSP_SYNC_CARDS, cards));

    msg::CSRspBody kings;
    for (int id : {201, 1201}) {
        msg::PlrKing* king = kings.mutable_rspsyncking()->add_kings();
        king->set_kingid(id);
        king->set_count(1);
    }
    syncs.push_back(ServerReply::Of(msg::RSP_SYNC_KING, kings));
    return syncs;
}

namespace {

// The player as the next login answers it: the fields with the run's edits over them.
DemoPlayer Edited(const DemoPlayer& player) {
    if (!player.edits) return player;
    DemoPlayer out = player;
    std::lock_guard lock(player.edits->mutex);
    const DemoPlayerEdits& e = *player.edits;
    if (!e.nickName.empty()) out.nickName = e.nickName;
    if (e.head) out.head = e.head;
    if (e.headFrame) out.headFrame = e.headFrame;
    if (e.signBoard) out.signBoard = e.signBoard;
    return out;
}

}  // namespace

std::vector<ServerReply> LoginReplies(const msg::Login& login, const DemoPlayer& asInstalled) {
    const DemoPlayer player = Edited(asInstalled);
    if (!HasSession(login)) {
        msg::CSRspBody refused;
        refused.set_errcode(msg::ERR_SDK_VERIFY);
        return {ServerReply::Of(msg::RSP_LOGIN, refused)};
    }
    msg::CSRspBody body;
    msg::LoginResp& resp = *body.mutable_loginresp();
    resp.set_userid(player.userId);
    resp.set_playerid(player.playerId);
    resp.set_nickname(player.nickName);
    resp.set_lv(player.level);
    resp.set_exp(player.exp);
    resp.mutable_ornamentinfo()->set_head(player.head);
    resp.mutable_ornamentinfo()->set_headframe(player.headFrame);
    resp.mutable_ornamentinfo()->set_kanban(player.signBoard);
    msg::PlayerStatInfo& stat = *resp.mutable_statinfo();
    // The score comes with the login, so home's tier is right from the first refresh (the lobby's
    // RSP_SYNC_MMR later carries the same score).
    stat.set_mmr(player.rankScore);
    stat.set_maxmmr(player.rankScore);
    stat.set_registertime(player.registerTime);
    stat.set_winrankcount(0);
    stat.set_totalrankcount(0);
    stat.set_rankseason(player.rankSeason);

    std::vector<ServerReply> replies{ServerReply::Of(msg::RSP_LOGIN, body)};
    std::vector<ServerReply> syncs = NewAccountSyncs();
    if (player.inventory) {
        // Items and cards as held now; the kings of a new account.
        std::vector<ServerReply> held = player.inventory->Syncs();
        syncs[0] = std::move(held[0]);
        syncs[1] = std::move(held[1]);
    }
    for (ServerReply& sync : syncs) replies.push_back(std::move(sync));
    replies.push_back(ServerReply::Of(msg::RSP_SYNC_GUIDE));        // no guide opened yet
    replies.push_back(ServerReply::Of(msg::RSP_RE_CONNECT_STATE));  // no match to resume
    return replies;
}

ServerReply TaskListReply() {
    msg::CSRspBody body;
    // Tasks of the sample task table with their goals (GoalPara) as the maximum.
    for (auto [id, cur, max] : {std::tuple{100101, 0, 1},
                                {100102, 0, 1},
                                {200101, 1, 3},
                                {200102, 0, 2},
                                {300101, 0, 5}}) {
        msg::TaskInfo* task = body.mutable_rsptaskinfo()->add_tasks();
        task->set_taskid(id);
        task->set_curval(cur);
        task->set_maxval(max);
    }
    return ServerReply::Of(msg::RSP_TASK_LIST, body);
}

ScriptedGameServer::Responder LoginResponder(DemoPlayer player, SessionLog log,
                                             RunningMatchAtLogin running) {
    if (player.registerTime == 0) player.registerTime = NowSeconds();
    if (!log) log = [](const std::string&) {};
    return [player, log, running](const ReceivedRequest& req) {
        const msg::Login& login = req.body.login();
        std::vector<ServerReply> replies = LoginReplies(login, player);
        // The session text is a credential: it is never logged.
        std::string line = "demo server: REQ_LOGIN uid \"" + login.uid() + "\"" +
                           (login.relogin() ? " (relogin)" : "");
        if (replies.size() == 1) {
            log(line + " refused: no session from the channel login (ERR_SDK_VERIFY)");
            return replies;
        }
        line += " -> RSP_LOGIN " + Edited(player).nickName +
                ", item, card and king syncs, RSP_SYNC_GUIDE, ";
        std::optional<ServerReply> match = running ? running() : std::nullopt;
        if (match && replies.back().id == msg::RSP_RE_CONNECT_STATE) {
            replies.back() = std::move(*match);
            line += "RSP_MATCH_SUCCESS (IsReconnect: back into the running match)";
        } else {
            line += "RSP_RE_CONNECT_STATE";
        }
        log(line);
        return replies;
    };
}

void InstallDemoSession(ScriptedGameServer& server, DemoPlayer player, SessionLog log) {
    if (!log) log = [](const std::string&) {};
    server.OnRequest(msg::REQ_LOGIN, LoginResponder(player, log));
    server.OnRequest(msg::REQ_TASK_LIST, [log](const ReceivedRequest&) {
        ServerReply reply = TaskListReply();
        log("demo server: REQ_TASK_LIST -> RSP_TASK_LIST with " +
            std::to_string(reply.body.rsptaskinfo().tasks_size()) + " tasks");
        return std::vector<ServerReply>{std::move(reply)};
    });

    // Every other request: its reply with an empty success body, or nothing when it has none.
    const google::protobuf::EnumDescriptor* ids = msg::CSMsgID_descriptor();
    for (int i = 0; i < ids->value_count(); ++i) {
        const int id = ids->value(i)->number();
        if (!Protocol::IsRequestId(id) || Protocol::IsRangeMarker(id)) continue;
        if (id == msg::REQ_LOGIN || id == msg::REQ_TASK_LIST || id == msg::REQ_HEART) continue;
        const std::optional<msg::CSMsgID> replyId = Protocol::ReplyIdOf(id);
        server.OnRequest(static_cast<msg::CSMsgID>(id), [id, replyId, log](const ReceivedRequest&) {
            if (!replyId) {
                log("demo server: " + IdName(id) + " has no reply; not answered");
                return std::vector<ServerReply>{};
            }
            log("demo server: " + IdName(id) + " -> " + IdName(*replyId) + ", empty success body");
            return std::vector<ServerReply>{ServerReply::Of(*replyId)};
        });
    }
}

}  // namespace Testing::Demo
