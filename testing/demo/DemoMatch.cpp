#include "testing/demo/DemoMatch.h"

#include <atomic>
#include <memory>
#include <string>
#include <utility>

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

// The round end the server holds for a running match: the script's moves of the snapshot's round.
msg::CSReqRoundEnd HeldRoundEndRequest(const MatchScript& script) {
    msg::CSReqRoundEnd end;
    const int32_t round = script.reconnection.round;
    end.set_round(round);
    if (round >= 1 && size_t(round) <= script.rounds.size())
        for (const msg::BltCommand& cmd : script.rounds[size_t(round) - 1].cmds)
            *end.add_cmds() = cmd;
    return end;
}

// What the server knows of the player's match, shared by the responders (the server's thread).
struct MatchState {
    std::atomic<bool> held{false};       // a running match waits for the player
    std::atomic<bool> rejoining{false};  // the login offered it: the next ready gets the snapshot
};

}  // namespace

void InstallDemoMatch(ScriptedGameServer& server, const DemoPlayer& player, SessionLog log,
                      DemoMatchStart start) {
    // The reconnecting script's rounds are the plain match's; it adds the round-3 snapshot.
    InstallDemoMatchOf(
        server, std::make_shared<const MatchScript>(Match::SixRoundMatch(true, player.playerId)),
        player, std::move(log), start);
}

void InstallDemoMatchOf(ScriptedGameServer& server, std::shared_ptr<const MatchScript> script,
                        const DemoPlayer& player, SessionLog log, DemoMatchStart start,
                        std::function<void()> onOver) {
    if (!log) log = [](const std::string&) {};
    auto state = std::make_shared<MatchState>();
    state->held = start == DemoMatchStart::RUNNING;
    const std::string rounds = std::to_string(script->rounds.size()) + " rounds";

    server.OnRequest(msg::REQ_MATCH, [script, state, log, rounds](const ReceivedRequest&) {
        state->rejoining = false;  // its ready request starts the match afresh
        log("demo server: REQ_MATCH -> the match " + script->roomId + " (" + rounds + ")");
        std::vector<ServerReply> out;
        if (const auto reply = Protocol::ReplyIdOf(msg::REQ_MATCH))
            out.push_back(ServerReply::Of(*reply));
        out.push_back(
            Match::Wire::MatchFound(script->roomId, script->mapId, script->players, false));
        return out;
    });
    server.OnRequest(msg::REQ_READY, [script, state, log](const ReceivedRequest&) {
        if (state->rejoining.exchange(false) && state->held) {
            const msg::CSReqRoundEnd held = HeldRoundEndRequest(*script);
            log("demo server: REQ_READY -> the running match's snapshot at round " +
                std::to_string(held.round()) +
                " (RSP_SYNC_GAME_CARD_ALL, RSP_SYNC_RECONNECT, RSP_SYNC_ROUND_END with " +
                std::to_string(held.cmds_size()) +
                " held moves, RSP_RECONNECT_FINISH), then that round's resolution");
            std::vector<ServerReply> out = script->reconnection.atReady;
            const std::vector<ServerReply> after = Resolution(*script, held);
            out.insert(out.end(), after.begin(), after.end());
            return out;
        }
        log("demo server: REQ_READY -> the game start and round 1");
        return script->FreshStart();
    });
    server.OnRequest(
        msg::REQ_PLAYER_ROUND_END, [script, state, log, onOver](const ReceivedRequest& req) {
            const msg::CSReqRoundEnd& end = req.body.reqroundend();
            log("demo server: round " + std::to_string(end.round()) + " ended with " +
                std::to_string(end.cmds_size()) + " moves");
            std::vector<ServerReply> out = Resolution(*script, end);
            if (size_t(end.round()) == script->rounds.size()) {
                log("demo server: the match is over (a win for the demo player, then the award)");
                if (state->held.exchange(false))
                    log("demo server: the running match is over; logins go home from now on");
                if (onOver) onOver();
            }
            return out;
        });
    if (start != DemoMatchStart::RUNNING) return;
    server.OnRequest(msg::REQ_LOGIN,
                     LoginResponder(player, log, [script, state]() -> std::optional<ServerReply> {
                         if (!state->held) return std::nullopt;
                         state->rejoining = true;
                         return Match::Wire::MatchFound(script->roomId, script->mapId,
                                                        script->players, true);
                     }));
}

}  // namespace Testing::Demo
