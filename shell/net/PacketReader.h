#pragma once
// Cuts packets out of a TCP byte stream: one byte of head length H, H bytes of head, then the
// head's body length in bytes. Works for any packet type that reads those three parts:
//   size_t ReadHeadSize(const uint8_t* bytes, size_t& offset);
//   bool ReadHead(const uint8_t* bytes, size_t& offset, size_t size, int32_t& bodyLength);
//   BodyReadResult ReadBody(const uint8_t* bytes, size_t& offset, size_t size);
// Lengths are checked before anything waits for them or is allocated for them: a body length
// below 0 or above kMaxBodyLength, or a head that fails to decode, makes the stream malformed.
// One reader per connection, used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/CompositeFormat.h"

namespace Net {

inline constexpr int32_t kMaxBodyLength = 4 * 1024 * 1024;

enum class BodyReadResult {
    Ok,       // decoded
    Invalid,  // the body does not decode; the packet goes on with an empty body, so does the stream
    TooLarge,  // the inflated body exceeds the cap; the stream is abandoned
};

enum class PacketReadState {
    READ_PACKET_HEADER_SIZE = 0,
    READ_PACKET_HEADER = 1,
    READ_PACKET_BODY = 2
};

template <typename Packet, typename Factory>
class PacketReader {
  public:
    // Consumed bytes are discarded once this many have piled up before the first unread byte.
    static constexpr size_t kCompactThreshold = 64 * 1024;

    explicit PacketReader(Factory factory = {})
        : factory_(std::move(factory)), packet_(factory_.CreatePacket()) {}

    // Appends `length` bytes and hands every packet they complete to `onPacket(Packet&&,
    // BodyReadResult)`, in stream order. Returns false when the stream is malformed; `error` then
    // says why, and the reader must not be fed again before `Reset`.
    template <typename OnPacket>
    bool Feed(const uint8_t* bytes, size_t length, OnPacket&& onPacket,
              std::string* error = nullptr) {
        if (failed_) return false;
        // With nothing buffered, packets are read straight from the received bytes and only an
        // unfinished tail is kept; otherwise the bytes join the buffer first.
        const bool direct = readOffset_ == stream_.size();
        if (direct) {
            stream_.clear();
            readOffset_ = 0;
        } else {
            stream_.insert(stream_.end(), bytes, bytes + length);
        }
        const uint8_t* base = direct ? bytes : stream_.data();
        const size_t total = direct ? length : stream_.size();
        size_t offset = readOffset_;
        bool ok = true;
        for (;;) {
            const size_t available = total - offset;
            if (state_ == PacketReadState::READ_PACKET_HEADER_SIZE) {
                if (available < 1) break;
                // packet_ is the factory's new packet: made when the previous one was handed on.
                headerSize_ = packet_.ReadHeadSize(base, offset);
                state_ = PacketReadState::READ_PACKET_HEADER;
            } else if (state_ == PacketReadState::READ_PACKET_HEADER) {
                if (available < headerSize_) break;
                int32_t bodyLength = 0;
                const size_t start = offset;
                if (!packet_.ReadHead(base, offset, headerSize_, bodyLength)) {
                    offset = start + headerSize_;
                    ok = Fail(error, "packet head fails to decode");
                    break;
                }
                if (bodyLength < 0 || bodyLength > kMaxBodyLength) {
                    ok = Fail(error,
                              Platform::Format("packet body length {0} out of range", bodyLength));
                    break;
                }
                bodySize_ = static_cast<size_t>(bodyLength);
                state_ = PacketReadState::READ_PACKET_BODY;
            } else {
                if (available < bodySize_) break;
                BodyReadResult result = packet_.ReadBody(base, offset, bodySize_);
                state_ = PacketReadState::READ_PACKET_HEADER_SIZE;
                if (result == BodyReadResult::TooLarge) {
                    ok = Fail(error, "inflated packet body over the size cap");
                    break;
                }
                onPacket(std::move(packet_), result);
                packet_ =
                    factory_.CreatePacket();  // also releases the packet if onPacket kept none
            }
        }
        if (direct) {
            if (offset < length) {
                stream_.assign(bytes + offset, bytes + length);
            }  // else: stream_ was cleared above
            readOffset_ = 0;
        } else if (offset == stream_.size()) {
            stream_.clear();
            readOffset_ = 0;
        } else if (offset >= kCompactThreshold && offset * 2 >= stream_.size()) {
            stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(offset));
            readOffset_ = 0;
        } else {
            readOffset_ = offset;
        }
        return ok;
    }

    // True while some bytes of an unfinished packet are buffered.
    bool HasPartialPacket() const {
        return state_ != PacketReadState::READ_PACKET_HEADER_SIZE || readOffset_ < stream_.size();
    }
    PacketReadState state() const { return state_; }
    size_t bufferedBytes() const { return stream_.size() - readOffset_; }
    // Bytes held, consumed ones included.
    size_t storedBytes() const { return stream_.size(); }

    void Reset() {
        stream_.clear();
        readOffset_ = 0;
        headerSize_ = 0;
        bodySize_ = 0;
        state_ = PacketReadState::READ_PACKET_HEADER_SIZE;
        packet_ = factory_.CreatePacket();
        failed_ = false;
    }

  private:
    bool Fail(std::string* error, std::string text) {
        failed_ = true;
        if (error) *error = std::move(text);
        return false;
    }

    Factory factory_;
    std::vector<uint8_t> stream_;
    size_t readOffset_ = 0;
    size_t headerSize_ = 0;
    size_t bodySize_ = 0;
    PacketReadState state_ = PacketReadState::READ_PACKET_HEADER_SIZE;
    Packet packet_;  // the packet being read; a new one from the factory between packets
    bool failed_ = false;
};

}  // namespace Net
