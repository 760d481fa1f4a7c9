// Packets per second through the codec (encode, then cut out of a byte stream and decode) against
// bare protobuf work on the same bodies, with heap allocations counted per packet; and the round
// trip of a request and its answer through the real connector over loopback.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/common/CountingNew.h"
#include "bench/common/TakingTurns.h"
#include "shell/net/FastHeadDecoder.h"
#include "shell/net/FastHeadEncoder.h"
#include "shell/net/MsgNode.h"
#include "shell/net/ProtoBufConnector.h"
#include "shell/net/UnknownFieldScan.h"
#include "testing/ScriptedGameServer.h"

#pragma GCC diagnostic ignored "-Warray-bounds"

using Bench::g_allocations;  // every operator new of the program, counted

namespace {

msg::CSRspBody LoginReply() {
    msg::CSRspBody body;
    auto* r = body.mutable_loginresp();
    r->set_userid("10000000123456");
    r->set_playerid("P-7788-1122");
    r->set_nickname("Nightingale of the Dusk");
    r->set_lv(37);
    r->set_exp(123456);
    r->mutable_ornamentinfo()->set_head(1001);
    r->mutable_ornamentinfo()->set_headframe(2002);
    r->mutable_statinfo()->set_mmr(1834);
    r->mutable_statinfo()->set_maxmmr(2011);
    r->mutable_statinfo()->set_registertime(1700000000);
    r->set_lastchangenametime(1710000000);
    return body;
}

msg::CSRspBody MatchRefused() {
    msg::CSRspBody body;
    body.set_errcode(static_cast<msg::RESULT>(202002));
    return body;
}

msg::CSRspBody BodyFor(int which) {
    return which == 0 ? LoginReply() : MatchRefused();
}

// Allocations that parsing `body` into a new message makes by itself (its sub-messages and
// strings): the part of every path's count that is protobuf's, not the codec's.
size_t BodyAllocations(const msg::CSRspBody& body) {
    const std::string bytes = body.SerializeAsString();
    const size_t before = g_allocations.load();
    {
        msg::CSRspBody parsed;
        if (!parsed.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) std::abort();
    }
    return g_allocations.load() - before;
}

// Counters: "allocs/packet" counts every operator new inside the timed loop, protobuf's own
// included; "body allocs" is what parsing the body alone allocates; "own allocs/packet" is the
// difference, the allocations the path itself adds per packet.
void Report(benchmark::State& state, size_t allocationsBefore,
            const msg::CSRspBody* body = nullptr) {
    state.SetItemsProcessed(state.iterations());
    const double perPacket = static_cast<double>(g_allocations.load() - allocationsBefore) /
                             static_cast<double>(state.iterations());
    state.counters["allocs/packet"] = benchmark::Counter(perPacket);
    if (body) {
        const double own = static_cast<double>(BodyAllocations(*body));
        state.counters["body allocs"] = benchmark::Counter(own);
        state.counters["own allocs/packet"] = benchmark::Counter(perPacket - own);
    }
}

// Bare protobuf: serialize the body into a buffer and parse it back into a new message (the
// same work the codec does with the body: size, serialize, ParseFromArray into a message
// constructed for the packet and destroyed after it).
template <bool kMerge>
struct BareSerialize {
    explicit BareSerialize(const msg::CSRspBody& b) : body(b), buffer(16384) {}
    void operator()() {
        const size_t n = body.ByteSizeLong();
        body.SerializeWithCachedSizesToArray(buffer.data());
        msg::CSRspBody parsed;
        if constexpr (kMerge) {
            benchmark::DoNotOptimize(parsed.ParseFrom<google::protobuf::MessageLite::kMerge>(
                google::protobuf::StringPiece(reinterpret_cast<const char*>(buffer.data()), n)));
        } else {
            benchmark::DoNotOptimize(parsed.ParseFromArray(buffer.data(), static_cast<int>(n)));
        }
    }
    const msg::CSRspBody& body;
    std::vector<uint8_t> buffer;
};
using BareSerializeParse = BareSerialize<false>;
// For reference: the same, merged into the new message instead of parsed, which spares the
// Clear that ParseFromArray begins with (the codec merges: its bodies are always new).
using BareSerializeMerge = BareSerialize<true>;

// The codec: head and body into a send buffer, then the receive side's reader cuts the packet out
// of the stream and decodes head and body into a new packet (head and body in one pooled block),
// checks the body for unknown fields, hands the packet on and releases it.
struct CodecEncodeDecode {
    explicit CodecEncodeDecode(const msg::CSRspBody& b)
        : body(b), buffer(Net::PacketCodec::PACK_BUFFER_LENGTH) {
        head.set_msgid(msg::RSP_LOGIN);
        // Warm-up: the reader's stream reaches its working size, the packet pool holds a block.
        for (int i = 0; i < 4; ++i) (*this)();
    }
    void operator()() {
        const size_t n = Net::PacketCodec::Encode(head, body, buffer.data(), buffer.size());
        ok &= reader.Feed(buffer.data(), n, [this](Net::MsgNode&& node, Net::BodyReadResult r) {
            decoded += r == Net::BodyReadResult::Ok ? 1 : 0;
            benchmark::DoNotOptimize(node);
        });
    }
    const msg::CSRspBody& body;
    msg::CSHead head;
    std::vector<uint8_t> buffer;
    Net::MsgNodeReader reader;
    size_t decoded = 0;
    bool ok = true;  // every feed took its bytes
};

template <typename Path>
void RunPath(benchmark::State& state) {
    const msg::CSRspBody body = BodyFor(static_cast<int>(state.range(0)));
    Path path(body);
    const size_t before = g_allocations.load();
    for (auto _ : state) path();
    Report(state, before, &body);
}

void BM_BareSerializeParse(benchmark::State& state) {
    RunPath<BareSerializeParse>(state);
}
BENCHMARK(BM_BareSerializeParse)->Arg(0)->Arg(1);

// Bare ParseFromArray alone.
void BM_BareParse(benchmark::State& state) {
    const msg::CSRspBody body = BodyFor(static_cast<int>(state.range(0)));
    const std::string bytes = body.SerializeAsString();
    const size_t before = g_allocations.load();
    for (auto _ : state) {
        msg::CSRspBody parsed;
        benchmark::DoNotOptimize(
            parsed.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    }
    Report(state, before, &body);
}
BENCHMARK(BM_BareParse)->Arg(0)->Arg(1);

// Goal: no own allocation per packet (and see BM_CodecOverhead for the time).
void BM_CodecEncodeDecode(benchmark::State& state) {
    const msg::CSRspBody body = BodyFor(static_cast<int>(state.range(0)));
    CodecEncodeDecode codec(body);
    const size_t before = g_allocations.load();
    for (auto _ : state) codec();
    Report(state, before, &body);
    if (!codec.ok || codec.decoded != static_cast<size_t>(state.iterations()) + 4)
        state.SkipWithError("packets lost");
}
BENCHMARK(BM_CodecEncodeDecode)->Arg(0)->Arg(1);

// The codec's time against the bare path's, in one run: goal, at most 20% more. The separate
// benchmarks above run seconds apart, and on a shared machine the speed of a core drifts by more
// than the difference sought; here the paths take turns in batches (in alternating order), each
// batch timed on its own, and the figures are the median batch times. Arguments: the body, and
// the packets per batch (32: the paths interleave tightly; 256: each runs warm for longer).
// "overhead %" is the codec against BareSerializeParse; "vs merge %" against BareSerializeMerge.
void BM_CodecOverhead(benchmark::State& state) {
    const msg::CSRspBody body = BodyFor(static_cast<int>(state.range(0)));
    BareSerializeParse bare(body);
    BareSerializeMerge merge(body);
    CodecEncodeDecode codec(body);
    const int batch = static_cast<int>(state.range(1));
    enum Path : size_t { kBare, kMerge, kCodec };
    Bench::TakingTurns turns(3);
    auto timeBatch = [&](Path which, auto& path) {
        turns.Time(which, batch, [&] {
            for (int i = 0; i < batch; ++i) path();
        });
    };
    bool codecFirst = false;
    for (auto _ : state) {
        if (codecFirst) timeBatch(kCodec, codec);
        timeBatch(kBare, bare);
        timeBatch(kMerge, merge);
        if (!codecFirst) timeBatch(kCodec, codec);
        codecFirst = !codecFirst;
    }
    const double b = turns.Median(kBare), m = turns.Median(kMerge), c = turns.Median(kCodec);
    state.SetItemsProcessed(state.iterations() * 3 * batch);
    state.counters["bare ns"] = b;
    state.counters["merge ns"] = m;
    state.counters["codec ns"] = c;
    state.counters["overhead %"] = 100.0 * (c / b - 1.0);
    state.counters["vs merge %"] = 100.0 * (c / m - 1.0);
    if (!codec.ok ||
        codec.decoded != static_cast<size_t>(state.iterations()) * static_cast<size_t>(batch) + 4)
        state.SkipWithError("packets lost");
}
BENCHMARK(BM_CodecOverhead)->ArgsProduct({{0, 1}, {32, 256}});

// The codec's encode alone (the request side): no allocation at all.
void BM_CodecEncode(benchmark::State& state) {
    Net::MsgNode node = Net::MsgNode::CreateFromReq(msg::REQ_HEART);
    node.WriteMessageBody().mutable_heart()->set_time(638000000000000000LL);
    std::vector<uint8_t> buffer(Net::PacketCodec::PACK_BUFFER_LENGTH);
    const size_t before = g_allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(node.WriteTo(buffer.data(), buffer.size()));
    Report(state, before);
}
BENCHMARK(BM_CodecEncode);

// Each fast path of the codec against its plain path, taking turns in one run with the packet
// paths they serve, so that each is shown as the share of a packet's time that it saves: the
// packet's time with the plain path put back is the measured time, less the fast path's, plus the
// plain path's. Argument: the body (the head and the scan read the login answer's).
//   head decode: DecodeHead against DecodeHeadPlain (the library's parse) on a received head;
//   head encode: WriteHead against WriteHeadPlain (the library's serializer) on a request head;
//   unknown-field scan: DiscardUnknownFields of the codec against the library's discard on every
//   body (the parsed body carries no unknown field, so the fast path is the scan alone).
// "... saves %" is on the receive packet (decode, scan) or on the request packet (encode); "...
// x" is the plain path's time over the fast path's.
void BM_FastPaths(benchmark::State& state) {
    const msg::CSRspBody body = BodyFor(static_cast<int>(state.range(0)));
    CodecEncodeDecode receive(body);
    Net::MsgNode request = Net::MsgNode::CreateFromReq(msg::REQ_HEART);
    request.WriteMessageBody().mutable_heart()->set_time(638000000000000000LL);
    std::vector<uint8_t> out(Net::PacketCodec::PACK_BUFFER_LENGTH);

    msg::CSHead head;
    head.set_msgid(msg::RSP_LOGIN);
    head.set_bodylen(static_cast<int32_t>(body.ByteSizeLong()));
    const std::string headBytes = head.SerializeAsString();
    const auto* hb = reinterpret_cast<const uint8_t*>(headBytes.data());
    msg::CSHead requestHead;
    requestHead.set_msgid(msg::REQ_HEART);
    requestHead.set_bodylen(11);
    const std::string bodyBytes = body.SerializeAsString();
    const auto* bb = reinterpret_cast<const uint8_t*>(bodyBytes.data());
    msg::CSRspBody parsed;
    if (!parsed.ParseFromString(bodyBytes)) std::abort();
    const google::protobuf::Descriptor* descriptor = msg::CSRspBody::descriptor();

    enum Path : size_t {
        kReceive,
        kRequest,
        kDecodeFast,
        kDecodePlain,
        kEncodeFast,
        kEncodePlain,
        kScanFast,
        kScanPlain,
        kPaths
    };
    constexpr int kBatch = 64;
    Bench::TakingTurns turns(kPaths);
    auto turn = [&](Path which, auto&& one) {
        turns.Time(which, kBatch, [&] {
            for (int i = 0; i < kBatch; ++i) one();
        });
    };
    bool ok = true;
    for (auto _ : state) {
        turn(kReceive, [&] { receive(); });
        turn(kRequest, [&] { benchmark::DoNotOptimize(request.WriteTo(out.data(), out.size())); });
        turn(kDecodeFast, [&] {
            msg::CSHead h;
            ok &= Net::DecodeHead(hb, headBytes.size(), h);
            benchmark::DoNotOptimize(h);
        });
        turn(kDecodePlain, [&] {
            msg::CSHead h;
            ok &= Net::DecodeHeadPlain(hb, headBytes.size(), h);
            benchmark::DoNotOptimize(h);
        });
        turn(kEncodeFast, [&] {
            benchmark::DoNotOptimize(Net::WriteHead(requestHead, 11, out.data(), out.size()));
        });
        turn(kEncodePlain, [&] {
            benchmark::DoNotOptimize(Net::WriteHeadPlain(requestHead, 11, out.data(), out.size()));
        });
        turn(kScanFast, [&] {
            Net::DiscardUnknownFields(parsed, bb, bodyBytes.size(), descriptor);
            benchmark::ClobberMemory();
        });
        turn(kScanPlain, [&] {
            parsed.DiscardUnknownFields();
            benchmark::ClobberMemory();
        });
    }
    if (!ok) state.SkipWithError("a head did not decode");
    const double receiveNs = turns.Median(kReceive), requestNs = turns.Median(kRequest);
    auto show = [&](const char* name, Path fast, Path plain, double packetNs) {
        const double f = turns.Median(fast), p = turns.Median(plain);
        state.counters[std::string(name) + " saves %"] = 100.0 * (p - f) / (packetNs - f + p);
        state.counters[std::string(name) + " x"] = p / f;
        state.counters[std::string(name) + " ns"] = f;
    };
    state.counters["receive ns"] = receiveNs;
    state.counters["request ns"] = requestNs;
    show("head decode", kDecodeFast, kDecodePlain, receiveNs);
    show("head encode", kEncodeFast, kEncodePlain, requestNs);
    show("scan", kScanFast, kScanPlain, receiveNs);
}
BENCHMARK(BM_FastPaths)->Arg(0)->Arg(1);

// A request and its answer through the real connector, the I/O threads and the scripted server.
class Counter : public Net::MsgHandler<Counter> {
  public:
    static Net::MsgHandlerTable BuildMsgHandlers() {
        return Net::MsgHandlerTable().On(msg::RSP_LOGIN, &Counter::OnReply);
    }
    void OnReply(const Net::MsgNode&) { ++count; }
    size_t count = 0;
};

class BenchConnector : public Net::ProtoBufConnector {
  public:
    BenchConnector() : ProtoBufConnector(0, 3.0f, false) {}

  private:
    void OnConnectOK(bool) override {}
    void OnDisConnect() override {}
    void OnReconnectedCompleteError() override {}
    void OnReconnected(int) override {}
};

void BM_LoopbackRoundTrip(benchmark::State& state) {
    Testing::ScriptedGameServer server;
    server.OnRequest(msg::REQ_LOGIN, {Testing::ServerReply::Of(msg::RSP_LOGIN, LoginReply())});
    BenchConnector connector;
    Counter counter;
    connector.RegisterMsgDispatcher(&counter);
    connector.StartConnect(server.ip(), server.port());
    if (!Testing::PumpUntil(
            [&] { connector.OnUpdate(0); },
            [&] { return connector.currentState() == Net::ProtoBufConnector::State::CONNECTED; })) {
        state.SkipWithError("no connection");
        return;
    }
    Net::MsgNode request = Net::MsgNode::CreateFromReq(msg::REQ_LOGIN);
    request.WriteMessageBody().mutable_login()->set_uid("bench");
    for (auto _ : state) {
        const size_t want = counter.count + 1;
        connector.Send(request);
        while (counter.count < want) connector.OnUpdate(0);  // spins, as a frame loop at full speed
    }
    state.SetItemsProcessed(state.iterations());
    connector.UnRegisterMsgDispathcer(&counter);
}
BENCHMARK(BM_LoopbackRoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
