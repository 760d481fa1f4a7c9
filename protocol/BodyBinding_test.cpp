/*
 * Checks the table that ties message identifiers to the field of CSReqBody or CSRspBody that
 * carries them. The first tests walk the schema's own descriptors in both directions, from
 * identifier to field and from field to identifiers, so a schema change without a matching binding
 * shows up here. The later tests use the lookups on real bodies: creating a sub-message, reading
 * one by type, falling back to empty messages, and pairing requests with replies. The expected
 * lists are written out by hand and have to move together with the schema.
 */
#include "protocol/BodyBinding.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using google::protobuf::FieldDescriptor;
using Protocol::BodyKind;

// Identifiers whose content is the result code alone, or that go out with an empty body.
const int kWithoutBody[] = {104,  106,  108,  109,  114,  115,  119,  120,  121,  122,  123,  124,
                            126,  129,  131,  133,  144,  1003, 1006, 1007, 1009, 5007, 5009, 5032,
                            5035, 5052, 5053, 6004, 6006, 6010, 6013, 6017, 6018, 6033, 6034};

// A new identifier makes this fail until it has a binding or a place in kWithoutBody. The list is
// checked the other way too: an identifier in it must have no binding.
TEST(BodyBinding, EveryIdentifierIsBoundOrKnownToCarryNoBody) {
    const std::set<int> withoutBody(std::begin(kWithoutBody), std::end(kWithoutBody));
    const auto* ids = msg::CSMsgID_descriptor();
    int bound = 0;
    for (int i = 0; i < ids->value_count(); ++i) {
        const int id = ids->value(i)->number();
        SCOPED_TRACE(ids->value(i)->name());
        const Protocol::BodyBinding* binding = Protocol::FindBodyBinding(id);
        // The enum holds its range markers as ordinary values, so the walk meets them and has to
        // treat them like identifiers without a body.
        if (Protocol::IsRangeMarker(id) || withoutBody.count(id)) {
            EXPECT_EQ(binding, nullptr);
            continue;
        }
        // Stops the test here, since the checks below dereference the pointer; the trace above
        // names the identifier.
        ASSERT_NE(binding, nullptr);
        ++bound;
        EXPECT_EQ(binding->id, id);
        EXPECT_EQ(binding->kind,
                  Protocol::IsRequestId(id) ? BodyKind::Request : BodyKind::Response);
        const FieldDescriptor* field = Protocol::BodyFieldOf(id);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->name(), binding->fieldName);
    }
    // Closes the opposite direction: bound counts the identifiers found through the enum, so an
    // equal size leaves no room for a row whose number the enum lacks.
    EXPECT_EQ(bound, static_cast<int>(Protocol::AllBodyBindings().size()));
    EXPECT_EQ(Protocol::FindBodyBinding(7000), nullptr);
    EXPECT_EQ(Protocol::FindBodyBinding(-1), nullptr);
}

TEST(BodyBinding, EveryBodyFieldServesAnIdentifier) {
    for (const auto* body : {msg::CSReqBody::descriptor(), msg::CSRspBody::descriptor()}) {
        const BodyKind kind =
            body == msg::CSReqBody::descriptor() ? BodyKind::Request : BodyKind::Response;
        for (int i = 0; i < body->field_count(); ++i) {
            const FieldDescriptor* field = body->field(i);
            SCOPED_TRACE(body->name() + "." + field->name());
            // The kind has to go with the number because the two bodies number their fields
            // independently: field 11 exists in both and serves debug requests in one and snap
            // replies in the other.
            const auto ids = Protocol::IdsForBodyField(kind, field->number());
            // ErrCode travels with every reply; RspMailItem matches no identifier.
            const bool unbound = kind == BodyKind::Response &&
                                 (field->name() == "ErrCode" || field->name() == "RspMailItem");
            // Compares both ways, so an exempt field that gains an identifier fails just as an
            // ordinary field that loses its last one does.
            EXPECT_EQ(ids.empty(), unbound);
        }
    }
}

// Creates the body message for each binding in a fresh body, then asks reflection which fields are
// set, so a binding that points to a neighbouring field is noticed even if both fields have the
// same type.
TEST(BodyBinding, BodyBuiltForAnIdentifierSetsExactlyItsField) {
    for (const Protocol::BodyBinding& binding : Protocol::AllBodyBindings()) {
        SCOPED_TRACE(msg::CSMsgID_Name(binding.id));
        std::vector<const FieldDescriptor*> set;
        std::string bytes;
        if (binding.kind == BodyKind::Request) {
            msg::CSReqBody body;
            ASSERT_NE(Protocol::MutableBodyMessage(body, binding.id), nullptr);
            body.GetReflection()->ListFields(body, &set);
            EXPECT_NE(Protocol::BodyMessage(body, binding.id), nullptr);
            msg::CSRspBody other;
            EXPECT_EQ(Protocol::MutableBodyMessage(other, binding.id), nullptr);  // wrong direction
            bytes = body.SerializeAsString();
        } else {
            msg::CSRspBody body;
            google::protobuf::Message* sub = Protocol::MutableBodyMessage(body, binding.id);
            // A bool has no message to return a pointer to, so null is the right answer here and
            // the checks on a set field are skipped.
            if (binding.fieldName == "RspShowFlag") {  // a bare bool, no sub-message
                EXPECT_EQ(sub, nullptr);
                continue;
            }
            ASSERT_NE(sub, nullptr);
            body.GetReflection()->ListFields(body, &set);
            EXPECT_NE(Protocol::BodyMessage(body, binding.id), nullptr);
            bytes = body.SerializeAsString();
        }
        // Exactly one entry: the call must not create other fields along the way. The assertion
        // also guards the index below.
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0]->number(), binding.fieldNumber);
        // Descriptors exist once per pool, so comparing the pointers compares the fields
        // themselves.
        EXPECT_EQ(set[0], Protocol::BodyFieldOf(binding.id));
        EXPECT_FALSE(bytes.empty());  // a set empty sub-message is still written
    }
}

TEST(BodyBinding, LookupOfAbsentOrUnboundBodies) {
    msg::CSRspBody body;
    EXPECT_EQ(Protocol::BodyMessage(body, msg::RSP_LOGIN), nullptr);  // not set
    EXPECT_EQ(Protocol::BodyMessage(body, msg::RSP_MATCH), nullptr);  // no field at all
    EXPECT_EQ(Protocol::MutableBodyMessage(body, msg::RSP_MATCH), nullptr);
    EXPECT_EQ(Protocol::MutableBodyMessage(body, 7000), nullptr);
    // Even an empty sub-message would cost a tag and a zero length, so size 0 proves that the
    // failed calls above created nothing.
    EXPECT_EQ(body.ByteSizeLong(), 0u);
}

// Lists the body fields that serve more than one identifier. The comparison goes by index, so the
// result must come with requests before replies, field numbers rising, and the identifiers of each
// field in the order given here.
TEST(BodyBinding, SharedFields) {
    struct Shared {
        BodyKind kind;
        int field;
        std::vector<msg::CSMsgID> ids;
    };
    const std::vector<Shared> expected = {
        {BodyKind::Request, 4, {msg::REQ_GDCOMMON_BIN, msg::REQ_GDCOMMONBIN_DATA}},
        {BodyKind::Request, 11, {msg::REQ_OUTSIDE_DEBUG_GM, msg::REQ_INSIDE_DEBUG_GM}},
        {BodyKind::Request, 13, {msg::REQ_MAIL_READ, msg::REQ_MAIL_RECEIVE, msg::REQ_MAIL_DELETE}},
        {BodyKind::Response,
         11,
         {msg::RSP_DOUBLE_SNAP, msg::RSP_SYNC_SNAP_SCORE, msg::RSP_SYNC_NEXT_SNAP_SCORE}},
        {BodyKind::Response, 23, {msg::RSP_SYNC_ITEMS, msg::RSP_UPDATE_ITEMS}},
        {BodyKind::Response, 24, {msg::RSP_SYNC_CARDS, msg::RSP_UPDATE_CARDS}},
        {BodyKind::Response, 29, {msg::RSP_MAIL_PROFILE, msg::RSP_MAIL_NEW_MAIL}},
        {BodyKind::Response, 31, {msg::RSP_MAIL_RECEIVE, msg::RSP_MAIL_RECEIVE_ALL}},
        {BodyKind::Response, 37, {msg::RSP_SYNC_KING, msg::RSP_UPDATE_KING}},
        {BodyKind::Response, 56, {msg::RSP_UPDATE_TASK, msg::RSP_TASK_REFRESH}},
    };
    const auto shared = Protocol::SharedBodyFields();
    // Has to stop on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(shared.size(), expected.size());
    for (size_t i = 0; i < shared.size(); ++i) {
        EXPECT_EQ(shared[i].kind, expected[i].kind);
        EXPECT_EQ(shared[i].fieldNumber, expected[i].field);
        EXPECT_EQ(shared[i].ids, expected[i].ids);
    }
}

TEST(BodyBinding, TypedAccessChecksTheFieldType) {
    msg::CSReqBody req;
    msg::MailOp* op = Protocol::MutableBodyAs<msg::MailOp>(req, msg::REQ_MAIL_DELETE);
    ASSERT_NE(op, nullptr);
    op->set_mailid("m1");
    // Reading through the generated accessor shows that the typed pointer leads into the body
    // itself and not to a copy.
    EXPECT_EQ(req.reqmailop().mailid(), "m1");
    // The field is set at this point, so null can only come from the type not matching.
    EXPECT_EQ(Protocol::MutableBodyAs<msg::Login>(req, msg::REQ_MAIL_DELETE), nullptr);
    EXPECT_EQ(Protocol::MutableBodyAs<msg::MailOp>(req, msg::RSP_MAIL_READ),
              nullptr);  // a reply id

    msg::CSRspBody rsp;
    ASSERT_NE(Protocol::MutableBodyAs<msg::SCDoubleSnap>(rsp, msg::RSP_SYNC_NEXT_SNAP_SCORE),
              nullptr);
    // RSP_SYNC_NEXT_SNAP_SCORE shares its field with RSP_DOUBLE_SNAP, so creating the body for one
    // makes the field of the other present.
    EXPECT_TRUE(rsp.has_rspdoublesnap());
    rsp.mutable_rspremovecards()->add_removeguid(101);
    rsp.mutable_rsproundend()->set_round(3);
    ASSERT_NE(Protocol::BodyAs<msg::CmdRemoveCards>(rsp, msg::RSP_SYNC_REMOVE_CARDS), nullptr);
    EXPECT_EQ(Protocol::BodyAs<msg::CmdRemoveCards>(rsp, msg::RSP_SYNC_REMOVE_CARDS)->removeguid(0),
              101);
    // The server replays a round-end request in the request's own type.
    ASSERT_NE(Protocol::BodyAs<msg::CSReqRoundEnd>(rsp, msg::RSP_SYNC_ROUND_END), nullptr);
    EXPECT_EQ(Protocol::BodyAs<msg::CSReqRoundEnd>(rsp, msg::RSP_SYNC_ROUND_END)->round(), 3);
    // The field was filled above, so this null comes from the type check and not from an absent
    // body.
    EXPECT_EQ(Protocol::BodyAs<msg::Items>(rsp, msg::RSP_SYNC_REMOVE_CARDS), nullptr);
}

// Callers may pass a null body, as when a reply came without one: the code then reads as SUCCESS
// and any typed body as an empty message.
TEST(BodyBinding, MissingBodiesAndFieldsReadAsEmptyMessages) {
    EXPECT_EQ(Protocol::ErrCodeOf(nullptr), msg::SUCCESS);
    const msg::LoginResp& none = Protocol::BodyOrEmpty<msg::LoginResp>(nullptr, msg::RSP_LOGIN);
    EXPECT_EQ(none.playerid(), "");
    EXPECT_FALSE(none.has_statinfo());

    msg::CSRspBody body;
    body.set_errcode(msg::FAIL);
    EXPECT_EQ(Protocol::ErrCodeOf(&body), msg::FAIL);
    // The addresses are compared: the fallback is the library's shared default instance, which
    // lives as long as the program, so the returned reference does not dangle.
    EXPECT_EQ(&Protocol::BodyOrEmpty<msg::LoginResp>(&body, msg::RSP_LOGIN),
              &msg::LoginResp::default_instance());
    body.mutable_loginresp()->set_playerid("p");
    EXPECT_EQ(Protocol::BodyOrEmpty<msg::LoginResp>(&body, msg::RSP_LOGIN).playerid(), "p");
    // A type that is not the identifier's reads empty too.
    EXPECT_EQ(&Protocol::BodyOrEmpty<msg::Items>(&body, msg::RSP_LOGIN),
              &msg::Items::default_instance());
}

TEST(BodyBinding, RepliesPairWithTheirRequests) {
    // Same-named pairs, the differently worded ones, and requests without a reply.
    EXPECT_EQ(Protocol::ReplyIdOf(msg::REQ_LOGIN), msg::RSP_LOGIN);
    EXPECT_EQ(Protocol::ReplyIdOf(msg::REQ_SET_DECK), msg::RSP_SET_DECK);
    EXPECT_EQ(Protocol::ReplyIdOf(msg::REQ_GET_DECKS), msg::RSP_DECKS);
    EXPECT_EQ(Protocol::ReplyIdOf(msg::REQ_GET_GUIDE), msg::RSP_SYNC_GUIDE);
    EXPECT_EQ(Protocol::ReplyIdOf(msg::REQ_ACT_BOX_RECEIVE), msg::RSP_ACT_BOX_RECV);
    EXPECT_EQ(Protocol::ReplyIdOf(msg::REQ_BATTLE_PASS_INFO), msg::RSP_SYNC_BLT_PASS_INFO);
    EXPECT_EQ(Protocol::ReplyIdOf(msg::REQ_BATTLE_PASS_REWARD), msg::RSP_BLT_PASS_REWARD);
    EXPECT_EQ(Protocol::ReplyIdOf(msg::REQ_ATTR_DATAS), msg::RSP_SYNC_ATTR_DATAS);
    // Two requests can share one reply, which is why the reverse lookup gives a list; its order
    // counts in this comparison.
    EXPECT_EQ(Protocol::RequestIdsAnsweredBy(msg::RSP_DEBUG_GM),
              (std::vector<msg::CSMsgID>{msg::REQ_OUTSIDE_DEBUG_GM, msg::REQ_INSIDE_DEBUG_GM}));
    EXPECT_EQ(Protocol::RequestIdsAnsweredBy(msg::RSP_SYNC_GM_List),
              (std::vector<msg::CSMsgID>{msg::REQ_OUTSIDE_GM_LIST, msg::REQ_INSIDE_GM_LIST}));
    for (int none : {msg::REQ_DEL_DECK, msg::REQ_EXTRA_DATAS, msg::REQ_SHOW_END, msg::REQ_USE_KING,
                     msg::REQ_CAPITULATE}) {
        EXPECT_FALSE(Protocol::ReplyIdOf(none).has_value()) << none;
    }
    EXPECT_TRUE(Protocol::RequestIdsAnsweredBy(msg::RSP_MATCH_SUCCESS).empty());  // a push

    // Every pair whose names match apart from the prefix is listed.
    const auto* ids = msg::CSMsgID_descriptor();
    for (int i = 0; i < ids->value_count(); ++i) {
        const std::string name = ids->value(i)->name();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (name.rfind("REQ_", 0) != 0) continue;
        // Dropping four characters removes "REQ_": REQ_LOGIN leaves LOGIN, and RSP_LOGIN is looked
        // up. Names without such a twin are passed over here; the differently worded pairs are
        // listed by hand above.
        if (const auto* reply = ids->FindValueByName("RSP_" + name.substr(4))) {
            EXPECT_EQ(Protocol::ReplyIdOf(ids->value(i)->number()), reply->number()) << name;
        }
    }
}

// The request and response tests go by range, so an end marker such as CS_REQ_END still counts as
// a request; IsRangeMarker is what tells markers from real identifiers.
TEST(BodyBinding, IdentifierRanges) {
    EXPECT_TRUE(Protocol::IsRequestId(msg::REQ_LOGIN));
    EXPECT_TRUE(Protocol::IsRequestId(msg::CS_REQ_END));
    EXPECT_FALSE(Protocol::IsRequestId(msg::CS_RSP_BEGIN));
    EXPECT_TRUE(Protocol::IsResponseId(msg::RSP_NEXT_MUST_PUSH_CARD));
    EXPECT_FALSE(Protocol::IsResponseId(10000));
    EXPECT_FALSE(Protocol::IsRequestId(-1));
    EXPECT_TRUE(Protocol::IsRangeMarker(msg::CS_BATTLE_START));
    EXPECT_FALSE(Protocol::IsRangeMarker(msg::REQ_READY));
}

}  // namespace
