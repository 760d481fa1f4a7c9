/*
 * Tests that packets are cut correctly out of a byte stream whatever the chunk sizes, and how bad
 * input is reported. Packet builds well-formed packets through PacketCodec, while Raw frames a
 * head and body by hand so that the announced length can be false. FeedAll pushes a stream through
 * a MsgNodeReader and gathers packets and results for the checks. Chunk size matters because the
 * reader parses straight from the fed bytes when it holds nothing and from its own buffer
 * otherwise.
 */
#include "shell/net/PacketReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/net/MsgNode.h"

namespace Net {
namespace {

std::vector<uint8_t> Packet(msg::CSMsgID id, const msg::CSRspBody& body = {}) {
    msg::CSHead head;
    head.set_msgid(id);
    std::vector<uint8_t> out(PacketCodec::PACK_BUFFER_LENGTH);
    out.resize(PacketCodec::Encode(head, body, out.data(), out.size()));
    return out;
}

std::vector<uint8_t> Raw(const msg::CSHead& head, const std::vector<uint8_t>& body) {
    std::string h = head.SerializeAsString();
    // The head length has to fit this one byte, so the head may encode to at most 255 bytes.
    // BodyLen stays as the caller set it, even if it disagrees with `body`.
    std::vector<uint8_t> out{static_cast<uint8_t>(h.size())};
    out.insert(out.end(), h.begin(), h.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

struct Collected {
    // Both vectors grow together in FeedAll, so equal indexes belong to one packet.
    std::vector<MsgNode> packets;
    std::vector<BodyReadResult> results;
};

// Feeds `stream` in chunks of `chunk` bytes; returns false when the reader refused the stream.
bool FeedAll(MsgNodeReader& reader, const std::vector<uint8_t>& stream, size_t chunk,
             Collected& out, std::string* error = nullptr) {
    for (size_t at = 0; at < stream.size(); at += chunk) {
        size_t n = std::min(chunk, stream.size() - at);
        if (!reader.Feed(
                stream.data() + at, n,
                [&](MsgNode&& p, BodyReadResult r) {
                    // The packet has to be moved out to be kept, since the reader replaces its own
                    // right after the callback.
                    out.packets.push_back(std::move(p));
                    out.results.push_back(r);
                },
                error)) {
            return false;
        }
    }
    return true;
}

TEST(PacketReader, PacketsComeOutWholeAndInOrderWhateverTheChunking) {
    msg::CSRspBody login;
    login.mutable_loginresp()->set_userid("player-1");
    login.mutable_loginresp()->set_nickname(std::string(300, 'n'));
    msg::CSRspBody refused;
    refused.set_errcode(msg::FAIL);
    std::vector<uint8_t> stream;
    for (const auto& p :
         {Packet(msg::RSP_LOGIN, login), Packet(msg::RSP_MATCH), Packet(msg::RSP_MATCH, refused)}) {
        stream.insert(stream.end(), p.begin(), p.end());
    }
    // One-byte chunks break the packets at every possible place, while stream.size() delivers all
    // three in a single Feed, parsed directly from the input.
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, stream.size()}) {
        MsgNodeReader reader;
        Collected got;
        ASSERT_TRUE(FeedAll(reader, stream, chunk, got)) << chunk;
        ASSERT_EQ(got.packets.size(), 3u) << chunk;
        EXPECT_EQ(got.packets[0].msgId(), msg::RSP_LOGIN);
        EXPECT_EQ(got.packets[0].ReadMessageBody().loginresp().nickname().size(), 300u);
        EXPECT_EQ(got.packets[1].msgId(), msg::RSP_MATCH);
        EXPECT_EQ(got.packets[1].ReadMessageBody().ByteSizeLong(), 0u);  // BodyLen 0: an empty body
        EXPECT_EQ(got.packets[1].ReadMessageBody().errcode(), msg::SUCCESS);
        EXPECT_EQ(got.packets[2].ReadMessageBody().errcode(), msg::FAIL);
        EXPECT_FALSE(reader.HasPartialPacket());
        EXPECT_EQ(reader.bufferedBytes(), 0u);
    }
}

TEST(PacketReader, ABodyLessPacketIsHandedOnAsSoonAsItsHeadIsRead) {
    MsgNodeReader reader;
    Collected got;
    auto p = Packet(msg::RSP_MATCH);
    // BodyLen is 0, so the packet ends with its head and the withheld byte is the head's last.
    // Once it arrives, the reader passes through the head and body states within one Feed, because
    // a zero-length body needs no further bytes.
    ASSERT_TRUE(FeedAll(reader, std::vector<uint8_t>(p.begin(), p.end() - 1), 64, got));
    EXPECT_TRUE(got.packets.empty());
    EXPECT_TRUE(reader.HasPartialPacket());
    ASSERT_TRUE(FeedAll(reader, std::vector<uint8_t>(p.end() - 1, p.end()), 64, got));
    EXPECT_EQ(got.packets.size(), 1u);
}

TEST(PacketReader, UnknownHeadFieldsAndIdentifiersStillFrame) {
    msg::CSHead head;
    // A number cast into the enum, to show that the reader frames by lengths alone and passes the
    // identifier through unchanged.
    head.set_msgid(static_cast<msg::CSMsgID>(7000));
    head.set_serverid(7);
    auto stream = Raw(head, {});
    auto next = Packet(msg::RSP_MATCH);
    stream.insert(stream.end(), next.begin(), next.end());
    MsgNodeReader reader;
    Collected got;
    ASSERT_TRUE(FeedAll(reader, stream, 1, got));
    ASSERT_EQ(got.packets.size(), 2u);
    EXPECT_EQ(static_cast<int>(got.packets[0].msgId()), 7000);
    EXPECT_EQ(got.packets[1].msgId(), msg::RSP_MATCH);
}

TEST(PacketReader, ABodyThatFailsToDecodeIsHandedOnEmptyAndTheStreamGoesOn) {
    // Each body fails part way, after some of its fields would have been merged.
    const std::vector<std::vector<uint8_t>> bodies = {
        {0x0A, 0x05, 0x01},                    // a length that runs past the body
        {0x08, 0x05, 0x1A, 0x09, 0x0A},        // a result code, then a cut-off message
        {0x08, 0x07, 0x1A, 0x02, 0x0A, 0x05},  // a result code, then a message cut inside
    };
    for (const auto& body : bodies) {
        msg::CSHead head;
        head.set_msgid(msg::RSP_RE_CONNECT_STATE);
        // The announced length is true, so only the content is bad and the reader still knows
        // where the next packet begins.
        head.set_bodylen(static_cast<int32_t>(body.size()));
        auto stream = Raw(head, body);
        auto next = Packet(msg::RSP_MATCH);
        stream.insert(stream.end(), next.begin(), next.end());
        for (size_t chunk : {size_t{1}, stream.size()}) {
            MsgNodeReader reader;
            Collected got;
            ASSERT_TRUE(FeedAll(reader, stream, chunk, got));
            ASSERT_EQ(got.results.size(), 2u);
            EXPECT_EQ(got.results[0], BodyReadResult::Invalid);
            EXPECT_EQ(got.packets[0].msgId(), msg::RSP_RE_CONNECT_STATE);
            EXPECT_EQ(got.packets[0].ReadMessageBody().ByteSizeLong(), 0u)
                << testing::PrintToString(body);
            EXPECT_EQ(got.results[1], BodyReadResult::Ok);
            EXPECT_EQ(got.packets[1].msgId(), msg::RSP_MATCH);
        }
    }
}

TEST(PacketReader, MalformedHeadsStopTheStream) {
    // No body bytes follow the head, so the reader has to refuse on the announced length alone.
    auto withLength = [](int32_t bodyLen) {
        msg::CSHead head;
        head.set_msgid(msg::RSP_LOGIN);
        head.set_bodylen(bodyLen);
        return Raw(head, {});
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"negative body length", withLength(-1), "packet body length -1 out of range"},
        {"body over 4 MiB", withLength(kMaxBodyLength + 1),
         "packet body length 4194305 out of range"},
        {"head that does not decode", {0x02, 0xFF, 0xFF}, "packet head fails to decode"},
        {"truncated head varint", {0x02, 0x08, 0x80}, "packet head fails to decode"},
    };
    for (const auto& c : cases) {
        MsgNodeReader reader;
        Collected got;
        std::string error;
        auto stream = c.bytes;
        // A well-formed packet behind the bad head shows that reading stops there instead of
        // carrying on with the next one.
        auto next = Packet(msg::RSP_MATCH);
        stream.insert(stream.end(), next.begin(), next.end());
        EXPECT_FALSE(FeedAll(reader, stream, stream.size(), got, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_TRUE(got.packets.empty()) << c.name;
        // Nothing was reserved for the announced length.
        EXPECT_LT(reader.bufferedBytes(), 64u) << c.name;
        // The failure sticks: until Reset, even well-formed bytes are refused.
        EXPECT_FALSE(reader.Feed(next.data(), next.size(), [](MsgNode&&, BodyReadResult) {}))
            << c.name;
    }
    // The largest allowed length is accepted and waited for.
    MsgNodeReader reader;
    Collected got;
    // 4194304 equals the limit and passes. Nothing is stored once the head is consumed, so
    // HasPartialPacket is true here because of the reader's state.
    EXPECT_TRUE(FeedAll(reader, withLength(kMaxBodyLength), 1, got));
    EXPECT_TRUE(reader.HasPartialPacket());
}

TEST(PacketReader, ConsumedBytesDoNotPileUpWhilePartialPacketsKeepArriving) {
    // Each feed ends in the middle of a packet, so the buffer is never exactly drained.
    msg::CSRspBody body;
    body.mutable_loginresp()->set_userid(std::string(1000, 'p'));
    auto p = Packet(msg::RSP_LOGIN, body);
    std::vector<uint8_t> stream;
    for (int i = 0; i < 300; ++i) stream.insert(stream.end(), p.begin(), p.end());
    MsgNodeReader reader;
    Collected got;
    size_t maxBuffered = 0;
    for (size_t at = 0; at < stream.size(); at += p.size()) {
        size_t n = std::min(p.size(), stream.size() - at);
        // The first feed stops 5 bytes short and later ones start 5 bytes earlier, so each of
        // those brings the last 5 bytes of one packet and all but 5 of the next. After 300 feeds
        // the last packet still lacks 5 bytes, hence 299 packets.
        reader.Feed(stream.data() + (at == 0 ? 0 : at - 5), at == 0 ? n - 5 : n,
                    [&](MsgNode&& m, BodyReadResult) { got.packets.push_back(std::move(m)); });
        // storedBytes includes consumed bytes, which bufferedBytes would leave out.
        maxBuffered = std::max(maxBuffered, reader.storedBytes());
    }
    EXPECT_EQ(got.packets.size(), 299u);
    // Consumed bytes may reach just under 64 KiB before they are erased, and the unfinished packet
    // comes on top, so two packets of slack are enough.
    EXPECT_LE(maxBuffered, MsgNodeReader::kCompactThreshold + 2 * p.size());
}

}  // namespace
}  // namespace Net
