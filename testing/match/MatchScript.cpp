/*
 * Turns a match written as data into both ends of a conversation with the client. The Wire
 * functions pack values into server messages, and Install hands the script to a scripted server,
 * which answers a ready request with the start of the match and a round-end request with that
 * round's resolution and the next opening. ExpectedPackets derives from the same data the bytes
 * the client should send, in the form ClientPackets picks from the server's record. A reconnection
 * changes both sides, so Install and ExpectedPackets must agree on when the client comes back.
 */
#include "testing/match/MatchScript.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace Testing::Match {

// ---- wire builders ------------------------------------------------------------------------------

const CardSpec& PlayerSpec::Card(int32_t guid) const {
    // The fallback is static because the function returns a reference. An unknown guid gives a
    // default CardSpec, not an error, so a caller that must notice it compares the guid, as
    // MatchScript::Card does.
    static const CardSpec none;
    for (const CardSpec& c : deck)
        if (c.guid == guid) return c;
    return none;
}

namespace Wire {

namespace {
ServerReply Of(msg::CSMsgID id, const msg::CSRspBody& body) {
    return ServerReply::Of(id, body);
}
// The head every effect message carries: a skill's execution (section 1) or a buff's trigger.
template <typename M>
M* Effect(M* m, msg::CMD_TYPE type, int32_t guid) {
    m->set_type(type);
    m->set_guid(guid);
    if (type == msg::SKILL_EXECUTE) m->set_section(1);
    return m;
}
// The face of a card in the effect messages that create one.
template <typename C>
C* Face(C* c, const CardSpec& card) {
    // The returned pointer lets the caller add the field particular to its own message, such as
    // result or warzoneguid.
    c->set_id(card.id);
    c->set_guid(card.guid);
    c->set_power(card.power);
    c->set_cost(card.cost);
    return c;
}
// A card in a hand (draws, the snapshot's own hand).
void HandFace(msg::Card* c, const CardSpec& card) {
    // The card id goes into cardid here, while Face writes it to id, so the two helpers are not
    // interchangeable.
    c->set_guid(card.guid);
    c->set_cardid(card.id);
    c->set_cost(card.cost);
    c->set_power(card.power);
}
// A card standing in a zone (the round's placements, the snapshot's cards).
void Standing(msg::CardPlace* c, const std::string& player, const CardSpec& card, int32_t zone) {
    c->set_warzoneidx(zone);
    c->set_cardguid(card.guid);
    c->set_cardid(card.id);
    c->set_power(card.power);
    c->set_cost(card.cost);
    c->set_plrid(player);
}
}  // namespace

ServerReply GameStart(const std::vector<PlayerSpec>& players, int zones, int32_t snaps) {
    msg::CSRspBody body;
    msg::SCRspGameStart* start = body.mutable_rspgamestart();
    for (const PlayerSpec& p : players) {
        auto* entry = start->add_players();
        entry->set_key(p.id);
        entry->mutable_value()->set_nickname(p.nickname);
        entry->mutable_value()->mutable_king()->set_id(p.kingId);
        entry->mutable_value()->mutable_king()->set_guid(p.kingGuid);
    }
    start->set_snap(snaps);
    start->set_residuesnap(snaps);
    start->set_warzonecount(zones);
    for (int i = 0; i < zones; ++i) start->add_showround(i + 1);  // zone i shows in round i + 1
    return Of(msg::RSP_GAME_START, body);
}

// shownZoneIndex counts from 0 and goes into warzoneguid, while shownZoneId is the zone's content
// id: round 2 of the sample sends index 1 with id 502. A negative index leaves the zone message
// unset.
ServerReply RoundStart(int32_t energy, int32_t maxPush, int64_t roundTime, int32_t shownZoneIndex,
                       int32_t shownZoneId) {
    msg::CSRspBody body;
    msg::SCRspRoundStart* round = body.mutable_rsproundstart();
    round->set_energy(energy);
    round->set_maxpushcount(maxPush);
    round->set_roundtime(roundTime);
    if (shownZoneIndex >= 0) {  // a round without a reveal carries no zone
        round->mutable_showwarzone()->set_warzoneguid(shownZoneIndex);
        round->mutable_showwarzone()->set_warzoneid(shownZoneId);
    }
    return Of(msg::RSP_ROUND_START, body);
}

ServerReply Draw(const CardSpec& card) {
    msg::CSRspBody body;
    HandFace(body.mutable_rspdrawcards()->mutable_card(), card);
    return Of(msg::RSP_DRAW_CARDS, body);
}

// Power and cost are looked up in the player's deck, so a card must be listed there before it can
// be placed. A guid that isn't found goes out with the values of a default CardSpec.
ServerReply Place(const std::vector<Placement>& cards) {
    msg::CSRspBody body;
    for (const Placement& p : cards)
        Standing(body.mutable_rspsynccardsplace()->add_cards(), p.player->id,
                 p.player->Card(p.guid), p.zone);
    return Of(msg::RSP_SYNC_GRIDS_PLACE, body);
}

// Shares RSP_SYNC_CMD with StopBuff, PowerChange and ZoneCostRange. The type decides what guid
// means: a card here, a buff in StopBuff, a skill in the other two.
ServerReply Reveal(int32_t cardGuid) {
    msg::CSRspBody body;
    body.mutable_rspsynccmd()->set_type(msg::CARD_OPEN);
    body.mutable_rspsynccmd()->set_guid(cardGuid);
    return Of(msg::RSP_SYNC_CMD, body);
}

// Ties a skill guid to its card. The sample match sends this before the first effect that names
// the guid, for example skill 900 before AddToHand.
ServerReply SkillOfCard(int32_t skillGuid, int32_t skillId, int32_t cardGuid) {
    msg::CSRspBody body;
    msg::BltSkillInfo* s = body.mutable_rspsyncskillinfo();
    s->set_skillguid(skillGuid);
    s->set_skillid(skillId);
    s->set_type(msg::INIT_CARD);
    s->set_guid(cardGuid);
    return Of(msg::RSP_SYNC_SKILL_INIT, body);
}

ServerReply BuffOfPlayer(int32_t buffGuid, int32_t buffId, const std::string& player) {
    msg::CSRspBody body;
    msg::BltBuffInfo* b = body.mutable_rspsyncbuffinfo();
    b->set_buffguid(buffGuid);
    b->set_buffid(buffId);
    b->set_type(msg::INIT_PLAYER);
    b->set_playerid(player);
    return Of(msg::RSP_SYNC_BUFF_INIT, body);
}

ServerReply StopBuff(int32_t buffGuid) {
    msg::CSRspBody body;
    body.mutable_rspsynccmd()->set_type(msg::BUFF_STOP);
    body.mutable_rspsynccmd()->set_guid(buffGuid);
    return Of(msg::RSP_SYNC_CMD, body);
}

ServerReply AddToHand(int32_t skillGuid, const std::string& player, const CardSpec& card) {
    msg::CSRspBody body;
    msg::CmdHandCards* m = Effect(body.mutable_rspcmdhandcards(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    m->set_status(msg::ADD);
    Face(m->add_cards(), card)->set_result(true);
    return Of(msg::RSP_SYNC_HAND_CARDS, body);
}

ServerReply PushToZone(int32_t skillGuid, const std::string& player, const CardSpec& card,
                       int32_t zone) {
    msg::CSRspBody body;
    msg::CmdPushCards* m = Effect(body.mutable_rspcmdpushcards(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    Face(m->add_newcards(), card)->set_warzoneguid(zone);
    return Of(msg::RSP_SYNC_PUSH_CARDS, body);
}

ServerReply Destroy(int32_t skillGuid, int32_t cardGuid) {
    msg::CSRspBody body;
    Effect(body.mutable_rspcmddestroycards(), msg::SKILL_EXECUTE, skillGuid)
        ->add_cards()
        ->set_guid(cardGuid);
    return Of(msg::RSP_SYNC_DESTROY_CARDS, body);
}

ServerReply FirstCardToZone(int32_t buffGuid, int32_t zone) {
    msg::CSRspBody body;
    Effect(body.mutable_rspcmdmustpushcard(), msg::BUFF_TRIGGER, buffGuid)->set_warzoneguid(zone);
    return Of(msg::RSP_NEXT_MUST_PUSH_CARD, body);
}

// Each list holds one side's powers by zone index, so {2, 3, 0} is 2 in zone 0 and 3 in zone 1.
// Only the entry's key tells whose powers they are.
ServerReply ZonePowers(const std::string& ownId, std::vector<int32_t> own,
                       const std::string& otherId, std::vector<int32_t> other) {
    msg::CSRspBody body;
    // The opponent's entry first: the client must not depend on the entries' order.
    for (auto& [id, powers] : {std::pair{otherId, other}, {ownId, own}}) {
        auto* entry = body.mutable_rspwarzonepower()->add_warzone();
        entry->set_key(id);
        for (int32_t p : powers) entry->mutable_value()->add_power(p);
    }
    return Of(msg::RSP_SYNC_WAR_ZONE_POWER, body);
}

ServerReply GameOver(msg::BATTLE_RESULT result) {
    msg::CSRspBody body;
    body.mutable_rspgameover()->set_result(result);
    return Of(msg::RSP_GAME_OVER, body);
}

ServerReply Award(int32_t exp, int32_t score) {
    msg::CSRspBody body;
    body.mutable_rspgameaward()->set_exp(exp);
    body.mutable_rspgameaward()->set_score(score);
    return Of(msg::RSP_GAME_OVER_AWARD, body);
}

ServerReply PowerChange(int32_t skillGuid, int32_t cardGuid, int32_t power) {
    msg::CSRspBody body;
    msg::TargetInfo* t =
        Effect(body.mutable_rspsynccmd(), msg::SKILL_EXECUTE, skillGuid)->add_target();
    t->set_targettype(msg::CARD);
    t->set_guid(cardGuid);
    // The bit at position msg::POWER marks the power as the field this change carries. A builder
    // for another field needs that field's bit as well as its setter.
    t->mutable_card()->set_bitmap(1 << msg::POWER);
    t->mutable_card()->set_power(power);
    return Of(msg::RSP_SYNC_CMD, body);
}

ServerReply ZoneCostRange(int32_t skillGuid, const std::string& player, int32_t zone, int32_t low,
                          int32_t high) {
    msg::CSRspBody body;
    msg::TargetInfo* t =
        Effect(body.mutable_rspsynccmd(), msg::SKILL_EXECUTE, skillGuid)->add_target();
    t->set_targettype(msg::GRID);
    t->set_guid(zone);
    t->set_playerid(player);
    t->mutable_grid()->set_bitmap(1 << msg::PUSH_COST);
    // Both limits go into one repeated field, so only their order tells them apart: low first,
    // then high.
    t->mutable_grid()->add_pushcost(low);
    t->mutable_grid()->add_pushcost(high);
    return Of(msg::RSP_SYNC_CMD, body);
}

ServerReply HandBack(int32_t skillGuid, const std::string& player, int32_t cardGuid) {
    msg::CSRspBody body;
    msg::CmdHandCards* m = Effect(body.mutable_rspcmdhandcards(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    m->set_status(msg::BACK);
    msg::HandCard* c = m->add_cards();
    c->set_guid(cardGuid);
    c->set_result(true);
    return Of(msg::RSP_SYNC_HAND_CARDS, body);
}

ServerReply RemoveCards(int32_t skillGuid, const std::string& player, std::vector<int32_t> guids) {
    msg::CSRspBody body;
    msg::CmdRemoveCards* m = Effect(body.mutable_rspremovecards(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    for (int32_t g : guids) m->add_removeguid(g);
    return Of(msg::RSP_SYNC_REMOVE_CARDS, body);
}

ServerReply DiscardToDeck(int32_t skillGuid, const std::string& player, const CardSpec& card) {
    msg::CSRspBody body;
    msg::CmdDiscardCards* m =
        Effect(body.mutable_rspcmddiscardcards(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    Face(m->add_cards(), card)->set_plrid(player);
    return Of(msg::RSP_SYNC_DISCARD_CARDS, body);
}

ServerReply MoveToOtherSide(int32_t skillGuid, const std::string& player,
                            std::vector<int32_t> guids) {
    msg::CSRspBody body;
    msg::CmdMoveCards* m = Effect(body.mutable_rspcmdmovecards(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    for (int32_t g : guids) m->add_cards(g);
    return Of(msg::RSP_SYNC_MOVE_CARDS, body);
}

ServerReply StealSkill(int32_t skillGuid, const std::string& player, int32_t sourceGuid,
                       int32_t skillId) {
    msg::CSRspBody body;
    msg::CmdStealSkill* m = Effect(body.mutable_rspcmdstealskill(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    msg::StealSkill* st = m->add_skills();
    st->set_source(sourceGuid);
    st->set_skillid(skillId);
    return Of(msg::RSP_SYNC_STEAL_SKILL, body);
}

// The new card's id, power and cost come from `with`, but its guid isn't sent: the message names
// the card by cardGuid alone.
ServerReply ReplaceCard(int32_t skillGuid, const std::string& player, int32_t cardGuid,
                        const CardSpec& with) {
    msg::CSRspBody body;
    msg::CmdReplaceCard* m =
        Effect(body.mutable_rspcmdreplacecard(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    msg::ReplaceCard* r = m->add_cards();
    r->set_replaceguid(cardGuid);
    r->set_cardid(with.id);
    r->set_power(with.power);
    r->set_cost(with.cost);
    return Of(msg::RSP_SYNC_REPLACE_CARD, body);
}

ServerReply SkillInvalid(int32_t skillGuid, const std::string& player, std::vector<int32_t> guids) {
    msg::CSRspBody body;
    msg::CmdSkillInvalid* m =
        Effect(body.mutable_rspcmdskillinvalid(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    for (int32_t g : guids) m->add_cardguid(g);
    return Of(msg::RSP_SKILL_INVALID, body);
}

ServerReply BackToDeck(int32_t skillGuid, const std::string& player, std::vector<int32_t> guids) {
    msg::CSRspBody body;
    msg::CmdBackDeck* m = Effect(body.mutable_rspcmdbackdeck(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    for (int32_t g : guids) m->add_cardguid(g);
    return Of(msg::RSP_BACK_DECK, body);
}

ServerReply NewCardBackToDeck(int32_t skillGuid, const std::string& player, const CardSpec& card) {
    msg::CSRspBody body;
    msg::CmdNewCardBackDeck* m =
        Effect(body.mutable_rspcmdnewcardbackdeck(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    Face(m->add_cards(), card)->set_result(true);
    return Of(msg::RSP_NEW_CARD_BACK_DECK, body);
}

ServerReply MoveToAssignedZones(int32_t skillGuid, const std::string& player,
                                std::vector<std::pair<int32_t, int32_t>> cardZones) {
    msg::CSRspBody body;
    msg::CmdMoveAssignCards* m =
        Effect(body.mutable_rspcmdmoveassigncards(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    for (auto [card, zone] : cardZones) {
        msg::AssignMove* a = m->add_cards();
        a->set_cardguid(card);
        a->set_warguid(zone);
    }
    return Of(msg::RSP_MOVE_ASSIGN_CARDS, body);
}

ServerReply ExchangeZones(int32_t skillGuid, std::vector<int32_t> order) {
    msg::CSRspBody body;
    msg::CmdExchangeWarZone* m =
        Effect(body.mutable_rspcmdexchangewarzone(), msg::SKILL_EXECUTE, skillGuid);
    for (int32_t z : order) m->add_warzones(z);
    return Of(msg::RSP_EXCHANGE_WARZONE, body);
}

ServerReply DestroyZone(int32_t skillGuid, int32_t zone) {
    msg::CSRspBody body;
    Effect(body.mutable_rspcmddestroywarzone(), msg::SKILL_EXECUTE, skillGuid)->add_warzones(zone);
    return Of(msg::RSP_DESTROY_WARZONE, body);
}

ServerReply ExchangeCard(int32_t skillGuid, const std::string& player, int32_t backGuid,
                         const CardSpec& card, int32_t zone) {
    msg::CSRspBody body;
    msg::CmdExchangeCard* m =
        Effect(body.mutable_rspcmdexchangecard(), msg::SKILL_EXECUTE, skillGuid);
    m->set_playerid(player);
    msg::ExchangeCard* e = m->add_cards();
    e->set_backcardguid(backGuid);
    Face(e->mutable_pushcard(), card)->set_warzoneguid(zone);
    return Of(msg::RSP_EXCHANGE_CARD, body);
}

ServerReply SnapNow(int32_t snap) {
    msg::CSRspBody body;
    body.mutable_rspdoublesnap()->set_snap(snap);
    return Of(msg::RSP_SYNC_SNAP_SCORE, body);
}

// Fills the same body as SnapNow; only the message id says that the value is for the next round.
ServerReply SnapNextRound(int32_t snap) {
    msg::CSRspBody body;
    body.mutable_rspdoublesnap()->set_snap(snap);
    return Of(msg::RSP_SYNC_NEXT_SNAP_SCORE, body);
}

ServerReply PlayerSnapped() {
    return Of(msg::RSP_SYNC_PLAYER_SNAP, {});
}

ServerReply LoginAccepted(const std::string& playerId) {
    msg::CSRspBody body;
    body.mutable_loginresp()->set_playerid(playerId);
    return Of(msg::RSP_LOGIN, body);
}

ServerReply MatchFound(const std::string& roomId, int32_t mapId,
                       const std::vector<PlayerSpec>& players, bool isReconnect) {
    msg::CSRspBody body;
    msg::SCRspMatchSuccess* m = body.mutable_rspmatchsuccess();
    m->set_roomid(roomId);
    m->set_mapid(mapId);
    m->set_isreconnect(isReconnect);
    // Kings and card ids of all players run into two flat lists in player order, with no mark
    // where one deck ends. The sample match gives four card ids for the opponent, then six for the
    // own side.
    for (const PlayerSpec& p : players) {
        m->add_king(p.kingId);
        for (const CardSpec& c : p.deck) m->add_cardids(c.id);
    }
    return Of(msg::RSP_MATCH_SUCCESS, body);
}

ServerReply NoMatchToResume() {
    return Of(msg::RSP_RE_CONNECT_STATE, {});
}

ServerReply CardsOfTheMatch(std::vector<int32_t> guids) {
    msg::CSRspBody body;
    for (int32_t g : guids) body.mutable_rspgamecardall()->add_cards(g);
    return Of(msg::RSP_SYNC_GAME_CARD_ALL, body);
}

// Packs a match in progress into one message. Standing cards bring their own CardSpec instead of a
// deck lookup, so a card can have a power that differs from its deck entry.
ServerReply Snapshot(const MatchSnapshot& s) {
    msg::CSRspBody body;
    msg::Reconnect* r = body.mutable_rspreconnect();
    r->set_round(s.round);
    r->set_snap(s.snap);
    r->set_residuesnap(s.residueSnap);
    r->set_snapround(s.snapRound);
    for (const PlayerSpec* p : s.players)
        for (const CardSpec& c : p->deck) r->add_cardguids(c.guid);
    for (const StandingCard& c : s.cards) Standing(r->add_cards(), c.player->id, c.card, c.zone);
    // There is one grid per side of each zone, so 3 zones give 6 grids, all with the same push
    // limit.
    for (size_t i = 0; i < 2 * s.zones.size(); ++i) r->add_grids()->set_maxpushnum(s.maxPush);
    for (const ZoneState& z : s.zones) {
        msg::Warzone* w = r->add_warzones();
        w->set_id(z.id);
        if (z.destroyed) w->set_isdestroy(1);
        // Only a zone without an id, one not yet revealed, carries the round of its reveal.
        if (z.id <= 0) w->set_round(z.revealRound);
    }
    for (const PlayerSpec* p : s.players) {
        auto* entry = r->add_players();
        entry->set_key(p->id);
        msg::ReconnPlayer* rp = entry->mutable_value();
        rp->set_maxpushnum(s.maxPush);
        rp->set_roundtime(s.roundTime);
        rp->mutable_info()->set_nickname(p->nickname);
        rp->mutable_info()->set_energy(s.energy);
        rp->mutable_info()->mutable_king()->set_id(p->kingId);
        rp->mutable_info()->mutable_king()->set_guid(p->kingGuid);
        // Hand cards go only into the own side's entry; the opponent's entry has none.
        if (p->id == s.ownId)
            for (const CardSpec& c : s.ownHand) HandFace(rp->add_handcards(), c);
    }
    return Of(msg::RSP_SYNC_RECONNECT, body);
}

ServerReply HeldRoundEnd(int32_t round, const std::vector<msg::BltCommand>& cmds) {
    msg::CSRspBody body;
    body.mutable_rsproundend()->set_round(round);
    for (const msg::BltCommand& c : cmds) *body.mutable_rsproundend()->add_cmds() = c;
    return Of(msg::RSP_SYNC_ROUND_END, body);
}

ServerReply ReconnectFinished() {
    return Of(msg::RSP_RECONNECT_FINISH, {});
}

}  // namespace Wire

// ---- the script ---------------------------------------------------------------------------------

namespace {
std::string List(const std::vector<int32_t>& values) {
    std::string out = "[";
    // The separator goes before every value but the first, so {101, 103} gives [101 103] and an
    // empty list gives [].
    for (size_t i = 0; i < values.size(); ++i) out += (i ? " " : "") + std::to_string(values[i]);
    return out + "]";
}
}  // namespace

// Equal models give equal text, and a difference shows on the line of its field. Lists keep their
// order, so the order of cards within a zone counts. Powers are written as own,other pairs by
// zone, for example (4,2) (2,4) (0,2).
std::string Describe(const ModelAtRoundEnd& model) {
    std::string out = "round " + std::to_string(model.round) + "\nenergy " +
                      std::to_string(model.energy) + "\nhand " + List(model.hand) + "\n";
    for (size_t z = 0; z < model.ownZones.size(); ++z)
        out += "zone " + std::to_string(z) + ": own " + List(model.ownZones[z]) + " other " +
               List(model.otherZones[z]) + "\n";
    out += "revealed " + List(model.revealedZoneIds) + "\npowers";
    for (const auto& [own, other] : model.powers)
        out += " (" + std::to_string(own) + "," + std::to_string(other) + ")";
    out += "\ndisabled " + List(model.disabledZones) + "\nking " +
           (model.kingUsed ? "used" : "free") + "\n";
    return out;
}

const PlayerSpec& MatchScript::Player(const std::string& id) const {
    static const PlayerSpec none;
    for (const PlayerSpec& p : players)
        if (p.id == id) return p;
    return none;
}

CardSpec MatchScript::Card(int32_t guid) const {
    // PlayerSpec::Card gives a default card for a guid it doesn't hold, so the returned guid is
    // checked before this player counts as the owner. If two decks share a guid, the first player
    // wins.
    for (const PlayerSpec& p : players)
        if (p.Card(guid).guid == guid) return p.Card(guid);
    return {};
}

namespace {
// The server's answer once round `round` has ended: its resolution and the next opening.
std::vector<ServerReply> AfterRound(const MatchScript& script, int32_t round) {
    const auto& rounds = script.rounds;
    // Rounds count from 1. Numbers below 1 are turned away before the cast, which would make a
    // negative one huge. A round outside the script gets an empty answer.
    if (round < 1 || size_t(round) > rounds.size()) return {};
    std::vector<ServerReply> out = rounds[size_t(round) - 1].resolution;
    // Because the vector counts from 0, rounds[round] is the round after the one that ended. With
    // three rounds, round 1 gives rounds[0].resolution and rounds[1].opening, and round 3 gives
    // rounds[2].resolution and the ending.
    const std::vector<ServerReply>& next =
        size_t(round) < rounds.size() ? rounds[size_t(round)].opening : script.ending;
    out.insert(out.end(), next.begin(), next.end());
    return out;
}
}  // namespace

std::vector<ServerReply> MatchScript::FreshStart() const {
    std::vector<ServerReply> out = start;
    if (!rounds.empty()) out.insert(out.end(), rounds[0].opening.begin(), rounds[0].opening.end());
    return out;
}

// Without a reconnection the match plays straight through. With coldJoin the first ready request
// is answered as a return into a running match. Otherwise the connection drops at the end of the
// given round, and the next ready request gets that answer.
void MatchScript::Install(ScriptedGameServer& server) const {
    // The server thread answers from its own copy.
    auto script = std::make_shared<const MatchScript>(*this);
    const Reconnection& rc = script->reconnection;
    // Whether the next ready request is the one of a client coming back into the match.
    auto joining = std::make_shared<std::atomic<bool>>(rc.round > 0 && rc.coldJoin);
    // The flags sit behind shared pointers because the responders copy what they capture, and
    // separate copies of `joining` would drift apart. This one limits the script to a single drop.
    auto dropped = std::make_shared<std::atomic<bool>>(false);
    server.OnRequest(msg::REQ_READY, [script, joining](const ReceivedRequest&) {
        // The exchange reads and clears the flag in one step, so the rejoin answer goes out once
        // and a later ready request gets a fresh start.
        if (joining->exchange(false)) {
            std::vector<ServerReply> out = script->reconnection.atReady;
            const auto after = AfterRound(*script, script->reconnection.round);
            out.insert(out.end(), after.begin(), after.end());
            return out;
        }
        return script->FreshStart();
    });
    ScriptedGameServer* at = &server;  // the server outlives its responders
    server.OnRequest(
        msg::REQ_PLAYER_ROUND_END, [script, joining, dropped, at](const ReceivedRequest& req) {
            const int32_t round = req.body.reqroundend().round();
            const Reconnection& r = script->reconnection;
            // dropped->exchange must stay last, so that the end of another round can't use up the
            // single drop. With r.round = 2, the end of round 1 is answered as usual, the first
            // end of round 2 drops the connection, and a repeated end of round 2 gets AfterRound.
            if (r.round > 0 && !r.coldJoin && round == r.round && !dropped->exchange(true)) {
                // The flag is set before the drop. The other way round, a client that reconnects
                // quickly could send its ready request while the flag is still false and get a
                // fresh start.
                joining->store(true);
                at->DropConnection();
                return std::vector<ServerReply>{};
            }
            return AfterRound(*script, round);
        });
    // The login answer is set only for a script with a reconnection; otherwise Install leaves it
    // as it is.
    if (rc.round > 0) server.OnRequest(msg::REQ_LOGIN, rc.relogin);
}

// Round ends are built from cmds and model.round, not from the moves, so a refused play or a
// repeated end-turn press adds nothing: round 3 of the sample presses the button twice and expects
// one packet. Only snaps are read from the moves, and they are listed before their round's end.
std::vector<std::vector<uint8_t>> MatchScript::ExpectedPackets() const {
    std::vector<std::vector<uint8_t>> out;
    msg::CSReqBody ready;
    ready.mutable_reqroomready()->set_roomid(roomId);
    out.push_back(RequestBytes(msg::REQ_READY, ready));
    out.push_back(RequestBytes(msg::REQ_INSIDE_GM_LIST, {}));
    const int32_t back = reconnection.round;
    for (const Round& r : rounds) {
        // A cold client enters after round `back`, so the ends up to that round are not expected
        // from it. With back = 2 in a match of three rounds the list is ready, GM list, end of
        // round 3.
        if (back > 0 && reconnection.coldJoin && r.model.round <= back) continue;
        for (const Move& m : r.moves)
            if (m.kind == Move::Kind::SNAP) out.push_back(RequestBytes(msg::REQ_DOUBLE_SNAP, {}));
        msg::CSReqBody end;
        end.mutable_reqroundend()->set_round(r.model.round);
        for (const msg::BltCommand& c : r.cmds) *end.mutable_reqroundend()->add_cmds() = c;
        out.push_back(RequestBytes(msg::REQ_PLAYER_ROUND_END, end));
        // With back = 2 in a match of three rounds the list is ready, GM list, end 1, end 2,
        // ready, GM list, end 3. The end that triggers the drop is still listed, because the
        // server receives it before it cuts the connection.
        if (back > 0 && !reconnection.coldJoin && r.model.round == back) {
            out.push_back(out[0]);  // the battle entered again: ready and GM list once more
            out.push_back(out[1]);
        }
    }
    return out;
}

std::vector<uint8_t> RequestBytes(msg::CSMsgID id, const msg::CSReqBody& body) {
    const std::string bytes = body.SerializeAsString();
    msg::CSHead head;
    head.set_msgid(id);
    head.set_bodylen(int32_t(bytes.size()));
    return ScriptedGameServer::RawPacket(head, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::vector<std::vector<uint8_t>> ClientPackets(const ScriptedGameServer& server) {
    std::vector<std::vector<uint8_t>> out;
    // Both limits are exclusive, so ids from CS_BATTLE_START + 1 to CS_BATTLE_START + 99 are kept,
    // in the order of the server's record.
    for (const ReceivedRequest& r : server.requests())
        if (r.id() > msg::CS_BATTLE_START && r.id() < msg::CS_BATTLE_START + 100)
            out.push_back(r.bytes);
    return out;
}

std::string ExpectedTextPath(const std::string& name) {
    return std::string(MATCH_EXPECTED_DIR) + "/" + name + ".txt";
}

// If MATCH_UPDATE_EXPECTED starts with 1, `actual` is written first and then read back, so such a
// run renews the stored text rather than checks it. A file that can't be opened gives a marker
// with its name, while an empty file gives an empty string.
std::string StoredText(const std::string& name, const std::string& actual) {
    const std::string path = ExpectedTextPath(name);
    if (const char* update = std::getenv("MATCH_UPDATE_EXPECTED"); update && *update == '1') {
        // The stream is a temporary that closes at the end of this statement, so the text is
        // flushed before the file is opened again below. Binary mode on both sides keeps line ends
        // unchanged.
        std::ofstream(path, std::ios::binary) << actual;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing " + name + ">";
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---- the sample match ---------------------------------------------------------------------------

msg::BltCommand Command(int32_t guid, int32_t zone) {
    msg::BltCommand c;
    c.set_cardguid(guid);
    c.set_warzoneidx(zone);
    return c;
}

// Each round's model is the state when the round ends, before its resolution arrives. What the
// resolution changes therefore shows one round later: card 201 is placed after round 1 and first
// stands in r2.model.
MatchScript ThreeRoundMatch() {
    using namespace Wire;
    MatchScript m;
    m.roomId = "room-match";
    m.mapId = 1;
    m.ownId = "me";
    // Card table: 1001 cost 1 power 2, 1002 cost 3 power 4, 1003 cost 5 power 6.
    PlayerSpec them{
        "them", "Them", 12, 71, {{201, 1001, 1, 2}, {202, 1002, 3, 4}, {203, 1003, 5, 6}}};
    // Cards created during the match must be in a deck too, because the builders' arguments are
    // looked up there. This has to happen before `them` is copied into m.players.
    them.deck.push_back({204, 1001, 1, 2});  // pushed by its skill in round 2
    PlayerSpec me{"me",
                  "Me",
                  11,
                  70,
                  {{101, 1001, 1, 2},
                   {102, 1002, 3, 4},
                   {103, 1001, 1, 2},
                   {104, 1003, 5, 6},
                   {105, 1002, 3, 4},
                   {106, 1001, 1, 2}}};  // 106: added to the hand by the opponent's skill
    m.players = {them, me};
    // As references into m.players, these two would dangle if the vector grew later.
    const PlayerSpec& own = m.players[1];
    const PlayerSpec& other = m.players[0];
    constexpr int32_t kOpenSkill = 900, kPushSkill = 901, kRuleBuff = 950;
    constexpr int64_t kRoundTime = 30, kShortRoundTime = 2;

    m.start = {GameStart(m.players, 3, 2)};

    Round r1;
    r1.name = "round 1: draws, a play, a card too dear";
    r1.opening = {RoundStart(1, 4, kRoundTime, 0, 501), Draw(own.Card(101)), Draw(own.Card(102)),
                  Draw(own.Card(103))};
    // The opening gives 1 energy. Card 101 costs 1 and leaves 0, so card 102 with cost 3 is
    // refused: it stays in the hand and out of the commands.
    r1.moves = {Move::Play(101, 0), Move::Refused(102), Move::EndTurn()};
    r1.cmds = {Command(101, 0)};
    r1.model.round = 1;
    r1.model.energy = 0;
    r1.model.hand = {102, 103};
    r1.model.ownZones = {{{101}, {}, {}}};
    r1.model.revealedZoneIds = {501, 0, 0};
    r1.model.powers = {{0, 0}, {0, 0}, {0, 0}};
    // Cards are placed before they are revealed, and a skill or buff is announced before the
    // effect that names its guid. Card 106 joins the hand only here, so r1.model.hand lacks it and
    // round 2 can play it.
    r1.resolution = {Place({{&other, 201, 0}, {&own, 101, 0}}),
                     Reveal(201),
                     Reveal(101),
                     SkillOfCard(kOpenSkill, 301, 201),
                     AddToHand(kOpenSkill, own.id, own.Card(106)),
                     BuffOfPlayer(kRuleBuff, 401, own.id),
                     FirstCardToZone(kRuleBuff, 1),
                     ZonePowers(own.id, {2, 0, 0}, other.id, {2, 0, 0})};
    m.rounds.push_back(r1);

    Round r2;
    r2.name = "round 2: the first-card rule, a second card, the king, the timer";
    // A short round: its time runs out.
    r2.opening = {RoundStart(2, 4, kShortRoundTime, 1, 502), Draw(own.Card(104))};
    // Round 1 ended with FirstCardToZone naming zone 1, so the try to put 106 in zone 0 leaves no
    // command and the play to zone 1 does. No end-turn press follows: the timer ends the round.
    r2.moves = {Move::Play(106, 0, 2), Move::Play(106, 1), Move::Play(103, 0), Move::King(2),
                Move::Timer()};
    r2.cmds = {Command(106, 1), Command(103, 0), Command(70, 2)};
    r2.model.round = 2;
    // The opening gives 2 energy, and cards 106 and 103 take 1 each. The king's move takes none.
    r2.model.energy = 0;
    r2.model.hand = {102, 104};
    r2.model.ownZones = {{{101, 103}, {106}, {}}};
    r2.model.otherZones = {{{201}, {}, {}}};
    r2.model.revealedZoneIds = {501, 502, 0};
    r2.model.powers = {{2, 2}, {0, 0}, {0, 0}};
    r2.model.kingUsed = true;
    // StopBuff ends the first-card rule here, so round 3 can open with card 105 in zone 2.
    r2.resolution = {Place({{&other, 202, 1}, {&own, 106, 1}, {&own, 103, 0}}),
                     Reveal(202),
                     Reveal(106),
                     Reveal(103),
                     SkillOfCard(kPushSkill, 302, 202),
                     PushToZone(kPushSkill, other.id, other.Card(204), 2),
                     Destroy(kPushSkill, 103),
                     StopBuff(kRuleBuff),
                     ZonePowers(own.id, {4, 2, 0}, other.id, {2, 4, 2})};
    m.rounds.push_back(r2);

    Round r3;
    r3.name = "round 3: one card, the end-turn button twice";
    r3.opening = {RoundStart(3, 4, kRoundTime, 2, 503), Draw(own.Card(105))};
    r3.moves = {Move::Play(105, 2), Move::EndTurn(), Move::EndTurn()};
    r3.cmds = {Command(105, 2)};
    r3.model.round = 3;
    r3.model.energy = 0;
    r3.model.hand = {102, 104};
    r3.model.ownZones = {{{101, 103}, {106}, {105}}};
    r3.model.otherZones = {{{201}, {202}, {204}}};
    r3.model.revealedZoneIds = {501, 502, 503};
    r3.model.powers = {{4, 2}, {2, 4}, {0, 2}};
    r3.model.kingUsed = true;
    r3.resolution = {Place({{&other, 203, 2}, {&own, 105, 2}}), Reveal(203), Reveal(105),
                     ZonePowers(own.id, {4, 2, 4}, other.id, {2, 4, 8})};
    m.rounds.push_back(r3);

    // The last model already holds card 105, so only the opponent's card 203 and the final powers
    // change. In zone 2 the opponent has 204 with power 2 and 203 with power 6, which makes 8
    // against 4.
    m.atGameOver = r3.model;
    m.atGameOver.otherZones[2].push_back(203);
    m.atGameOver.powers = {{4, 2}, {2, 4}, {4, 8}};
    m.result = msg::WIN;
    m.awardExp = 30;
    m.awardScore = 12;
    m.ending = {GameOver(m.result), Award(m.awardExp, m.awardScore)};
    return m;
}

}  // namespace Testing::Match
