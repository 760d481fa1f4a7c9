#include "shell/net/MsgNode.h"

#include <cstdint>

#include "shell/net/PooledAllocator.h"
#include "shell/net/Varint.h"

namespace Net {

namespace {
// Sets the head's varint field `number`; any other number is unknown and skipped.
inline void SetHeadField(msg::CSHead& head, uint64_t number, uint64_t value) {
    switch (number) {
        case 1:
            head.set_msgid(static_cast<msg::CSMsgID>(static_cast<int32_t>(value)));
            break;
        case 2:
            head.set_bodylen(static_cast<int32_t>(value));
            break;
        case 3:
            head.set_compress(value != 0);
            break;
        case 4:
            head.set_serverid(static_cast<int32_t>(value));
            break;
        default:
            break;
    }
}
}  // namespace

bool DecodeHead(const uint8_t* bytes, size_t size, msg::CSHead& head) {
    const uint8_t* p = bytes;
    const uint8_t* end = bytes + size;
    while (p < end) {
        uint64_t tag = 0, value = 0;
        // The four fields as varints with one-byte tags, as encoders write them: no tag decoding.
        if (const uint8_t t = *p; (t & 7) == 0 && t >= (1 << 3) && t <= (4 << 3)) {
            if (!(p = ReadVarint(p + 1, end, value))) return false;
            SetHeadField(head, t >> 3, value);
            continue;
        }
        const uint8_t* tagStart = p;
        // A tag is at most five bytes on the wire: the generated parser refuses longer (overlong)
        // encodings even when their value fits, and so does this decoder.
        if (!(p = ReadVarint(p, end, tag)) || p - tagStart > 5 || (tag >> 3) == 0 ||
            tag > 0xFFFFFFFFu)
            return false;
        switch (tag & 7) {
            case 0:
                if (!(p = ReadVarint(p, end, value))) return false;
                SetHeadField(head, tag >> 3, value);
                break;
            case 1:
                if (end - p < 8) return false;
                p += 8;
                break;
            case 5:
                if (end - p < 4) return false;
                p += 4;
                break;
            case 2:
                if (!(p = ReadVarint(p, end, value)) || value > static_cast<uint64_t>(end - p))
                    return false;
                p += value;
                break;
            default:
                return false;  // groups have no place in a head
        }
    }
    return true;
}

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
    offset += size;
    return result;
}

}  // namespace Net
