// Decoding throughput of received bodies: a typical battle push, the reconnect snapshot and a
// full card list, each parsed into a fresh CSRspBody per message against one body reused for
// every message.
#include <benchmark/benchmark.h>

#include <google/protobuf/arena.h>

#include <string>

#include "protocol/Messages.h"

namespace {

// An effect step with four targets, as a battle sends many per round.
std::string BattlePush() {
    msg::CSRspBody body;
    // The mutable_ accessors create the sub-message inside body on first use and return a pointer
    // that body owns, so nothing here is freed by hand.
    msg::Cmd* cmd = body.mutable_rspsynccmd();
    cmd->set_type(msg::SKILL_EXECUTE);
    cmd->set_guid(1042);
    cmd->set_section(1);
    // Gives cards 100, 101 and 102 powers 5, 6 and 7; the player target added after the loop makes
    // the fourth.
    for (int i = 0; i < 3; ++i) {
        msg::TargetInfo* t = cmd->add_target();
        t->set_targettype(msg::CARD);
        t->set_guid(100 + i);
        t->mutable_card()->set_bitmap(3);
        t->mutable_card()->set_power(5 + i);
        t->mutable_card()->set_cost(2);
    }
    msg::TargetInfo* p = cmd->add_target();
    p->set_targettype(msg::PLAYER);
    p->set_playerid("100000123456");
    p->mutable_player()->set_bitmap(1);
    p->mutable_player()->set_energy(6);
    // The returned string holds its own copy of the encoded bytes, so it outlives body, which is
    // destroyed on return.
    return body.SerializeAsString();
}

// Fills a message the caller owns and hands the same pointer back. Side 0 gets king 3000 with guid
// 10, side 1 king 3001 with guid 11.
msg::BltPlr* Player(msg::BltPlr* plr, int side) {
    plr->set_head(600100 + side);
    // Both names are six bytes long, so the two sides' nicknames encode to the same size.
    plr->set_nickname(side ? "\xE5\xAF\xB9\xE6\x89\x8B" : "\xE7\x8E\xA9\xE5\xAE\xB6");
    plr->set_energy(5);
    plr->mutable_king()->set_id(3000 + side);
    plr->mutable_king()->set_guid(10 + side);
    return plr;
}

// The snapshot of a battle in round 5: 24 cards on the board, full hands, three zones.
std::string ReconnectSnapshot() {
    msg::CSRspBody body;
    msg::Reconnect* r = body.mutable_rspreconnect();
    r->set_round(5);
    r->set_snap(4);
    r->set_residuesnap(1);
    r->set_snapround(-1);
    // Lists guids 100 to 147, a range that covers both the board cards (100 to 123) and the hand
    // cards (130 to 143) added below.
    for (int i = 0; i < 48; ++i) r->add_cardguids(100 + i);
    for (int i = 0; i < 24; ++i) {
        msg::CardPlace* c = r->add_cards();
        // The remainders spread the 24 cards evenly: eight per zone index, and twelve per player
        // id by odd and even i.
        c->set_warzoneidx(i % 3);
        c->set_cardguid(100 + i);
        c->set_cardid(10000 + i * 7);
        c->set_power(i % 9);
        c->set_cost(i % 6);
        c->set_plrid(i % 2 ? "100000654321" : "100000123456");
    }
    for (int i = 0; i < 6; ++i) r->add_grids()->set_maxpushnum(4);
    for (int z = 0; z < 3; ++z) {
        msg::Warzone* w = r->add_warzones();
        w->set_id(z < 2 ? 200 + z : 0);
        w->set_round(z + 1);
    }
    for (int side = 0; side < 2; ++side) {
        auto* entry = r->add_players();
        // These ids must stay the same strings as the plrid values above, so that the cards on the
        // board belong to a listed player.
        entry->set_key(side ? "100000654321" : "100000123456");
        msg::ReconnPlayer* plr = entry->mutable_value();
        plr->set_maxpushnum(3);
        plr->set_roundtime(30);
        Player(plr->mutable_info(), side);
        for (int h = 0; h < 7; ++h) {
            msg::Card* card = plr->add_handcards();
            // Side 0 holds guids 130 to 136 and side 1 137 to 143, so no guid repeats between the
            // hands or on the board.
            card->set_guid(130 + side * 7 + h);
            card->set_cardid(11000 + h);
            card->set_cost(h % 6 + 1);
            card->set_power(h + 1);
            card->set_warzoneguid(-1);
        }
    }
    return body.SerializeAsString();
}

// The owned cards of a well-stocked collection.
std::string FullCardList() {
    msg::CSRspBody body;
    msg::PlrCards* cards = body.mutable_rspcards();
    for (int i = 0; i < 1500; ++i) {
        msg::PlrCard* c = cards->add_cards();
        c->set_id(100000 + i * 3);
        c->set_count(1 + i % 4);
    }
    return body.SerializeAsString();
}

// The body is built and destroyed inside the loop, so each iteration also pays for allocating and
// freeing its sub-messages.
void ParseFresh(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        msg::CSRspBody body;
        bool ok = body.ParseFromString(bytes);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(body);
    }
    // Iterations times message size gives the total from which the library reports bytes per
    // second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
    state.counters["bytes/msg"] = static_cast<double>(bytes.size());
}

void ParseReused(benchmark::State& state, const std::string& bytes) {
    // Declared outside the loop so that its storage survives from one message to the next; moving
    // it inside would measure the same as ParseFresh.
    msg::CSRspBody body;
    for (auto _ : state) {
        bool ok = body.ParseFromString(bytes);  // clears, keeping the allocated sub-messages
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(body);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
    state.counters["bytes/msg"] = static_cast<double>(bytes.size());
}

// Parsing into a body on an arena that is reset after each message: no allocation per
// sub-message, for comparison with the two heap forms above.
void ParseOnArena(benchmark::State& state, const std::string& bytes) {
    google::protobuf::ArenaOptions options;
    options.start_block_size = 64 * 1024;
    google::protobuf::Arena arena(options);
    for (auto _ : state) {
        // The arena owns this body, so it must not be deleted, and the pointer is valid only until
        // the Reset below.
        auto* body = google::protobuf::Arena::CreateMessage<msg::CSRspBody>(&arena);
        bool ok = body->ParseFromString(bytes);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(body);
        // Comes last because it destroys body. Without it every iteration would leave another
        // message in the arena and memory would keep growing.
        arena.Reset();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
    state.counters["bytes/msg"] = static_cast<double>(bytes.size());
}

void BM_BattlePush_Fresh(benchmark::State& s) {
    // A function-local static is built once, before the timed loop, even when the library calls
    // this function repeatedly to settle the iteration count.
    static const std::string b = BattlePush();
    ParseFresh(s, b);
}
void BM_BattlePush_Reused(benchmark::State& s) {
    static const std::string b = BattlePush();
    ParseReused(s, b);
}
void BM_ReconnectSnapshot_Fresh(benchmark::State& s) {
    static const std::string b = ReconnectSnapshot();
    ParseFresh(s, b);
}
void BM_ReconnectSnapshot_Reused(benchmark::State& s) {
    static const std::string b = ReconnectSnapshot();
    ParseReused(s, b);
}
void BM_FullCardList_Fresh(benchmark::State& s) {
    static const std::string b = FullCardList();
    ParseFresh(s, b);
}
void BM_FullCardList_Reused(benchmark::State& s) {
    static const std::string b = FullCardList();
    ParseReused(s, b);
}
void BM_BattlePush_Arena(benchmark::State& s) {
    static const std::string b = BattlePush();
    ParseOnArena(s, b);
}
void BM_ReconnectSnapshot_Arena(benchmark::State& s) {
    static const std::string b = ReconnectSnapshot();
    ParseOnArena(s, b);
}
void BM_FullCardList_Arena(benchmark::State& s) {
    static const std::string b = FullCardList();
    ParseOnArena(s, b);
}

// Benchmarks run in the order registered, which puts the variants of one body on neighbouring
// rows.
BENCHMARK(BM_BattlePush_Fresh);
BENCHMARK(BM_BattlePush_Reused);
BENCHMARK(BM_BattlePush_Arena);
BENCHMARK(BM_ReconnectSnapshot_Fresh);
BENCHMARK(BM_ReconnectSnapshot_Reused);
BENCHMARK(BM_ReconnectSnapshot_Arena);
BENCHMARK(BM_FullCardList_Fresh);
BENCHMARK(BM_FullCardList_Reused);
BENCHMARK(BM_FullCardList_Arena);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace to be the program's entry
// point.
BENCHMARK_MAIN();
