#include "testing/match/MatchScript.h"

#include <memory>

namespace Testing::Match {

// ---- wire builders ------------------------------------------------------------------------------

const CardSpec& PlayerSpec::Card(int32_t guid) const {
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
    c->set_id(card.id);
    c->set_guid(card.guid);
    c->set_power(card.power);
    c->set_cost(card.cost);
    return c;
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

ServerReply RoundStart(int32_t energy, int32_t maxPush, int64_t roundTime, int32_t shownZoneIndex,
                       int32_t shownZoneId) {
    msg::CSRspBody body;
    msg::SCRspRoundStart* round = body.mutable_rsproundstart();
    round->set_energy(energy);
    round->set_maxpushcount(maxPush);
    round->set_roundtime(roundTime);
    round->mutable_showwarzone()->set_warzoneguid(shownZoneIndex);
    round->mutable_showwarzone()->set_warzoneid(shownZoneId);
    return Of(msg::RSP_ROUND_START, body);
}

ServerReply Draw(const CardSpec& card) {
    msg::CSRspBody body;
    msg::Card* c = body.mutable_rspdrawcards()->mutable_card();
    c->set_guid(card.guid);
    c->set_cardid(card.id);
    c->set_cost(card.cost);
    c->set_power(card.power);
    return Of(msg::RSP_DRAW_CARDS, body);
}

ServerReply Place(const std::vector<Placement>& cards) {
    msg::CSRspBody body;
    for (const Placement& p : cards) {
        const CardSpec& spec = p.player->Card(p.guid);
        msg::CardPlace* c = body.mutable_rspsynccardsplace()->add_cards();
        c->set_warzoneidx(p.zone);
        c->set_cardguid(p.guid);
        c->set_cardid(spec.id);
        c->set_power(spec.power);
        c->set_cost(spec.cost);
        c->set_plrid(p.player->id);
    }
    return Of(msg::RSP_SYNC_GRIDS_PLACE, body);
}

ServerReply Reveal(int32_t cardGuid) {
    msg::CSRspBody body;
    body.mutable_rspsynccmd()->set_type(msg::CARD_OPEN);
    body.mutable_rspsynccmd()->set_guid(cardGuid);
    return Of(msg::RSP_SYNC_CMD, body);
}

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

}  // namespace Wire

// ---- the script ---------------------------------------------------------------------------------

namespace {
std::string List(const std::vector<int32_t>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? " " : "") + std::to_string(values[i]);
    return out + "]";
}
}  // namespace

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
    for (const PlayerSpec& p : players)
        if (p.Card(guid).guid == guid) return p.Card(guid);
    return {};
}

void MatchScript::Install(ScriptedGameServer& server) const {
    // The server thread answers from its own copy.
    auto script = std::make_shared<const MatchScript>(*this);
    server.OnRequest(msg::REQ_READY, [script](const ReceivedRequest&) {
        std::vector<ServerReply> out = script->start;
        if (!script->rounds.empty())
            out.insert(out.end(), script->rounds[0].opening.begin(),
                       script->rounds[0].opening.end());
        return out;
    });
    server.OnRequest(msg::REQ_PLAYER_ROUND_END, [script](const ReceivedRequest& req) {
        const int32_t round = req.body.reqroundend().round();
        const auto& rounds = script->rounds;
        if (round < 1 || size_t(round) > rounds.size()) return std::vector<ServerReply>{};
        std::vector<ServerReply> out = rounds[size_t(round) - 1].resolution;
        const std::vector<ServerReply>& next =
            size_t(round) < rounds.size() ? rounds[size_t(round)].opening : script->ending;
        out.insert(out.end(), next.begin(), next.end());
        return out;
    });
}

std::vector<std::vector<uint8_t>> MatchScript::ExpectedPackets() const {
    std::vector<std::vector<uint8_t>> out;
    msg::CSReqBody ready;
    ready.mutable_reqroomready()->set_roomid(roomId);
    out.push_back(RequestBytes(msg::REQ_READY, ready));
    out.push_back(RequestBytes(msg::REQ_INSIDE_GM_LIST, {}));
    for (const Round& r : rounds) {
        msg::CSReqBody end;
        end.mutable_reqroundend()->set_round(r.model.round);
        for (const msg::BltCommand& c : r.cmds) *end.mutable_reqroundend()->add_cmds() = c;
        out.push_back(RequestBytes(msg::REQ_PLAYER_ROUND_END, end));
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
    for (const ReceivedRequest& r : server.requests())
        if (r.id() != msg::REQ_HEART) out.push_back(r.bytes);
    return out;
}

// ---- the sample match ---------------------------------------------------------------------------

namespace {

msg::BltCommand Command(int32_t guid, int32_t zone) {
    msg::BltCommand c;
    c.set_cardguid(guid);
    c.set_warzoneidx(zone);
    return c;
}

}  // namespace

MatchScript ThreeRoundMatch() {
    using namespace Wire;
    MatchScript m;
    m.roomId = "room-match";
    m.mapId = 1;
    m.ownId = "me";
    // Card table: 1001 cost 1 power 2, 1002 cost 3 power 4, 1003 cost 5 power 6.
    PlayerSpec them{
        "them", "Them", 12, 71, {{201, 1001, 1, 2}, {202, 1002, 3, 4}, {203, 1003, 5, 6}}};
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
    const PlayerSpec& own = m.players[1];
    const PlayerSpec& other = m.players[0];
    constexpr int32_t kOpenSkill = 900, kPushSkill = 901, kRuleBuff = 950;
    constexpr int64_t kRoundTime = 30, kShortRoundTime = 2;

    m.start = {GameStart(m.players, 3, 2)};

    Round r1;
    r1.name = "round 1: draws, a play, a card too dear";
    r1.opening = {RoundStart(1, 4, kRoundTime, 0, 501), Draw(own.Card(101)), Draw(own.Card(102)),
                  Draw(own.Card(103))};
    r1.moves = {Move::Play(101, 0), Move::Refused(102), Move::EndTurn()};
    r1.cmds = {Command(101, 0)};
    r1.model.round = 1;
    r1.model.energy = 0;
    r1.model.hand = {102, 103};
    r1.model.ownZones = {{{101}, {}, {}}};
    r1.model.revealedZoneIds = {501, 0, 0};
    r1.model.powers = {{0, 0}, {0, 0}, {0, 0}};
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
    r2.moves = {Move::Play(106, 0, 2), Move::Play(106, 1), Move::Play(103, 0), Move::King(2),
                Move::Timer()};
    r2.cmds = {Command(106, 1), Command(103, 0), Command(70, 2)};
    r2.model.round = 2;
    r2.model.energy = 0;
    r2.model.hand = {102, 104};
    r2.model.ownZones = {{{101, 103}, {106}, {}}};
    r2.model.otherZones = {{{201}, {}, {}}};
    r2.model.revealedZoneIds = {501, 502, 0};
    r2.model.powers = {{2, 2}, {0, 0}, {0, 0}};
    r2.model.kingUsed = true;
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
