#include "testing/demo/DemoMatch.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "protocol/BodyBinding.h"
#include "protocol/EffectTargets.h"
#include "testing/demo/DemoInventory.h"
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
            if (cmd.warzoneidx() < 0) continue;  // dragged when the round ended: still in the hand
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
    std::atomic<int32_t> round{0};       // the round the player is in (0: no match)
    std::mutex placedMutex;
    std::vector<int32_t> placed;  // the own cards the player's round ends put on the board
    // The player's level, experience and rank score as the awards change them (the server's
    // thread only).
    int32_t level = 1, exp = 0, mmr = 0;
    std::shared_ptr<DemoInventory> inventory;  // the player's counts the award adds to, or none
};

// ---- the player's other requests ----------------------------------------------------------------
// Escape, snap, a card's information and a zone move, answered as the game server does.

// The round in which a placed card may change zones: the first one in which the script's zone
// rules leave another zone open to the player's first card.
constexpr int32_t kZoneMoveRound = 4;
constexpr int32_t kFirstCardGuid = 100;

// The snap value the script has sent by the start of `round` (the game start's value at first).
int32_t SnapAt(const MatchScript& script, int32_t round) {
    int32_t snap = 1;
    for (const ServerReply& r : script.start)
        if (r.id == msg::RSP_GAME_START) snap = r.body.rspgamestart().snap();
    for (int32_t i = 1; i <= round && size_t(i) <= script.rounds.size(); ++i) {
        const Match::Round& at = script.rounds[size_t(i) - 1];
        for (const ServerReply& r : at.opening)
            if (r.id == msg::RSP_SYNC_SNAP_SCORE) snap = r.body.rspdoublesnap().snap();
        if (i == round) break;
        for (const ServerReply& r : at.resolution)
            if (r.id == msg::RSP_SYNC_SNAP_SCORE) snap = r.body.rspdoublesnap().snap();
    }
    return snap;
}

// What the script's effects have added to a card's power and cost by the start of `round`: one
// entry per change, named by the card whose skill made it. A card no effect changed has none, so
// each list with the table value before it sums to the card's value.
struct CardContributions {
    std::vector<msg::AttrData> power, cost;
};

CardContributions ContributionsTo(const MatchScript& script, int32_t guid, int32_t round) {
    CardContributions out;
    const Match::CardSpec card = script.Card(guid);
    int32_t power = card.power, cost = card.cost;
    std::vector<std::pair<int32_t, int32_t>> skillCards;  // skill guid, the card id it belongs to
    auto note = [&](const ServerReply& r) {
        if (r.id == msg::RSP_SYNC_SKILL_INIT && r.body.rspsyncskillinfo().type() == msg::INIT_CARD)
            skillCards.emplace_back(r.body.rspsyncskillinfo().skillguid(),
                                    script.Card(r.body.rspsyncskillinfo().guid()).id);
        if (r.id != msg::RSP_SYNC_CMD) return;
        const msg::Cmd& cmd = r.body.rspsynccmd();
        const auto owner = std::find_if(skillCards.begin(), skillCards.end(),
                                        [&cmd](const auto& s) { return s.first == cmd.guid(); });
        if (owner == skillCards.end()) return;  // only card skills change cards in the scripts
        for (const msg::TargetInfo& t : cmd.target()) {
            if (t.targettype() != msg::CARD || t.guid() != guid) continue;
            const Protocol::CardChange change = Protocol::ChangedValues(t.card());
            auto add = [&](std::vector<msg::AttrData>& list, int32_t& value, int32_t now) {
                if (now == value) return;
                msg::AttrData& entry = list.emplace_back();
                entry.set_srcid(owner->second);
                entry.set_value(now - value);
                value = now;
            };
            if (change.power) add(out.power, power, *change.power);
            if (change.cost) add(out.cost, cost, *change.cost);
        }
    };
    for (const ServerReply& r : script.start) note(r);
    for (int32_t i = 1; i <= round && size_t(i) <= script.rounds.size(); ++i) {
        const Match::Round& at = script.rounds[size_t(i) - 1];
        for (const ServerReply& r : at.opening) note(r);
        if (i == round) break;
        for (const ServerReply& r : at.resolution) note(r);
    }
    return out;
}

// Notes the own cards a round end put on the board; before the zone-move round opens, appends
// the permission for the first of them to move between zones (RSP_SYNC_CARD_MOVE, which the
// client keeps until the round's input phase opens).
void NoteRoundEnd(const MatchScript& script, MatchState& state, const msg::CSReqRoundEnd& end,
                  std::vector<ServerReply>& out, const SessionLog& log) {
    const int32_t king = script.Player(script.ownId).kingGuid;
    std::lock_guard lock(state.placedMutex);
    for (const msg::BltCommand& cmd : end.cmds())
        if (cmd.cardguid() != king && cmd.warzoneidx() >= 0 &&
            std::find(state.placed.begin(), state.placed.end(), cmd.cardguid()) ==
                state.placed.end())
            state.placed.push_back(cmd.cardguid());
    state.round = end.round() + 1;
    if (end.round() + 1 != kZoneMoveRound || state.placed.empty()) return;
    msg::CSRspBody body;
    body.mutable_rspcardmovestate()->set_cardguid(state.placed.front());
    body.mutable_rspcardmovestate()->set_state(true);
    out.push_back(ServerReply::Of(msg::RSP_SYNC_CARD_MOVE, body));
    log("demo server: card " + std::to_string(state.placed.front()) +
        " may change zones in round " + std::to_string(kZoneMoveRound));
}

// Completes every award of `out` as the game server does: a few items of the sample tables
// (currencies and a card pack) in it, so that the battle-over screen shows its reward cells, and
// after it the player's new experience and rank score, so that its bars run.
void CompleteAward(std::vector<ServerReply>& out, MatchState& state) {
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i].id != msg::RSP_GAME_OVER_AWARD) continue;
        msg::GameAward& award = *out[i].body.mutable_rspgameaward();
        if (award.items().items_size() == 0)
            AddItems(*award.mutable_items()->mutable_items(), {{9901, 20}, {9902, 200}, {3001, 1}});
        msg::CSRspBody level, score;
        level.mutable_rsplvandexp()->set_lv(state.level);
        level.mutable_rsplvandexp()->set_exp(state.exp += award.exp());
        score.mutable_rspmmr()->set_mmr(state.mmr = std::max(0, state.mmr + award.score()));
        std::vector<ServerReply> after{ServerReply::Of(msg::RSP_SYNC_LV_AND_EXP, level),
                                       ServerReply::Of(msg::RSP_SYNC_MMR, score)};
        // The award's items are the player's now: their totals follow.
        if (state.inventory)
            for (ServerReply& counts : state.inventory->Change(ItemsOf(award.items().items())))
                after.push_back(std::move(counts));
        out.insert(out.begin() + long(i) + 1, after.begin(), after.end());
        i += after.size();
    }
}

// The reply's own answer first when the request has one (as the catch-all gives it).
std::vector<ServerReply> WithReply(msg::CSMsgID request) {
    std::vector<ServerReply> out;
    if (const auto reply = Protocol::ReplyIdOf(request)) out.push_back(ServerReply::Of(*reply));
    return out;
}

void InstallPlayerRequests(ScriptedGameServer& server, std::shared_ptr<const MatchScript> script,
                           std::shared_ptr<MatchState> state, const SessionLog& log) {
    // Escape: the match is lost at once; the award of a lost match follows.
    server.OnRequest(msg::REQ_CAPITULATE, [script, state, log](const ReceivedRequest&) {
        log("demo server: REQ_CAPITULATE -> the match is over (a loss for the demo player, then "
            "the award)");
        state->round = 0;
        if (state->held.exchange(false))
            log("demo server: the running match is over; logins go home from now on");
        std::vector<ServerReply> out = WithReply(msg::REQ_CAPITULATE);
        out.push_back(Match::Wire::GameOver(msg::LOSE));
        out.push_back(Match::Wire::Award(script->awardExp / 3, 0));
        CompleteAward(out, *state);
        return out;
    });
    // The snap: the player's snap effect at once, and the doubled value from the next round on.
    server.OnRequest(msg::REQ_DOUBLE_SNAP, [script, state, log](const ReceivedRequest&) {
        const int32_t next = 2 * SnapAt(*script, state->round);
        log("demo server: REQ_DOUBLE_SNAP in round " + std::to_string(state->round) +
            " -> RSP_SYNC_PLAYER_SNAP, RSP_SYNC_NEXT_SNAP_SCORE " + std::to_string(next));
        std::vector<ServerReply> out = WithReply(msg::REQ_DOUBLE_SNAP);
        out.push_back(Match::Wire::PlayerSnapped());
        out.push_back(Match::Wire::SnapNextRound(next));
        return out;
    });
    // A card's information: what the effects so far have added to its power and cost (the
    // client shows its table values first).
    server.OnRequest(msg::REQ_ATTR_DATAS, [script, state, log](const ReceivedRequest& req) {
        const int32_t guid = req.body.reqattrdatas().guid();
        msg::CSRspBody body;
        msg::AttrDatas& attr = *body.mutable_rspattrdatas();
        attr.set_guid(guid);
        if (guid >= kFirstCardGuid && script->Card(guid).id != 0) {
            const CardContributions made = ContributionsTo(*script, guid, state->round);
            for (const msg::AttrData& entry : made.power) *attr.add_selfdatas() = entry;
            for (const msg::AttrData& entry : made.cost) *attr.add_costarray() = entry;
        }
        log("demo server: REQ_ATTR_DATAS " + std::to_string(guid) +
            " -> RSP_SYNC_ATTR_DATAS with " + std::to_string(attr.selfdatas_size()) +
            " power and " + std::to_string(attr.costarray_size()) + " cost entries");
        return std::vector<ServerReply>{ServerReply::Of(msg::RSP_SYNC_ATTR_DATAS, body)};
    });
}

}  // namespace

MatchScript WithFullHand(MatchScript script) {
    auto own = std::find_if(script.players.begin(), script.players.end(),
                            [&](const Match::PlayerSpec& p) { return p.id == script.ownId; });
    if (own == script.players.end() || script.rounds.empty()) return script;
    // Card table (cost, power): 1031 (5, 8), 1061 (4, 5), 1081 (3, 3), 1071 (2, 3).
    const std::vector<Match::CardSpec> extra = {
        {110, 1031, 5, 8}, {111, 1061, 4, 5}, {112, 1081, 3, 3}, {113, 1071, 2, 3}};
    auto& opening = script.rounds.front().opening;
    for (const Match::CardSpec& card : extra) {
        own->deck.push_back(card);
        opening.push_back(Match::Wire::Draw(card));
    }
    return script;
}

void InstallDemoMatch(ScriptedGameServer& server, const DemoPlayer& player, SessionLog log,
                      DemoMatchStart start) {
    // The reconnecting script's rounds are the plain match's; it adds the round-3 snapshot.
    InstallDemoMatchOf(server,
                       std::make_shared<const MatchScript>(
                           WithFullHand(Match::SixRoundMatch(true, player.playerId))),
                       player, std::move(log), start);
}

void InstallDemoMatchOf(ScriptedGameServer& server, std::shared_ptr<const MatchScript> script,
                        const DemoPlayer& player, SessionLog log, DemoMatchStart start,
                        std::function<void()> onOver) {
    if (!log) log = [](const std::string&) {};
    auto state = std::make_shared<MatchState>();
    state->held = start == DemoMatchStart::RUNNING;
    state->level = player.level;
    state->exp = player.exp;
    state->mmr = player.rankScore;  // the award counts on from the score the lobby showed
    state->inventory = player.inventory;
    InstallPlayerRequests(server, script, state, log);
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
            NoteRoundEnd(*script, *state, held, out, log);
            return out;
        }
        log("demo server: REQ_READY -> the game start and round 1");
        state->round = 1;
        {
            std::lock_guard lock(state->placedMutex);
            state->placed.clear();
        }
        return script->FreshStart();
    });
    server.OnRequest(
        msg::REQ_PLAYER_ROUND_END, [script, state, log, onOver](const ReceivedRequest& req) {
            const msg::CSReqRoundEnd& end = req.body.reqroundend();
            log("demo server: round " + std::to_string(end.round()) + " ended with " +
                std::to_string(end.cmds_size()) + " moves");
            const bool over = size_t(end.round()) == script->rounds.size();
            if (over) {
                log("demo server: the match is over (a win for the demo player, then the award)");
                if (state->held.exchange(false))
                    log("demo server: the running match is over; logins go home from now on");
            }
            std::vector<ServerReply> out = Resolution(*script, end);
            NoteRoundEnd(*script, *state, end, out, log);
            CompleteAward(out, *state);
            if (over && onOver) onOver();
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
