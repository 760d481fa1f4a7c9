#include "testing/demo/DemoMatch.h"

#include <memory>
#include <string>

#include "protocol/BodyBinding.h"
#include "testing/match/MatchScript.h"

namespace Testing::Demo {

namespace {

using Match::MatchScript;

// Round `round`'s resolution with the own cards of its placement message where the client's
// round end put them (the client's own player decides its moves, not the script).
std::vector<ServerReply> Resolution(const MatchScript& script, const msg::CSReqRoundEnd& end) {
    const int32_t round = end.round();
    if (round < 1 || size_t(round) > script.rounds.size()) return {};
    std::vector<ServerReply> out = script.rounds[size_t(round) - 1].resolution;
    const Match::PlayerSpec& own = script.Player(script.ownId);
    for (ServerReply& reply : out) {
        if (reply.id != msg::RSP_SYNC_GRIDS_PLACE) continue;
        auto* cards = reply.body.mutable_rspsynccardsplace()->mutable_cards();
        for (int i = cards->size() - 1; i >= 0; --i)
            if (cards->Get(i).plrid() == own.id) cards->DeleteSubrange(i, 1);
        for (const msg::BltCommand& cmd : end.cmds()) {
            if (cmd.cardguid() == own.kingGuid) continue;  // the king's skill places nothing
            const Match::CardSpec spec = script.Card(cmd.cardguid());
            msg::CardPlace* c = cards->Add();
            c->set_warzoneidx(cmd.warzoneidx());
            c->set_cardguid(cmd.cardguid());
            c->set_cardid(spec.id);
            c->set_power(spec.power);
            c->set_cost(spec.cost);
            c->set_plrid(own.id);
        }
    }
    const std::vector<ServerReply>& next =
        size_t(round) < script.rounds.size() ? script.rounds[size_t(round)].opening : script.ending;
    out.insert(out.end(), next.begin(), next.end());
    return out;
}

}  // namespace

void InstallDemoMatch(ScriptedGameServer& server, const DemoPlayer& player, SessionLog log) {
    if (!log) log = [](const std::string&) {};
    auto script = std::make_shared<const MatchScript>(Match::SixRoundMatch(false, player.playerId));
    script->Install(server);  // the ready request
    server.OnRequest(msg::REQ_MATCH, [script, log](const ReceivedRequest&) {
        log("demo server: REQ_MATCH -> the match " + script->roomId + " (" +
            std::to_string(script->rounds.size()) + " rounds)");
        std::vector<ServerReply> out;
        if (const auto reply = Protocol::ReplyIdOf(msg::REQ_MATCH))
            out.push_back(ServerReply::Of(*reply));
        out.push_back(
            Match::Wire::MatchFound(script->roomId, script->mapId, script->players, false));
        return out;
    });
    server.OnRequest(msg::REQ_PLAYER_ROUND_END, [script, log](const ReceivedRequest& req) {
        const msg::CSReqRoundEnd& end = req.body.reqroundend();
        log("demo server: round " + std::to_string(end.round()) + " ended with " +
            std::to_string(end.cmds_size()) + " moves");
        if (size_t(end.round()) == script->rounds.size())
            log("demo server: the match is over (a win for the demo player, then the award)");
        return Resolution(*script, end);
    });
}

}  // namespace Testing::Demo
