#include "testing/demo/DemoTutorial.h"

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "protocol/BodyBinding.h"
#include "testing/demo/DemoMatch.h"
#include "testing/match/FirstBattleScript.h"

namespace Testing::Demo {

namespace {

std::string SeriesText(const std::vector<int>& series) {
    std::string out;
    for (int s : series) out += (out.empty() ? "" : ", ") + std::to_string(s);
    return out.empty() ? "none" : out;
}

// What the server knows of the new player's guide (the server's thread and the tests).
struct GuideState {
    std::atomic<bool> open{true};      // the series of the first run are still open
    std::atomic<bool> awarded{false};  // the first battle's award has gone out
};

}  // namespace

const std::vector<int>& NewPlayerGuideSeries() {
    static const std::vector<int> series{101, 102, 103};
    return series;
}

void InstallDemoNewPlayer(ScriptedGameServer& server, const DemoPlayer& player, SessionLog log) {
    if (!log) log = [](const std::string&) {};
    auto state = std::make_shared<GuideState>();

    // The login: the session's answers with this player's guide list in place of the empty one.
    server.OnRequest(msg::REQ_LOGIN,
                     [state, log, login = LoginResponder(player, log)](const ReceivedRequest& req) {
                         std::vector<ServerReply> replies = login(req);
                         for (ServerReply& reply : replies) {
                             if (reply.id != msg::RSP_SYNC_GUIDE) continue;
                             const std::vector<int> open =
                                 state->open ? NewPlayerGuideSeries() : std::vector<int>{};
                             msg::GuideList& list = *reply.body.mutable_rspguidelist();
                             list.clear_openlist();
                             for (int s : open) list.add_openlist(s);
                             log("demo server: the guide list opens series " + SeriesText(open));
                         }
                         return replies;
                     });

    InstallDemoMatchOf(
        server,
        std::make_shared<const Match::MatchScript>(Match::FirstBattleMatch(player.playerId)),
        player, log, DemoMatchStart::FROM_HOME, [state] { state->awarded = true; });

    server.OnRequest(msg::REQ_GUIDE_ACTION, [log](const ReceivedRequest& req) {
        log("demo server: REQ_GUIDE_ACTION (128) action " +
            std::to_string(req.body.reqguideaction().actionid()) + ", no answer");
        return std::vector<ServerReply>{};
    });

    server.OnRequest(msg::REQ_SHOW_END, [state, log](const ReceivedRequest&) {
        std::vector<ServerReply> out;
        if (const auto reply = Protocol::ReplyIdOf(msg::REQ_SHOW_END))
            out.push_back(ServerReply::Of(*reply));
        if (!state->awarded || !state->open.exchange(false)) return out;
        msg::CSRspBody body;
        body.mutable_rspsyncguide()->set_type(0);
        for (int s : NewPlayerGuideSeries()) body.mutable_rspsyncguide()->add_list(s);
        out.push_back(ServerReply::Of(msg::RSP_SYNC_ADD_GUIDE, body));
        log("demo server: REQ_SHOW_END after the first battle's award -> RSP_SYNC_ADD_GUIDE "
            "Type 0 closing series " +
            SeriesText(NewPlayerGuideSeries()) + "; later logins get an empty guide list");
        return out;
    });

    // No check-in plan is open for a new player: its popup, opened on each lobby entry while a
    // plan is open, would cover the match button the guide points at.
    server.OnRequest(msg::REQ_CHECK_IN_DATA, [log](const ReceivedRequest&) {
        msg::CSRspBody body;
        body.mutable_checkindata()->set_planid(0);
        log("demo server: REQ_CHECK_IN_DATA -> RSP_CHECK_IN_DATA plan 0 (none for a new player)");
        return std::vector<ServerReply>{ServerReply::Of(msg::RSP_CHECK_IN_DATA, body)};
    });
}

}  // namespace Testing::Demo
