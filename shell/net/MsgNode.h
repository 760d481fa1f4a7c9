#pragma once
// One packet between the client and the game server: a head (`CSHead`), and the request body
// (outgoing) or the response body (incoming). Copies share the same message objects.
//
// Wire form: one byte H, the H-byte encoded head, then `BodyLen` body bytes (PacketCodec).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "protocol/Messages.h"
#include "shell/net/PacketCodec.h"
#include "shell/net/PacketReader.h"

namespace Net {

class MsgNode {
  public:
    static constexpr size_t BODY_COMPRESS_THRESH_SIZE = PacketCodec::BODY_COMPRESS_THRESH_SIZE;
    static constexpr size_t HEADER_PAKCET_SIZE = PacketCodec::HEADER_PAKCET_SIZE;
    static constexpr size_t PACK_BUFFER_LENGTH = PacketCodec::PACK_BUFFER_LENGTH;
    static constexpr size_t UNPACK_BUFFER_LENGTH = PacketCodec::UNPACK_BUFFER_LENGTH;

    // An empty packet: no head, no bodies.
    MsgNode() = default;

    // A new outgoing packet: a head with `msgId` and an empty request body.
    static MsgNode CreateFromReq(msg::CSMsgID msgId);
    // An incoming packet as the server would send it (tests and tools).
    static MsgNode CreateFromRsp(msg::CSMsgID msgId, msg::CSRspBody body = {});

    bool empty() const { return !head_; }
    const msg::CSHead* head() const { return head_.get(); }
    msg::CSHead& MutableHead();
    // MsgID of the head, or CS_REQ_BEGIN (0) without a head.
    msg::CSMsgID msgId() const;

    // The request body, created empty on first use.
    msg::CSReqBody& WriteMessageBody();
    // The response body; an empty body when none was read.
    const msg::CSRspBody& ReadMessageBody() const;
    msg::CSRspBody& MutableReadMessageBody();
    bool hasRspBody() const { return rsp_ != nullptr; }  // incoming packets always have one
    bool hasReqBody() const { return req_ != nullptr; }

    // Encodes the packet (head and request body) into `bytes` and returns the bytes to send.
    // Sets the head's Compress and BodyLen. Throws std::length_error when it does not fit.
    size_t WriteTo(uint8_t* bytes, size_t size);
    // The same bytes for a packet held as const (a copy's WriteTo, without the copy): the head is
    // updated in place, as its copies share it; a missing head or request body is written as a
    // new one without being added to this packet.
    size_t WriteSharedTo(uint8_t* bytes, size_t size) const;

    // The three reading steps of the receive side (see PacketReader). ReadBody merges the body
    // bytes into the response body (a packet read from the stream starts with an empty one).
    size_t ReadHeadSize(const uint8_t* bytes, size_t& offset);
    bool ReadHead(const uint8_t* bytes, size_t& offset, size_t size, int32_t& bodyLength);
    BodyReadResult ReadBody(const uint8_t* bytes, size_t& offset, size_t size);

    // Storage blocks of incoming packets ever taken from the heap; the pool reuses released ones
    // (tests and diagnostics).
    static size_t incomingBlocksMade();

  private:
    // In an incoming packet head_ and rsp_ share one pooled block that rsp_ alone owns (head_
    // holds no count); they are set together and never apart.
    std::shared_ptr<msg::CSHead> head_;
    std::shared_ptr<msg::CSReqBody> req_;
    std::shared_ptr<msg::CSRspBody> rsp_;
};

// Makes the empty packet that each incoming packet starts from.
struct MsgNodeFactory {
    MsgNode CreatePacket() const { return MsgNode(); }
};

using MsgNodeReader = PacketReader<MsgNode, MsgNodeFactory>;

}  // namespace Net
