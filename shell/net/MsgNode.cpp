#include "shell/net/MsgNode.h"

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

msg::CSMsgID MsgNode::msgId() const { return head_ ? head_->msgid() : msg::CS_REQ_BEGIN; }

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

size_t MsgNode::ReadHeadSize(const uint8_t* bytes, size_t& offset) { return bytes[offset++]; }

bool MsgNode::ReadHead(const uint8_t* bytes, size_t& offset, size_t size, int32_t& bodyLength) {
    msg::CSHead& head = MutableHead();
    if (!head.ParseFromArray(bytes + offset, static_cast<int>(size))) return false;
    head.DiscardUnknownFields();
    offset += size;
    bodyLength = head.bodylen();
    return true;
}

BodyReadResult MsgNode::ReadBody(const uint8_t* bytes, size_t& offset, size_t size) {
    if (size == 0) return BodyReadResult::Ok;
    BodyReadResult result = PacketCodec::DecodeBody(*head_, bytes + offset, size, MutableReadMessageBody());
    offset += size;
    return result;
}

}  // namespace Net
