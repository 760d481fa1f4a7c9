// Byte-exact encodings of the wire messages: the packet examples of the protocol and a table of
// hand-checked vectors for the encodings the schemas rely on.
//
// Sections: Helpers; Hand-checked vectors; Vectors and packet examples; Parsing rules the schemas
// rely on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "protocol/CanonicalBytes.h"
#include "protocol/Messages.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Helpers

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Reading the bytes as unsigned matters: where char is signed, a byte from 80 up would be
    // negative and index outside the digits.
    for (unsigned char c : bytes) {
        // The blank goes before every byte but the first, so the result has no trailing blank and
        // can be compared directly with the text in the tables.
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The reverse of Hex. It expects two digits per byte and exactly one blank between bytes, as it
// moves three characters at a time.
std::string Bytes(const std::string& hex) {
    std::string out;
    // The condition amounts to i < hex.size(): "18 65" has five characters and gives the positions
    // 0 and 3, and an empty text gives no bytes.
    for (size_t i = 0; i + 1 < hex.size() + 1; i += 3)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// One packet as the connection frames it: a length byte, the head, and BodyLen body bytes.
std::string Packet(msg::CSMsgID id, const google::protobuf::Message* body) {
    std::string bodyBytes = body ? body->SerializeAsString() : std::string();
    msg::CSHead head;
    head.set_msgid(id);
    // A length of 0 is the default and is not written, so a packet without body bytes has a head
    // with the identifier alone.
    head.set_bodylen(static_cast<int32_t>(bodyBytes.size()));
    std::string headBytes = head.SerializeAsString();
    // The length byte counts only the head; the length of the body has to be read from the head
    // itself.
    return std::string(1, static_cast<char>(headBytes.size())) + headBytes + bodyBytes;
}

// One row of the table: build makes a fresh message when the test runs, and hex is the expected
// encoding in the format Hex produces.
struct Vector {
    const char* name;
    std::function<std::unique_ptr<google::protobuf::Message>()> build;
    const char* hex;
};

// M has to be named at the call, because the generic lambdas in the table do not reveal which
// message they fill.
template <class M>
std::unique_ptr<google::protobuf::Message> Make(std::function<void(M&)> fill) {
    auto m = std::make_unique<M>();
    fill(*m);
    return m;
}

// ---------------------------------------------------------------------------------------------
// Hand-checked vectors

const Vector kVectors[] = {
    {"head of a request without body",
     [] { return Make<msg::CSHead>([](auto& h) { h.set_msgid(msg::REQ_LOGIN); }); }, "08 65"},
    {"head of REQ_GET_DECKS",
     [] { return Make<msg::CSHead>([](auto& h) { h.set_msgid(msg::REQ_GET_DECKS); }); }, "08 68"},
    {"head with a three-byte identifier",
     [] {
         // A varint holds seven bits per byte, lowest first: 8F 27 is 15 + 39 * 128 = 5007.
         return Make<msg::CSHead>([](auto& h) {
             h.set_msgid(msg::RSP_MATCH);
             h.set_bodylen(4);
         });
     },
     "08 8F 27 10 04"},
    {"item with a zero count", [] { return Make<msg::Item>([](auto& i) { i.set_id(3); }); },
     "08 03"},
    {"result code DECK_NAME",
     [] { return Make<msg::CSRspBody>([](auto& b) { b.set_errcode(msg::DECK_NAME); }); },
     "08 C3 C1 7C"},
    {"result code NOT_MATCH_SVR",
     [] { return Make<msg::CSRspBody>([](auto& b) { b.set_errcode(msg::NOT_MATCH_SVR); }); },
     "08 92 AA 0C"},
    {"bare bool body field",
     [] { return Make<msg::CSRspBody>([](auto& b) { b.set_rspshowflag(true); }); }, "A0 01 01"},
    {"empty message set in a body field",
     [] { return Make<msg::CSReqBody>([](auto& b) { b.mutable_checkindata(); }); }, "DA 01 00"},
    {"body field 31", [] { return Make<msg::CSReqBody>([](auto& b) { b.mutable_seasoneval(); }); },
     "FA 01 00"},
    {"body field 33 after the gap",
     [] { return Make<msg::CSReqBody>([](auto& b) { b.mutable_takeseasonaward(); }); }, "8A 02 00"},
    {"deck with packed card types",
     [] {
         // The two card types share one tag, 1A, and a length of 3 bytes, not of 2 elements: 101
         // takes one byte (65) and 205 takes two (CD 01).
         return Make<msg::Deck>([](auto& d) {
             d.set_deckid(1);
             d.set_name("A");
             d.add_cardtypes(101);
             d.add_cardtypes(205);
             d.set_king(3);
         });
     },
     "08 01 12 01 41 1A 03 65 CD 01 20 03"},
    {"nested item",
     [] {
         // The length 05 covers the inner message: 08 B9 17 is the id, 57 + 23 * 128 = 3001, and
         // 10 05 the count.
         return Make<msg::ReqDrawCardPackage>([](auto& r) {
             r.mutable_consume()->set_id(3001);
             r.mutable_consume()->set_count(5);
         });
     },
     "0A 05 08 B9 17 10 05"},
    {"developer command", [] { return Make<msg::DebugGM>([](auto& d) { d.set_value("getwin"); }); },
     "0A 06 67 65 74 77 69 6E"},
    {"mail operation", [] { return Make<msg::MailOp>([](auto& m) { m.set_mailid("m1"); }); },
     "0A 02 6D 31"},
    {"mail operation in its body field",
     [] { return Make<msg::CSReqBody>([](auto& b) { b.mutable_reqmailop()->set_mailid("m1"); }); },
     "6A 04 0A 02 6D 31"},
    {"empty mail operation", [] { return Make<msg::MailOp>([](auto&) {}); }, ""},
    {"notice",
     [] {
         // The id is a string, so "7" is written as the character 37. The next tag, 48, is 9 * 8 +
         // 0: field 9 as a varint.
         return Make<msg::Notice>([](auto& n) {
             n.set_id("7");
             n.set_sort(2);
         });
     },
     "0A 01 37 48 02"},
    {"purchase",
     [] {
         return Make<msg::BuyGoods>([](auto& g) {
             g.set_shopid(1001);
             g.set_goodsid(2);
             g.set_num(1);
         });
     },
     "08 E9 07 10 02 18 01"},
    {"purchase in its body field",
     [] {
         // The same purchase as above, wrapped: the tag of field 18 is 18 * 8 + 2 = 146, which
         // needs two bytes (92 01), and 07 is the length of the seven bytes that follow.
         return Make<msg::CSReqBody>([](auto& b) {
             auto* g = b.mutable_reqbuygoods();
             g->set_shopid(1001);
             g->set_goodsid(2);
             g->set_num(1);
         });
     },
     "92 01 07 08 E9 07 10 02 18 01"},
    {"int32 to int32 map",
     [] { return Make<msg::ShopInfo>([](auto& s) { (*s.mutable_buylimit())[5] = 2; }); },
     "0A 04 08 05 10 02"},
    {"int32 to bool map",
     [] { return Make<msg::RspSeasonAwardInfo>([](auto& s) { (*s.mutable_status())[3] = true; }); },
     "0A 04 08 03 10 01"},
    {"check-in",
     [] {
         // 201 no longer fits in seven bits and becomes C9 01, that is 73 + 128.
         return Make<msg::ReqDoCheckIn>([](auto& c) {
             c.set_planid(201);
             c.set_targetcount(3);
         });
     },
     "08 C9 01 10 03"},
    {"packed task ids",
     [] {
         return Make<msg::DelTaskList>([](auto& d) {
             d.add_taskids(1001);
             d.add_taskids(1002);
         });
     },
     "0A 04 E9 07 EA 07"},
    {"repeated int32 numbered 3",
     [] {
         // The packed length is 3 because 300 takes two bytes: AC 02 is 44 + 2 * 128.
         return Make<msg::Reconnect>([](auto& r) {
             r.add_cardguids(1);
             r.add_cardguids(300);
         });
     },
     "1A 03 01 AC 02"},
    {"negative int32 as ten bytes",
     [] { return Make<msg::PushCard>([](auto& p) { p.set_warzoneguid(-1); }); },
     "28 FF FF FF FF FF FF FF FF FF 01"},
    {"negative enum number",
     [] {
         // The cast makes a number that the enumeration does not name. Negative enumeration values
         // are widened to 64 bits like a negative int32, hence the ten bytes after the tag.
         return Make<msg::CSRspBody>([](auto& b) { b.set_errcode(static_cast<msg::RESULT>(-2)); });
     },
     "08 FE FF FF FF FF FF FF FF FF 01"},
    {"deck id above 2^31",
     [] { return Make<msg::CSReqMatch>([](auto& m) { m.set_deckid(3000000000LL); }); },
     "08 80 BC C1 96 0B"},
    {"string to string map",
     [] { return Make<msg::Login>([](auto& l) { (*l.mutable_authsdkcode())["k"] = "v"; }); },
     "22 06 0A 01 6B 12 01 76"},
    {"players as repeated map entries",
     [] {
         // The entry is 8 bytes long: 4 for the key "p1" and 4 for the value, whose energy is
         // field 3.
         return Make<msg::SCRspGameStart>([](auto& s) {
             auto* e = s.add_players();
             e->set_key("p1");
             e->mutable_value()->set_energy(2);
         });
     },
     "0A 08 0A 02 70 31 12 02 18 02"},
    {"war-zone powers as repeated map entries",
     [] {
         // The lengths nest: 5 takes one byte and -1 ten, so the packed list has 11 (0B); with its
         // tag and length the value has 13 (0D), and with the key the entry has 18 (12).
         return Make<msg::WarZonePowers>([](auto& w) {
             auto* e = w.add_warzone();
             e->set_key("a");
             e->mutable_value()->add_power(5);
             e->mutable_value()->add_power(-1);
         });
     },
     "0A 12 0A 01 61 12 0D 0A 0B 05 FF FF FF FF FF FF FF FF FF 01"},
    {"empty sub-message present",
     [] { return Make<msg::SCRspRoundStart>([](auto& r) { r.mutable_showwarzone(); }); }, "0A 00"},
    {"hand cards: status, list, section",
     [] {
         // The bytes follow the field numbers and not the order of the setters: status is field 4,
         // the card list 5 and the section 6.
         return Make<msg::CmdHandCards>([](auto& c) {
             c.set_status(msg::BACK);
             c.add_cards()->set_guid(100);
             c.set_section(1);
         });
     },
     "20 02 2A 02 10 64 30 01"},
    {"must-push zone as a plain int32",
     [] {
         return Make<msg::CmdMustPushCard>([](auto& c) {
             c.set_warzoneguid(2);
             c.set_section(1);
         });
     },
     "20 02 28 01"},
    {"effect command starts at field 2",
     [] {
         // The first tag is 10, which is field 2; field 1 does not appear.
         return Make<msg::Cmd>([](auto& c) {
             c.set_type(msg::SKILL_EXECUTE);
             c.set_guid(7);
         });
     },
     "10 04 18 07"},
    {"row with a negative id",
     [] { return Make<msg::LanguageInfo>([](auto& l) { l.set_id(-1); }); },
     "08 FF FF FF FF FF FF FF FF FF 01"},
    {"row with a packed list",
     [] {
         return Make<msg::WarZoneInfo>([](auto& w) {
             w.add_skillid(1);
             w.add_skillid(2);
         });
     },
     "12 02 01 02"},
    {"task without progress or prize",
     [] {
         // Unset fields leave no trace, so the tags go straight from field 1 (08) to field 3 (18).
         return Make<msg::TaskInfo>([](auto& t) {
             t.set_taskid(5);
             t.set_maxval(3);
         });
     },
     "08 05 18 03"},
    {"match request without stage",
     [] { return Make<msg::CSReqMatch>([](auto& m) { m.set_deckid(2); }); }, "08 02"},
    {"float field of the row schema",
     [] { return Make<msg::GlobalInfo>([](auto& g) { g.set_matchsystemteamparameter1(1.0f); }); },
     "45 00 00 80 3F"},
};

// ---------------------------------------------------------------------------------------------
// Vectors and packet examples

TEST(Encoding, HandCheckedVectorsEncodeAndParseBack) {
    // Each row is encoded, compared, parsed back and encoded again. Plain serialization is enough
    // for that because the maps in the table have one entry each; with more, the order could
    // differ between runs and CanonicalBytes would be needed.
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.name);
        auto message = v.build();
        const std::string bytes = message->SerializeAsString();
        EXPECT_EQ(Hex(bytes), v.hex);
        EXPECT_EQ(message->ByteSizeLong(), bytes.size());
        // New on the built message gives an empty one of the same type, so the loop does not need
        // to know which message a row holds.
        std::unique_ptr<google::protobuf::Message> parsed(message->New());
        ASSERT_TRUE(parsed->ParseFromString(bytes));
        // Encoding the parsed message again would expose a value that was lost or changed on the
        // way in.
        EXPECT_EQ(parsed->SerializeAsString(), bytes);
    }
}

TEST(Encoding, PacketExamples) {
    // The 02 is the length of the head, and 08 68 is field 1 with identifier 104.
    EXPECT_EQ(Hex(Packet(msg::REQ_GET_DECKS, nullptr)), "02 08 68");

    msg::CSReqBody empty;
    // An empty body encodes to nothing, so this packet has the same shape as one sent with no body
    // at all. EC 07 is 108 + 7 * 128 = 1004.
    EXPECT_EQ(Hex(Packet(msg::REQ_CAPITULATE, &empty)), "03 08 EC 07");
    EXPECT_EQ(Hex(Packet(msg::REQ_VIP_CARD_INFO, &empty)), "03 08 8D 01");

    msg::CSRspBody refused;
    refused.set_errcode(msg::NOT_MATCH_SVR);
    // A head of 5 bytes holds identifier 5007 and body length 4; the four bytes after it are the
    // body with the result code.
    EXPECT_EQ(Hex(Packet(msg::RSP_MATCH, &refused)), "05 08 8F 27 10 04 08 92 AA 0C");

    msg::CSRspBody accepted;  // SUCCESS is not written, so no body follows
    EXPECT_EQ(Hex(Packet(msg::RSP_MATCH, &accepted)), "03 08 8F 27");

    msg::CSReqBody login;  // a login body of 120 bytes
    // 116 characters plus tag and length make a login of 118 bytes, and its own tag and length in
    // the body bring that to 120.
    login.mutable_login()->set_uid(std::string(116, 'u'));
    ASSERT_EQ(login.ByteSizeLong(), 120u);
    const std::string packet = Packet(msg::REQ_LOGIN, &login);
    // One length byte, a head of 4 and a body of 120. The body length 120 is the 78 at the end of
    // the slice below.
    EXPECT_EQ(packet.size(), 125u);
    EXPECT_EQ(Hex(packet.substr(0, 5)), "04 08 65 10 78");
}

// Measures the largest heads, because the framing in Packet has a single byte for the head's
// length.
TEST(Encoding, HeadLengthAlwaysFitsItsLengthByte) {
    msg::CSHead largest;
    largest.set_msgid(static_cast<msg::CSMsgID>(-1));
    largest.set_bodylen(-1);
    largest.set_compress(true);
    largest.set_serverid(-1);
    // Three numbers at -1 take a tag and ten bytes each, 33 together, and the bool takes 2.
    EXPECT_EQ(largest.ByteSizeLong(), 35u);

    msg::CSHead positive;
    positive.set_msgid(static_cast<msg::CSMsgID>(INT32_MAX));
    positive.set_bodylen(INT32_MAX);
    positive.set_compress(true);
    positive.set_serverid(INT32_MAX);
    // The largest positive int32 needs five bytes, so the three numbers take 3 * 6 = 18 and the
    // bool 2.
    EXPECT_EQ(positive.ByteSizeLong(), 20u);
}

// ---------------------------------------------------------------------------------------------
// Parsing rules the schemas rely on

TEST(Encoding, RepeatedNumbersAcceptPackedUnpackedAndMixed) {
    // The same field 3 in three forms: tag 1A is packed, tag 18 is one element by itself. In the
    // mixed case the values must come out in wire order across both forms.
    struct Case {
        const char* hex;
        std::vector<int32_t> values;
    };
    const Case cases[] = {
        {"1A 03 01 AC 02", {1, 300}},
        {"18 01 18 AC 02", {1, 300}},
        {"18 01 1A 02 AC 02 18 05", {1, 300, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        msg::Reconnect r;
        ASSERT_TRUE(r.ParseFromString(Bytes(c.hex)));
        EXPECT_EQ(std::vector<int32_t>(r.cardguids().begin(), r.cardguids().end()), c.values);
    }
    msg::Deck deck;
    ASSERT_TRUE(deck.ParseFromString(Bytes("18 65 18 CD 01")));
    EXPECT_EQ(std::vector<int32_t>(deck.cardtypes().begin(), deck.cardtypes().end()),
              (std::vector<int32_t>{101, 205}));
    msg::DelTaskList tasks;
    ASSERT_TRUE(tasks.ParseFromString(Bytes("08 E9 07 08 EA 07")));
    // Unpacked input is accepted, but writing uses the packed form, so the bytes differ from those
    // that were read.
    EXPECT_EQ(Hex(tasks.SerializeAsString()), "0A 04 E9 07 EA 07");
}

TEST(Encoding, ListSizesAndUnpackedRowLists) {
    msg::Deck deck;
    // The values 100 to 111 are all below 128 and take one byte each; larger ones would change the
    // expected size.
    for (int i = 0; i < 12; ++i) deck.add_cardtypes(100 + i);
    EXPECT_EQ(deck.ByteSizeLong(), 14u);  // tag, length 12, twelve one-byte varints

    msg::WarZoneInfo zone;
    // 10 is field 2 as a single varint, the unpacked form of the list that is written with tag 12.
    ASSERT_TRUE(zone.ParseFromString(Bytes("10 01 10 02")));
    EXPECT_EQ(Hex(zone.SerializeAsString()), "12 02 01 02");
}

TEST(Encoding, MergingOverwritesSetScalarsAndAppendsLists) {
    msg::LanguageInfo row;
    row.set_key("a");
    msg::LanguageInfo other;
    other.set_id(5);
    row.MergeFrom(other);  // an empty Key does not overwrite
    EXPECT_EQ(row.key(), "a");
    EXPECT_EQ(row.id(), 5);

    msg::LanguageZhCN a, b;
    a.add_datas()->set_id(1);
    a.add_datas()->set_id(2);
    b.add_datas()->set_id(3);
    b.add_datas()->set_id(4);
    // Merging lists appends and does not replace or match rows by id, so the rows end up as 1, 2,
    // 3, 4 and merging the same table twice would double it.
    a.MergeFrom(b);
    ASSERT_EQ(a.datas_size(), 4);
    EXPECT_EQ(a.datas(3).id(), 4);

    // A singular sub-message sent twice is merged.
    msg::CSRspBody body;
    // 4A is field 9 with a length. The first part carries only the energy and the second only the
    // push count; both survive, where replacing would have lost the energy.
    ASSERT_TRUE(body.ParseFromString(Bytes("4A 02 10 05 4A 02 20 03")));
    EXPECT_EQ(body.rsproundstart().energy(), 5);
    EXPECT_EQ(body.rsproundstart().maxpushcount(), 3);
}

TEST(Encoding, UnknownFieldsAreDiscardedAfterParsing) {
    // CSReqBody field 32 does not exist; field 99 of Item neither; field 1 of LanguageInfo with the
    // wrong wire type is skipped as well.
    msg::CSReqBody body;
    // 82 02 is 2 + 2 * 128 = 258, the tag of field 32 with a length, here 0. The field after it
    // must still be read.
    ASSERT_TRUE(body.ParseFromString(Bytes("82 02 00 DA 01 00")));
    // Needed before the comparison: the parser keeps unknown fields and would write them out
    // again.
    body.DiscardUnknownFields();
    EXPECT_EQ(Hex(body.SerializeAsString()), "DA 01 00");

    msg::Item item;
    // 98 06 is 24 + 6 * 128 = 792, the tag of field 99 as a varint.
    ASSERT_TRUE(item.ParseFromString(Bytes("08 03 98 06 01")));
    item.DiscardUnknownFields();
    EXPECT_EQ(Hex(item.SerializeAsString()), "08 03");

    msg::LanguageInfo row;
    // 0A announces field 1 as length-delimited, while the id is a varint. The parser treats such a
    // mismatch as an unknown field and does not fail, so the id stays 0 and the key after it is
    // read.
    ASSERT_TRUE(row.ParseFromString(Bytes("0A 01 41 12 01 6B")));
    row.DiscardUnknownFields();
    EXPECT_EQ(row.id(), 0);
    EXPECT_EQ(Hex(row.SerializeAsString()), "12 01 6B");
}

TEST(Encoding, HeadFieldsAbsentOrUnknownReadAsDefaults) {
    msg::CSHead head;
    ASSERT_TRUE(
        head.ParseFromString(Bytes("08 8F 27 20 07")));  // ServerID 7 is carried but ignored
    EXPECT_EQ(head.msgid(), msg::RSP_MATCH);
    EXPECT_EQ(head.bodylen(), 0);
    EXPECT_FALSE(head.compress());

    // Parsing clears the message first, so the server number from the previous head is gone; that
    // is why the output below holds the identifier alone.
    ASSERT_TRUE(head.ParseFromString(Bytes("08 D8 36")));  // 7000 is no identifier of CSMsgID
    // The enumeration is open: the number is kept without a name, so a receiver has to expect
    // identifiers it does not know.
    EXPECT_EQ(static_cast<int>(head.msgid()), 7000);
    EXPECT_EQ(Hex(head.SerializeAsString()), "08 D8 36");
}

TEST(Encoding, MapsKeepTheLaterEntryAndEntryListsKeepBoth) {
    // The same key twice: a map keeps the later value.
    msg::MailBase mail;
    // Two entries of field 6, both with key "k", the first with value "1" and the second with "2".
    ASSERT_TRUE(mail.ParseFromString(Bytes("32 06 0A 01 6B 12 01 31 32 06 0A 01 6B 12 01 32")));
    ASSERT_EQ(mail.dict().size(), 1u);
    EXPECT_EQ(mail.dict().at("k"), "2");

    // The players of a game start come as map entries too; declared as a list, every entry is kept
    // in wire order, so the first entry of the own player can be found.
    msg::SCRspGameStart start;
    // "b" comes before "a" on the wire, so the order checked below cannot be the result of sorting
    // by key.
    ASSERT_TRUE(start.ParseFromString(Bytes("0A 05 0A 01 62 12 00 0A 05 0A 01 61 12 00")));
    ASSERT_EQ(start.players_size(), 2);
    EXPECT_EQ(start.players(0).key(), "b");
    EXPECT_EQ(start.players(1).key(), "a");

    // An entry without key or value reads them as defaults.
    msg::ShopInfo shop;
    // The entry holds only 10 09, its value; the missing key reads as 0, so the limit is found
    // under 0.
    ASSERT_TRUE(shop.ParseFromString(Bytes("0A 02 10 09")));
    EXPECT_EQ(shop.buylimit().at(0), 9);
}

// A result without a name in the enumeration is stored and written back unchanged, so code that
// switches on it needs a default case.
TEST(Encoding, OpenEnumerationsKeepUnknownNumbers) {
    msg::SCRspGameOver over;
    ASSERT_TRUE(over.ParseFromString(Bytes("08 09")));
    EXPECT_EQ(static_cast<int>(over.result()), 9);
    EXPECT_EQ(Hex(over.SerializeAsString()), "08 09");
}

// One body serves all four cases, since each parse starts by clearing it.
TEST(Encoding, MalformedInputIsRefused) {
    msg::CSRspBody body;
    EXPECT_FALSE(body.ParseFromString(Bytes("0A 05 08")));  // length past the end
    EXPECT_FALSE(body.ParseFromString(Bytes("08")));        // truncated varint
    EXPECT_FALSE(body.ParseFromString(Bytes("00")));        // tag 0
    EXPECT_FALSE(body.ParseFromString(Bytes("0F 01")));     // wire type 7
}

// The copy changes both a list that was already filled and one that was empty; the original must
// notice neither.
TEST(Encoding, CopiesAreDeep) {
    msg::CSRspBody original;
    original.mutable_rspgamestart()->add_showround(1);
    msg::CSRspBody copy = original;
    copy.mutable_rspgamestart()->add_showround(2);
    copy.mutable_rspgamestart()->add_players()->set_key("x");
    EXPECT_EQ(original.rspgamestart().showround_size(), 1);
    EXPECT_EQ(original.rspgamestart().players_size(), 0);
}

// Equal bodies give equal canonical bytes whatever order their map entries were made in: the
// entries come in key order.
TEST(CanonicalBytes, MapEntriesComeInKeyOrder) {
    msg::RspBuyGoods forward, backward;
    // The two maps get the same ten entries in opposite orders, so equal bytes below cannot come
    // from equal insertion.
    for (int key = 40; key < 50; ++key) (*forward.mutable_buylimit())[key] = key * 2;
    for (int key = 49; key >= 40; --key) (*backward.mutable_buylimit())[key] = key * 2;
    const std::string bytes = Protocol::CanonicalBytes(forward);
    EXPECT_EQ(bytes, Protocol::CanonicalBytes(backward));
    // The first twelve bytes are two entries of six: 12 04 opens an entry, then key 28 (40) with
    // value 50 (80), and key 29 (41) with value 52 (82).
    EXPECT_EQ(Hex(bytes.substr(0, 12)), "12 04 08 28 10 50 12 04 08 29 10 52");
    msg::RspBuyGoods back;
    // The canonical form is still an ordinary encoding that any parser of the message can read.
    ASSERT_TRUE(back.ParseFromString(bytes));
    EXPECT_EQ(back.buylimit().size(), 10u);
}

}  // namespace
