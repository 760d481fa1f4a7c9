#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "protocol/Messages.h"

namespace Protocol {

// Which body travels with an identifier: requests (0 to 5000) carry a CSReqBody, server
// messages (5001 to 9999) a CSRspBody.
enum class BodyKind { Request, Response };

// One identifier and the body field that carries its message. The schema declares the body
// fields; which identifier uses which field is fixed here, once for the whole client.
struct BodyBinding {
    msg::CSMsgID id;
    BodyKind kind;
    int fieldNumber;             // field of CSReqBody or CSRspBody
    std::string_view fieldName;  // the schema's name of that field
};

// Every identifier that carries a body field, in ascending identifier order.
std::span<const BodyBinding> AllBodyBindings();

// The binding of an identifier, or nullptr when the identifier carries no body field (its
// content is the result code alone, or it is a range marker, or it is unknown).
[[nodiscard]] const BodyBinding* FindBodyBinding(int id);

// All identifiers served by one body field (several share one: 111, 112 and 113 all use
// CSReqBody.ReqMailOp), in ascending order; empty when no identifier uses the field.
[[nodiscard]] std::vector<msg::CSMsgID> IdsForBodyField(BodyKind kind, int fieldNumber);

// The body fields that serve more than one identifier, each with its identifiers.
struct SharedBodyField {
    BodyKind kind;
    int fieldNumber;
    std::vector<msg::CSMsgID> ids;
};
std::vector<SharedBodyField> SharedBodyFields();

// The server message that answers a request (REQ_LOGIN by RSP_LOGIN, REQ_GET_DECKS by RSP_DECKS,
// both developer-command requests by RSP_DEBUG_GM, ...), or none for a request that has no reply
// (REQ_DEL_DECK, REQ_EXTRA_DATAS, REQ_SHOW_END, ...). Nothing on the wire ties a reply to its
// request: this pairing only says which identifier answers which.
[[nodiscard]] std::optional<msg::CSMsgID> ReplyIdOf(int requestId);

// The requests that a server message answers; empty for a push.
[[nodiscard]] std::vector<msg::CSMsgID> RequestIdsAnsweredBy(int replyId);

// Ranges of the identifier space.
bool IsRequestId(int id);    // CS_REQ_BEGIN (0) to CS_REQ_END (5000)
bool IsResponseId(int id);   // CS_RSP_BEGIN (5001) to CS_RSP_END (9999)
bool IsRangeMarker(int id);  // the CS_* markers, which never travel

// The descriptor of the body field bound to id, or nullptr when it has none.
[[nodiscard]] const google::protobuf::FieldDescriptor* BodyFieldOf(int id);

// The sub-message that carries id's content in a body, created when absent. nullptr when
// the identifier has no body field, belongs to the other direction, or its field is not a
// message (CSRspBody.RspShowFlag is a bare bool).
google::protobuf::Message* MutableBodyMessage(msg::CSReqBody& body, int id);
google::protobuf::Message* MutableBodyMessage(msg::CSRspBody& body, int id);

// The sub-message that carries id's content, or nullptr when it is absent or the identifier
// has no message field in this body.
[[nodiscard]] const google::protobuf::Message* BodyMessage(const msg::CSReqBody& body, int id);
[[nodiscard]] const google::protobuf::Message* BodyMessage(const msg::CSRspBody& body, int id);

// Typed forms: nullptr also when M is not the type of id's field.
template <class M, class Body>
M* MutableBodyAs(Body& body, int id) {
    const auto* field = BodyFieldOf(id);
    if (!field || field->message_type() != M::descriptor()) return nullptr;
    return static_cast<M*>(MutableBodyMessage(body, id));
}

template <class M, class Body>
[[nodiscard]] const M* BodyAs(const Body& body, int id) {
    const auto* field = BodyFieldOf(id);
    if (!field || field->message_type() != M::descriptor()) return nullptr;
    return static_cast<const M*>(BodyMessage(body, id));
}

// What a handler reads from a received packet: a packet without body bytes carries no body at
// all, and a body may lack the field of its identifier; both read as an empty message of the
// field's type (and as ErrCode SUCCESS), never as a missing object.
template <class M>
[[nodiscard]] const M& BodyOrEmpty(const msg::CSRspBody* body, int id) {
    const M* sub = body ? BodyAs<M>(*body, id) : nullptr;
    return sub ? *sub : M::default_instance();
}

[[nodiscard]] inline int ErrCodeOf(const msg::CSRspBody* body) {
    return body ? static_cast<int>(body->errcode()) : 0;
}

}  // namespace Protocol
