#include "shell/net/MsgNode.h"

#include <cstdint>

#include "shell/net/PooledAllocator.h"

namespace Net {

MsgNode MsgNode::CreateFromReq(msg::CSMsgID msgId) {
    MsgNode node;
    node.head_ = std::make_shared<msg::CSHead>();
    node.head_->set_msgid(msgId);
    node.req_ = std::make_shared<msg::CSReqBody>();
    return node;
}

MsgNode MsgNode::CreateFromRsp(msg::CSMsgID msgId, msg::CSRspBody body) {
    MsgNode node;
    node.head_ = std::make_shared<msg::CSHead>();
    node.head_->set_msgid(msgId);
    node.rsp_ = std::make_shared<msg::CSRspBody>(std::move(body));
    return node;
}

msg::CSHead& MsgNode::MutableHead() {
    if (!head_) head_ = std::make_shared<msg::CSHead>();
    return *head_;
}

msg::CSMsgID MsgNode::msgId() const {
    return head_ ? head_->msgid() : msg::CS_REQ_BEGIN;
}

msg::CSReqBody& MsgNode::WriteMessageBody() {
    if (!req_) req_ = std::make_shared<msg::CSReqBody>();
    return *req_;
}

const msg::CSRspBody& MsgNode::ReadMessageBody() const {
    return rsp_ ? *rsp_ : msg::CSRspBody::default_instance();
}

msg::CSRspBody& MsgNode::MutableReadMessageBody() {
    if (!rsp_) rsp_ = std::make_shared<msg::CSRspBody>();
    return *rsp_;
}

size_t MsgNode::WriteTo(uint8_t* bytes, size_t size) {
    return PacketCodec::Encode(MutableHead(), WriteMessageBody(), bytes, size);
}

size_t MsgNode::WriteSharedTo(uint8_t* bytes, size_t size) const {
    if (head_ && req_) return PacketCodec::Encode(*head_, *req_, bytes, size);
    MsgNode copy = *this;  // the missing parts are made in the copy alone
    return copy.WriteTo(bytes, size);
}

size_t MsgNode::ReadHeadSize(const uint8_t* bytes, size_t& offset) {
    return bytes[offset++];
}

namespace {
// An incoming packet's head and response body share one block, taken from a pool: a steady
// stream of packets allocates no packet storage.
struct IncomingParts {
    // User-provided, so that allocate_shared's value-initialisation runs the messages' own
    // constructors instead of first zeroing the whole block (most of a kilobyte) itself.
    IncomingParts() {}
    msg::CSHead head;
    msg::CSRspBody rsp;
};
struct IncomingTag {};
using IncomingAllocator = PooledAllocator<IncomingParts, IncomingTag>;
}  // namespace

size_t MsgNode::incomingBlocksMade() {
    return PoolStats<IncomingTag>::made();
}

bool MsgNode::ReadHead(const uint8_t* bytes, size_t& offset, size_t size, int32_t& bodyLength) {
    if (!head_) {
        // rsp_ owns the block; head_ points into it without a count of its own (an empty owner),
        // which spares two atomic operations per packet. The two are only ever set together.
        auto parts = std::allocate_shared<IncomingParts>(IncomingAllocator());
        IncomingParts* p = parts.get();
        head_ = std::shared_ptr<msg::CSHead>(std::shared_ptr<void>(), &p->head);
        rsp_ = std::shared_ptr<msg::CSRspBody>(std::move(parts), &p->rsp);
    }
    msg::CSHead& head = *head_;
    if (!DecodeHead(bytes + offset, size, head)) return false;
    offset += size;
    bodyLength = head.bodylen();
    return true;
}

BodyReadResult MsgNode::ReadBody(const uint8_t* bytes, size_t& offset, size_t size) {
    if (size == 0) return BodyReadResult::Ok;
    static const google::protobuf::Descriptor* const kDescriptor = msg::CSRspBody::descriptor();
    // The body bytes are merged into the response body: a packet read from the stream has a new,
    // empty one (ReadHead made it), so nothing has to be cleared first.
    BodyReadResult result =
        PacketCodec::DecodeBody(*head_, bytes + offset, size, MutableReadMessageBody(),
                                PacketCodec::options(), kDescriptor, BodyDecode::Merge);
    // A body that fails part way is never handed on half filled.
    if (result != BodyReadResult::Ok) rsp_->Clear();
    offset += size;
    return result;
}

}  // namespace Net
