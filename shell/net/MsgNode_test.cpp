// The packet value and its codec: head and body encodings, the optional compression and cipher,
// the pools, and the fast paths against the library's own.
//
// Sections: Helpers; Head decoding: fast against plain; Writing packets; Compression, cipher and
// pools; Against the library: heads and unknown fields; Incoming storage.
#include "shell/net/MsgNode.h"

#include "protocol/CanonicalBytes.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Net {
namespace {

// ---------------------------------------------------------------------------------------------
// Helpers

std::vector<uint8_t> Bytes(MsgNode node) {
    std::vector<uint8_t> out(PacketCodec::PACK_BUFFER_LENGTH);
    out.resize(node.WriteTo(out.data(), out.size()));
    return out;
}

std::vector<uint8_t> Encode(msg::CSHead& head, const google::protobuf::Message& body,
                            const CodecOptions& opts) {
    std::vector<uint8_t> out(PacketCodec::PACK_BUFFER_LENGTH * 2);
    out.resize(PacketCodec::Encode(head, body, out.data(), out.size(), opts));
    return out;
}

// A response body whose encoding is exactly `n` bytes (n >= 3): one string field.
msg::CSRspBody BodyOfSize(size_t n, char fill = 'a') {
    msg::CSRspBody body;
    std::string text(n - 3, fill);
    body.mutable_loginresp()->set_userid(text);
    // tag(3) + len + [tag(1) + len + text]: trim to the requested size
    while (body.ByteSizeLong() > n) {
        text.pop_back();
        body.mutable_loginresp()->set_userid(text);
    }
    return body;
}

// ---------------------------------------------------------------------------------------------
// Head decoding: fast against plain

// The fast head decoder accepts exactly what the library's parse accepts, with the same fields.
TEST(HeadCodec, FastDecoderAgreesWithTheLibrarysParse) {
    const std::vector<std::vector<uint8_t>> heads = {
        {},                        // empty: every field zero
        {0x08, 0x68},              // msgid 104
        {0x08, 0x68, 0x10, 0x05},  // and a body length
        {0x08, 0xE8, 0x07, 0x10, 0x80, 0x80, 0x80, 0x01, 0x18, 0x01, 0x20, 0x09},  // all four
        {0x08, 0x01, 0x08, 0x02},              // a field twice: the last one holds
        {0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F},  // a five-byte value: -1 as 32 bits
        {0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},  // -1 in ten bytes
        {0x18, 0x80, 0x80, 0x80, 0x80, 0x10},  // a bool whose low 32 bits are zero
        {0x08, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7F},  // ten-byte top byte
        {0x88, 0x80, 0x80, 0x80, 0x00, 0x68},        // tag 1 in five bytes (still a tag)
        {0x88, 0x80, 0x80, 0x80, 0x80, 0x00, 0x68},  // tag 1 in six bytes: overlong
        {0xb0, 0xa5, 0xff, 0xa5, 0x8f, 0x00, 0x3d},  // a six-byte tag whose value fits 32 bits
        {0x00, 0x01},                                // field number 0
        {0x28, 0x07, 0x08, 0x05},                    // an unknown field, then msgid
        {0x0B, 0x0C, 0x08, 0x05},                    // an empty group as an unknown field
        {0x0C},                                      // a group end with no start
        {0x0E, 0x01},                                // wire type 6
        {0x08},                                      // a tag without its value
        {0x08, 0x80},                                // a value cut off
        // Seen by the receive fuzzer: msgid as a fixed64 (a foreign wire type, so an unknown
        // field), then a field whose length is a six-byte varint.
        {0x09, 0x00, 0x00, 0x83, 0x7e, 0x1a, 0x09, 0x6f, 0x40, 0x52, 0x80, 0x80, 0x80,
         0x80, 0x80, 0x00, 0x52, 0x00, 0x52, 0x00, 0x40, 0xff, 0x01, 0x40, 0x4a},
        {0x52, 0x80, 0x80, 0x80, 0x80, 0x00},  // a five-byte length
        {0x52, 0x02, 0x08, 0x05, 0x10, 0x03},  // a length-delimited unknown field
    };
    for (const auto& bytes : heads) {
        for (bool fromSet : {false, true}) {  // decoding merges into what the head holds
            msg::CSHead fast, plain;
            if (fromSet) {
                for (msg::CSHead* h : {&fast, &plain}) {
                    h->set_msgid(msg::RSP_LOGIN);
                    h->set_serverid(3);
                }
            }
            const bool accepted = DecodeHead(bytes.data(), bytes.size(), fast);
            ASSERT_EQ(accepted, DecodeHeadPlain(bytes.data(), bytes.size(), plain))
                << testing::PrintToString(bytes);
            msg::CSHead reference;
            EXPECT_EQ(accepted,
                      reference.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
                << testing::PrintToString(bytes);
            if (!accepted) continue;
            EXPECT_EQ(fast.msgid(), plain.msgid()) << testing::PrintToString(bytes);
            EXPECT_EQ(fast.bodylen(), plain.bodylen()) << testing::PrintToString(bytes);
            EXPECT_EQ(fast.compress(), plain.compress()) << testing::PrintToString(bytes);
            EXPECT_EQ(fast.serverid(), plain.serverid()) << testing::PrintToString(bytes);
            EXPECT_EQ(fast.SerializeAsString(), plain.SerializeAsString());  // no unknown kept
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Writing packets

TEST(MsgNode, RequestsEncodeToTheDocumentedBytes) {
    EXPECT_EQ(Bytes(MsgNode::CreateFromReq(msg::REQ_GET_DECKS)),
              (std::vector<uint8_t>{0x02, 0x08, 0x68}));

    MsgNode login = MsgNode::CreateFromReq(msg::REQ_LOGIN);
    login.WriteMessageBody().mutable_login()->set_uid(
        std::string(116, 'u'));  // 1+1+(1+1+116) = 120 bytes
    ASSERT_EQ(login.WriteMessageBody().ByteSizeLong(), 120u);
    auto bytes = Bytes(login);
    EXPECT_EQ(bytes.size(), 125u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5),
              (std::vector<uint8_t>{0x04, 0x08, 0x65, 0x10, 0x78}));

    msg::CSRspBody refused;
    refused.set_errcode(static_cast<msg::RESULT>(202002));
    msg::CSHead head;
    head.set_msgid(msg::RSP_MATCH);
    EXPECT_EQ(Encode(head, refused, {}),
              (std::vector<uint8_t>{0x05, 0x08, 0x8F, 0x27, 0x10, 0x04, 0x08, 0x92, 0xAA, 0x0C}));
    EXPECT_EQ(Encode(head, msg::CSRspBody(), {}), (std::vector<uint8_t>{0x03, 0x08, 0x8F, 0x27}));
}

TEST(MsgNode, RewritingAPacketGivesTheSameBytesAndNeverFlagsCompression) {
    MsgNode node = MsgNode::CreateFromReq(msg::REQ_HEART);
    node.WriteMessageBody().mutable_heart()->set_time(638000000000000000LL);
    node.MutableHead().set_compress(true);
    node.MutableHead().set_bodylen(999);
    auto first = Bytes(node);
    EXPECT_FALSE(node.head()->compress());
    EXPECT_EQ(Bytes(node), first);
    EXPECT_EQ(node.head()->bodylen(), static_cast<int>(first.size()) - 1 - first[0]);
}

TEST(MsgNode, WritingAConstPacketGivesTheBytesOfACopy) {
    auto sharedBytes = [](const MsgNode& node) {
        std::vector<uint8_t> out(PacketCodec::PACK_BUFFER_LENGTH);
        out.resize(node.WriteSharedTo(out.data(), out.size()));
        return out;
    };
    MsgNode heart = MsgNode::CreateFromReq(msg::REQ_HEART);
    heart.WriteMessageBody().mutable_heart()->set_time(638000000000000000LL);
    heart.MutableHead().set_bodylen(999);
    const auto bytes = sharedBytes(heart);
    EXPECT_EQ(heart.head()->bodylen(),
              static_cast<int>(bytes.size()) - 1 - bytes[0]);  // updated in place
    EXPECT_EQ(bytes, Bytes(heart));

    // Missing parts are written as new ones and not added.
    const MsgNode empty;
    EXPECT_EQ(sharedBytes(empty), Bytes(MsgNode()));
    EXPECT_TRUE(empty.empty());
    MsgNode headOnly;
    headOnly.MutableHead().set_msgid(msg::REQ_GET_DECKS);
    EXPECT_EQ(sharedBytes(headOnly), (std::vector<uint8_t>{0x02, 0x08, 0x68}));
    EXPECT_FALSE(headOnly.hasReqBody());
}

TEST(MsgNode, CopiesShareTheirMessages) {
    MsgNode a = MsgNode::CreateFromReq(msg::REQ_LOGIN);
    MsgNode b = a;
    b.WriteMessageBody().mutable_login()->set_uid("x");
    EXPECT_EQ(a.WriteMessageBody().login().uid(), "x");
    MsgNode incoming;
    EXPECT_TRUE(incoming.empty());
    EXPECT_EQ(incoming.ReadMessageBody().errcode(), msg::SUCCESS);
    EXPECT_FALSE(incoming.ReadMessageBody().has_loginresp());
}

TEST(MsgNode, TooLargeABodyIsRefusedWithoutWriting) {
    MsgNode node = MsgNode::CreateFromReq(msg::REQ_LOGIN);
    node.WriteMessageBody().mutable_login()->set_uid(
        std::string(PacketCodec::PACK_BUFFER_LENGTH, 'z'));
    std::vector<uint8_t> out(PacketCodec::PACK_BUFFER_LENGTH, 0xEE);
    EXPECT_THROW((void)node.WriteTo(out.data(), out.size()), std::length_error);
    EXPECT_EQ(out[0], 0xEE);
    // Fits the pack buffer but not the given output.
    MsgNode small = MsgNode::CreateFromReq(msg::REQ_LOGIN);
    small.WriteMessageBody().mutable_login()->set_uid(std::string(40, 'z'));
    EXPECT_THROW((void)small.WriteTo(out.data(), 20), std::length_error);
}

// ---------------------------------------------------------------------------------------------
// Compression, cipher and pools

TEST(PacketCodec, CompressionThresholdAndGain) {
    CodecOptions zip;
    zip.compress = true;
    struct Case {
        size_t size;
        char fill;
        bool compressed;
    } cases[] = {
        {99, 'a', false},  // below the threshold, however well it would compress
        {100, 'a', true},  // offered, and much shorter
        {400, 'a', true},
    };
    for (const auto& c : cases) {
        msg::CSRspBody body = BodyOfSize(c.size, c.fill);
        ASSERT_EQ(body.ByteSizeLong(), c.size);
        msg::CSHead head;
        head.set_msgid(msg::RSP_LOGIN);
        auto bytes = Encode(head, body, zip);
        EXPECT_EQ(head.compress(), c.compressed) << c.size;
        if (!c.compressed) {
            EXPECT_EQ(head.bodylen(), static_cast<int>(c.size));
        }

        msg::CSRspBody back;
        size_t h = bytes[0];
        ASSERT_EQ(
            PacketCodec::DecodeBody(head, bytes.data() + 1 + h, bytes.size() - 1 - h, back, zip),
            BodyReadResult::Ok);
        EXPECT_EQ(back.loginresp().userid(), body.loginresp().userid());
    }
    // Incompressible bytes stay plain: the compressed form must be at least 2 bytes shorter.
    msg::CSRspBody noise;
    std::string text;
    uint32_t x = 12345;
    for (int i = 0; i < 150; ++i)
        text.push_back(static_cast<char>((x = x * 1103515245 + 12345) >> 24));
    noise.mutable_loginresp()->set_userid(text);
    msg::CSHead head;
    Encode(head, noise, zip);
    EXPECT_FALSE(head.compress());
    EXPECT_EQ(head.bodylen(), static_cast<int>(noise.ByteSizeLong()));
}

TEST(PacketCodec, CipherPathRoundTripsAndSizesTheBody) {
    CodecOptions opts;
    opts.encipher = true;
    opts.compress = true;
    opts.key = std::vector<uint8_t>(16, 0x5A);
    for (size_t n : {3u, 15u, 16u, 200u}) {
        msg::CSRspBody body = BodyOfSize(n);
        msg::CSHead head;
        head.set_msgid(msg::RSP_LOGIN);
        auto bytes = Encode(head, body, opts);
        const size_t h = bytes[0];
        const size_t bodyLen = bytes.size() - 1 - h;
        EXPECT_EQ(bodyLen, static_cast<size_t>(head.bodylen()));
        EXPECT_EQ(bodyLen % 16, 0u);
        msg::CSRspBody back;
        ASSERT_EQ(PacketCodec::DecodeBody(head, bytes.data() + 1 + h, bodyLen, back, opts),
                  BodyReadResult::Ok);
        EXPECT_EQ(back.loginresp().userid(), body.loginresp().userid());
        // The wrong key is refused by the padding check (or the parse), never read as a body.
        CodecOptions wrong = opts;
        wrong.key = std::vector<uint8_t>(16, 0x11);
        msg::CSRspBody junk;
        EXPECT_NE(PacketCodec::DecodeBody(head, bytes.data() + 1 + h, bodyLen, junk, wrong),
                  BodyReadResult::Ok);
    }
    // Without compression, BodyLen is 16 x (floor(n / 16) + 1).
    CodecOptions plainCipher = opts;
    plainCipher.compress = false;
    msg::CSHead head;
    Encode(head, BodyOfSize(16), plainCipher);
    EXPECT_EQ(head.bodylen(), 32);
}

TEST(PacketCodec, BadCompressedBodies) {
    CodecOptions zip;
    zip.compress = true;
    msg::CSHead head;
    head.set_compress(true);
    msg::CSRspBody body;
    std::vector<uint8_t> garbage(40, 0x77);
    EXPECT_EQ(PacketCodec::DecodeBody(head, garbage.data(), garbage.size(), body, zip),
              BodyReadResult::Invalid);

    // A zlib bomb: a small stream that inflates past the 4 MiB cap.
    std::vector<uint8_t> huge(static_cast<size_t>(kMaxBodyLength) + 1000, 0);
    uLongf c = compressBound(huge.size());
    std::vector<uint8_t> packed(c);
    ASSERT_EQ(compress2(packed.data(), &c, huge.data(), huge.size(), Z_BEST_COMPRESSION), Z_OK);
    EXPECT_EQ(PacketCodec::DecodeBody(head, packed.data(), c, body, zip), BodyReadResult::TooLarge);

    // A truncated stream.
    std::vector<uint8_t> small(300, 'q');
    uLongf c2 = compressBound(small.size());
    std::vector<uint8_t> packed2(c2);
    ASSERT_EQ(compress2(packed2.data(), &c2, small.data(), small.size(), Z_DEFAULT_COMPRESSION),
              Z_OK);
    EXPECT_EQ(PacketCodec::DecodeBody(head, packed2.data(), c2 / 2, body, zip),
              BodyReadResult::Invalid);
}

TEST(PacketCodec, PoolsAreReusedAfterWarmUp) {
    CodecOptions opts;
    opts.encipher = true;
    opts.compress = true;
    opts.key = std::vector<uint8_t>(16, 3);
    msg::CSRspBody body = BodyOfSize(500);
    auto roundTrip = [&] {
        msg::CSHead head;
        auto bytes = Encode(head, body, opts);
        msg::CSRspBody back;
        size_t h = bytes[0];
        return PacketCodec::DecodeBody(head, bytes.data() + 1 + h, bytes.size() - 1 - h, back,
                                       opts);
    };
    ASSERT_EQ(roundTrip(), BodyReadResult::Ok);
    const size_t made = PacketCodec::context().madeBuffers();
    for (int i = 0; i < 20; ++i) ASSERT_EQ(roundTrip(), BodyReadResult::Ok);
    EXPECT_EQ(PacketCodec::context().madeBuffers(), made);
    EXPECT_GE(PacketCodec::context().idlePacks(), 2u);
    EXPECT_GE(PacketCodec::context().idleUnpacks(), 2u);
    EXPECT_GE(PacketCodec::context().idleCryptors(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Against the library: heads and unknown fields

TEST(PacketCodec, HeadsEncodeAsTheLibraryEncodesThem) {
    // The head is written by hand: any field added to CSHead must be added there too.
    ASSERT_EQ(msg::CSHead::descriptor()->field_count(), 4);
    struct Case {
        int32_t msgId;
        int32_t serverId;
    } cases[] = {{0, 0},      {msg::RSP_LOGIN, 0}, {127, 128},
                 {16384, -1}, {-5, INT32_MAX},     {INT32_MIN, 7}};
    for (const auto& c : cases) {
        for (size_t bodySize : {size_t{0}, size_t{3}, size_t{200}}) {
            msg::CSHead head;
            head.set_msgid(static_cast<msg::CSMsgID>(c.msgId));
            head.set_serverid(c.serverId);
            const msg::CSRspBody body = bodySize ? BodyOfSize(bodySize) : msg::CSRspBody();
            auto bytes = Encode(head, body, {});
            const std::string expected = head.SerializeAsString();
            ASSERT_EQ(bytes[0], expected.size()) << c.msgId;
            EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 1 + bytes[0]), expected)
                << c.msgId;
            EXPECT_EQ(bytes.size(), 1 + expected.size() + body.ByteSizeLong());
            // And the fast head encoder against the plain one.
            head.set_bodylen(static_cast<int32_t>(bodySize));
            uint8_t fast[64], plain[64];
            const size_t n = WriteHead(head, 0, fast, sizeof fast);
            ASSERT_EQ(n, WriteHeadPlain(head, 0, plain, sizeof plain)) << c.msgId;
            EXPECT_EQ(std::string(fast, fast + n), std::string(plain, plain + n)) << c.msgId;
        }
    }
    msg::CSHead head;
    head.set_compress(true);  // written only by the compressing path, which sets it itself
    CodecOptions zip;
    zip.compress = true;
    auto bytes = Encode(head, BodyOfSize(300), zip);
    ASSERT_TRUE(head.compress());
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 1 + bytes[0]),
              head.SerializeAsString());
}

TEST(PacketCodec, UnknownFieldsAreDroppedAtEveryDepth) {
    msg::CSRspBody known;
    known.set_errcode(static_cast<msg::RESULT>(3));
    known.mutable_loginresp()->set_userid("u1");
    const std::string knownBytes = known.SerializeAsString();
    auto withExtra = [&](const std::string& extra, bool nested) {
        if (!nested) return knownBytes + extra;
        msg::LoginResp inner = known.loginresp();
        std::string innerBytes = inner.SerializeAsString() + extra;
        msg::CSRspBody top;
        top.set_errcode(known.errcode());
        std::string out = top.SerializeAsString();
        out += '\x1A';  // field 3, length-delimited
        out += static_cast<char>(innerBytes.size());
        return out + innerBytes;
    };
    const std::string unknownVarint("\xB8\x3E\x05", 3);               // field 999, varint 5
    const std::string knownWithWrongType("\x0D\x01\x00\x00\x00", 5);  // field 1 as fixed32
    const std::string unknownBytes("\xBA\x3E\x02hi", 5);              // field 999, 2 bytes
    const std::string unknownShortTag("\x20\x07", 2);  // field 4: unknown in LoginResp,
                                                       // a message (not a varint) at the top
    const std::string wrongTypeLongTag("\xA5\x01\x01\x00\x00\x00",
                                       6);  // field 20 (bool) as fixed32
    for (bool nested : {false, true}) {
        for (const std::string& extra :
             {unknownVarint, knownWithWrongType, unknownBytes, unknownShortTag, wrongTypeLongTag}) {
            const std::string bytes = withExtra(extra, nested);
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            msg::CSRspBody back;
            back.mutable_loginresp()->set_nickname("left over");  // replaced, not merged into
            ASSERT_EQ(PacketCodec::DecodeBody(msg::CSHead(), data, bytes.size(), back),
                      BodyReadResult::Ok);
            EXPECT_EQ(back.SerializeAsString(), knownBytes) << nested << " " << extra.size();

            // Merged into what the body holds.
            msg::CSRspBody merged;
            merged.mutable_loginresp()->set_nickname("kept");
            ASSERT_EQ(PacketCodec::DecodeBody(msg::CSHead(), data, bytes.size(), merged,
                                              PacketCodec::options(), nullptr, BodyDecode::Merge),
                      BodyReadResult::Ok);
            msg::CSRspBody expected = known;
            expected.mutable_loginresp()->set_nickname("kept");
            EXPECT_EQ(merged.SerializeAsString(), expected.SerializeAsString())
                << nested << " " << extra.size();

            // And through the receive path, which merges into each packet's new body.
            msg::CSHead head;
            head.set_msgid(msg::RSP_LOGIN);
            head.set_bodylen(static_cast<int32_t>(bytes.size()));
            std::string packet = head.SerializeAsString();
            packet.insert(packet.begin(), static_cast<char>(packet.size()));
            packet += bytes;
            MsgNodeReader reader;
            int packets = 0;
            ASSERT_TRUE(reader.Feed(reinterpret_cast<const uint8_t*>(packet.data()), packet.size(),
                                    [&](MsgNode&& node, BodyReadResult r) {
                                        ++packets;
                                        EXPECT_EQ(r, BodyReadResult::Ok);
                                        EXPECT_EQ(node.ReadMessageBody().SerializeAsString(),
                                                  knownBytes);
                                    }));
            EXPECT_EQ(packets, 1);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Incoming storage

// The scan never misses a field that the library keeps among the unknown ones, and finds none in
// bodies that hold only known fields (else every body would take the slow discard).
TEST(UnknownFieldScan, AgreesWithTheLibraryOnWhatIsUnknown) {
    msg::CSRspBody login;
    login.set_errcode(static_cast<msg::RESULT>(3));
    login.mutable_loginresp()->set_userid("u1");
    login.mutable_loginresp()->mutable_ornamentinfo()->set_head(1001);
    msg::CSRspBody refused;
    refused.set_errcode(static_cast<msg::RESULT>(202002));
    const std::string clean[] = {login.SerializeAsString(), refused.SerializeAsString(), ""};
    const std::string tails[] = {
        std::string("\xB8\x3E\x05", 3),              // field 999, varint
        std::string("\x0D\x01\x00\x00\x00", 5),      // field 1 as fixed32
        std::string("\xBA\x3E\x02hi", 5),            // field 999, two bytes
        std::string("\x1A\x02\x20\x07", 4),          // a login answer holding field 4 as varint
        std::string("\x1A\x02\x0B\x0C", 4),          // a login answer holding an empty group
        std::string("\xA5\x01\x01\x00\x00\x00", 6),  // field 20 as fixed32
    };
    const auto* descriptor = msg::CSRspBody::descriptor();
    auto libraryKeepsUnknown = [](const std::string& bytes) {
        msg::CSRspBody parsed;
        if (!parsed.ParseFromString(bytes)) return false;
        const std::string before = parsed.SerializeAsString();
        parsed.DiscardUnknownFields();
        return parsed.SerializeAsString() != before;
    };
    for (const std::string& body : clean) {
        ASSERT_FALSE(libraryKeepsUnknown(body));
        EXPECT_FALSE(HasUnknownFields(descriptor, reinterpret_cast<const uint8_t*>(body.data()),
                                      body.size()));
        for (const std::string& tail : tails) {
            const std::string bytes = body + tail;
            ASSERT_TRUE(libraryKeepsUnknown(bytes)) << tail.size();
            EXPECT_TRUE(HasUnknownFields(descriptor, reinterpret_cast<const uint8_t*>(bytes.data()),
                                         bytes.size()))
                << tail.size();
        }
    }
}

// A buy answer whose limit map entries repeat their value field and carry unknown fields (found
// by the receive fuzzer): the library reads {48: 16} and {49: 16}, and so does the body decoder.
// Its map entries make the plain serialization's order differ between two equal bodies, so the
// bodies are compared in their canonical form.
TEST(UnknownFieldScan, MapEntriesWithUnknownFieldsDecodeAsTheLibraryReadsThem) {
    const std::string body(
        "\x8a\x03\x15\x12\x90\x00\x08\x30\x10\x10\x10\x10\x30\x10\x10\x10\x68\x68\x68\x68"
        "\x68\x68\x68\x68\x68\x68\x68\x68\x68\x68\x68\x03\x8a\x03\x15\x12\x90\x00\x08\x31"
        "\x10\x10\x10\x10\x30\x10\x10\x10\x68\x68\x10\x10\x10\x10\x68\x68\x68\x68\x68\x68"
        "\x68\x68\x68\x68\x68\x68\x68\x68\x68\x03\x55\x03\x15\x12\x90\x10\x74",
        77);
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    msg::CSRspBody reference;
    ASSERT_TRUE(reference.ParseFromString(body));
    const std::string kept = Protocol::CanonicalBytes(reference);
    reference.DiscardUnknownFields();
    const std::string want = Protocol::CanonicalBytes(reference);
    ASSERT_NE(kept, want) << "the library keeps some of the unknown fields";
    EXPECT_TRUE(HasUnknownFields(msg::CSRspBody::descriptor(), bytes, body.size()));
    EXPECT_EQ(reference.rspbuygoods().buylimit().size(), 2u);
    EXPECT_EQ(reference.rspbuygoods().buylimit().at(48), 16);
    EXPECT_EQ(reference.rspbuygoods().buylimit().at(49), 16);
    // Repeated so that differently seeded maps meet.
    for (int round = 0; round < 20; ++round) {
        for (BodyDecode mode : {BodyDecode::Replace, BodyDecode::Merge}) {
            msg::CSRspBody decoded;
            ASSERT_EQ(PacketCodec::DecodeBody(msg::CSHead(), bytes, body.size(), decoded,
                                              CodecOptions(), nullptr, mode),
                      BodyReadResult::Ok);
            ASSERT_EQ(Protocol::CanonicalBytes(decoded), want);
        }
    }
}

TEST(MsgNode, IncomingStorageIsReusedAcrossThreads) {
    // A socket thread decodes, the main thread releases: after the first few, no new blocks.
    // The releasing side runs on a thread of its own: like the client's main thread it never
    // decodes (the test thread may have decoded packets in earlier tests, and a thread that takes
    // blocks keeps the ones it releases for itself).
    msg::CSRspBody body;
    body.mutable_loginresp()->set_nickname("reused");
    msg::CSHead head;
    head.set_msgid(msg::RSP_LOGIN);
    std::vector<uint8_t> packet(PacketCodec::PACK_BUFFER_LENGTH);
    packet.resize(PacketCodec::Encode(head, body, packet.data(), packet.size()));

    constexpr int kPackets = 2000;
    constexpr size_t kMaxInFlight = 8;
    std::mutex m;
    std::condition_variable cv;
    std::deque<MsgNode> queue;
    const size_t madeBefore = MsgNode::incomingBlocksMade();
    std::thread socket([&] {
        MsgNodeReader reader;
        for (int i = 0; i < kPackets; ++i) {
            ASSERT_TRUE(
                reader.Feed(packet.data(), packet.size(), [&](MsgNode&& node, BodyReadResult) {
                    std::unique_lock lock(m);
                    cv.wait(lock, [&] { return queue.size() < kMaxInFlight; });
                    queue.push_back(std::move(node));
                    cv.notify_all();
                }));
        }
    });
    std::thread main([&] {
        for (int released = 0; released < kPackets; ++released) {
            MsgNode node;
            {
                std::unique_lock lock(m);
                cv.wait(lock, [&] { return !queue.empty(); });
                node = std::move(queue.front());
                queue.pop_front();
                cv.notify_all();
            }
            EXPECT_EQ(node.ReadMessageBody().loginresp().nickname(), "reused");
        }
    });
    main.join();
    socket.join();
    // In flight at once: the queue, the one being released, the one being decoded.
    EXPECT_LE(MsgNode::incomingBlocksMade() - madeBefore, kMaxInFlight + 2);
}

}  // namespace
}  // namespace Net
