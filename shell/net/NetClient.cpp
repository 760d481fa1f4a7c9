#include "shell/net/NetClient.h"

#include <exception>
#include <utility>

#include "containers/GLog.h"
#include "platform/text/CompositeFormat.h"

namespace Net {

// The event list, shared with the receivers of the connections so that a late completion never
// touches a destroyed client. `generation` names the connection whose events are accepted.
// Log lines of the I/O threads wait here too and are written by the main thread: the I/O threads
// only decode and append. The lock is held only around the container operations, never while a
// line is written or an event handled.
struct NetClient::EventList {
    mutable std::mutex mutex;
    std::vector<MsgDataNode> nodes;
    std::vector<std::string> errors;
    uint64_t generation = 0;

    void Push(uint64_t gen, MsgDataNode node) {
        std::lock_guard lock(mutex);
        if (gen != generation) return;
        nodes.push_back(std::move(node));
    }
    void LogError(uint64_t gen, std::string text) {
        std::lock_guard lock(mutex);
        if (gen != generation) return;
        errors.push_back(std::move(text));
    }
    // Main thread: starts a new generation (the events and lines of the old one are dropped
    // unhandled, its late completions ignored) and returns it with the lines still to be
    // written.
    uint64_t NextGeneration(std::vector<std::string>& lines) {
        std::lock_guard lock(mutex);
        lines = std::move(errors);
        errors.clear();
        nodes.clear();
        return ++generation;
    }
};

namespace {
void WriteLines(const std::vector<std::string>& lines) {
    for (const auto& line : lines) Qk::GLog::LogError(line);
}
}  // namespace

// Completion side of one connection: frames and decodes on the I/O thread.
class NetClient::Receiver : public INetSocketHandler {
  public:
    Receiver(std::shared_ptr<EventList> events, uint64_t generation)
        : events_(std::move(events)), generation_(generation) {}

    // Every log line goes in ahead of its event, so it is written before the event is handled.
    void OnConnect(SocketError error) override {
        LogError("socket connect " + std::string(SocketErrorName(error)));
        events_->Push(generation_,
                      {NetEventType::CONNECT, MsgNode(),
                       error == SocketError::Success ? ErrorType::NONE : ErrorType::ERROR});
    }

    bool OnDataReceived(const uint8_t* bytes, size_t offset, size_t length,
                        SocketError error) override {
        if (ended_) return false;
        if (length == 0) {
            if (reader_.HasPartialPacket()) LogError("connection closed in the middle of a packet");
            if (error != SocketError::Success)
                LogError("socket receive " + std::string(SocketErrorName(error)));
            return End();
        }
        if (error != SocketError::Success) {
            LogError("socket receive " + std::string(SocketErrorName(error)));
            return End();
        }
        std::string problem;
        bool ok = reader_.Feed(
            bytes + offset, length,
            [this](MsgNode&& packet, BodyReadResult result) {
                // A body that fails to decode reads as empty; the packet still goes on, so that
                // its handlers run (an answer whose body is damaged still moves the login on).
                if (result != BodyReadResult::Ok) {
                    LogError(Platform::Format("packet {0} body fails to decode, dropped",
                                              static_cast<int>(packet.msgId())));
                }
                events_->Push(generation_,
                              {NetEventType::DATA_RECEIVE, std::move(packet), ErrorType::NONE});
            },
            &problem);
        if (!ok) {
            LogError(problem + ", disconnecting");
            return End();
        }
        return true;
    }

    void OnDataSend(SocketError error) override {
        if (error == SocketError::Success || ended_) return;
        LogError("socket send " + std::string(SocketErrorName(error)));
        End();
    }

  private:
    void LogError(std::string text) { events_->LogError(generation_, std::move(text)); }

    // One disconnection per connection, however many completions report the end.
    bool End() {
        if (!ended_) {
            ended_ = true;
            events_->Push(generation_, {NetEventType::DIS_CONNECT, MsgNode(), ErrorType::NONE});
        }
        return false;
    }

    std::shared_ptr<EventList> events_;
    uint64_t generation_;
    MsgNodeReader reader_;
    bool ended_ = false;  // completions of one connection are serialised
};

NetClient::NetClient(size_t maxSendSize, size_t maxReceiveSize, size_t packetHeaderSize)
    : msgNodes_(std::make_shared<EventList>()),
      netPeer_(maxSendSize, maxReceiveSize),
      packetHeaderSize_(packetHeaderSize),
      maxSendSize_(maxSendSize) {
    sendBufferPool_.reserve(kSendBufferCount);
    for (size_t i = 0; i < kSendBufferCount; ++i)
        sendBufferPool_.push_back(std::make_unique<uint8_t[]>(maxSendSize));
}

NetClient::~NetClient() {
    Close();
}

bool NetClient::Connect(const std::string& ip, int port) {
    if (!AsyncSocket::ParseIPv4(ip) || port < 0 || port > 65535) {
        Qk::GLog::LogError(Platform::Format(
            "socket connect refused: \"{0}\" port {1} is not a numeric IPv4 address", ip, port));
        return false;
    }
    std::vector<std::string> lines;
    const uint64_t generation = msgNodes_->NextGeneration(lines);
    WriteLines(lines);
    return netPeer_.Connect(ip, port, std::make_shared<Receiver>(msgNodes_, generation),
                            connectTimeout_);
}

bool NetClient::Send(const MsgNode& data) {
    if (!netPeer_.HasSocket()) {
        Qk::GLog::LogError("socket send: no connection");
        return false;
    }
    auto buffer = AllocateSendBuffer();
    bool sent = false;
    try {
        size_t length = data.WriteSharedTo(buffer.get(), maxSendSize_);
        sent = netPeer_.Send(buffer.get(), 0, length);
    } catch (const std::exception& e) {
        Qk::GLog::LogError(
            Platform::Format("packet {0} not sent: {1}", static_cast<int>(data.msgId()), e.what()));
    }
    FreeSendBuffer(std::move(buffer));
    return sent;
}

void NetClient::Run() {
    // The batch is taken out under the lock and handled outside it, so the I/O threads append
    // while the handlers run; what they append waits for the next drain.
    std::vector<MsgDataNode> batch;
    std::vector<std::string> lines;
    uint64_t generation;
    {
        std::lock_guard lock(msgNodes_->mutex);
        batch.swap(msgNodes_->nodes);
        lines.swap(msgNodes_->errors);
        generation = msgNodes_->generation;
    }
    WriteLines(lines);
    for (MsgDataNode& node : batch) {
        // A handler that closed or reconnected started a new generation: the rest of the batch
        // belongs to the old connection and is dropped.
        if (CurrentGeneration() != generation) break;
        try {
            OnProcessNetEvent(node);
        } catch (const std::exception& e) {
            // A failing handler ends that packet's handling only; the drain goes on.
            Qk::GLog::LogException(e);
        }
    }
}

uint64_t NetClient::CurrentGeneration() const {
    std::lock_guard lock(msgNodes_->mutex);
    return msgNodes_->generation;
}

void NetClient::Close() {
    netPeer_.Stop();
    std::vector<std::string> lines;
    msgNodes_->NextGeneration(lines);
    WriteLines(lines);
}

void NetClient::PushMsgNode(MsgDataNode msgNode) {
    std::lock_guard lock(msgNodes_->mutex);
    msgNodes_->nodes.push_back(std::move(msgNode));
}

bool NetClient::IsConnected() const {
    return netPeer_.IsConnected();
}

bool NetClient::IsMsgQueueEmpty() const {
    std::lock_guard lock(msgNodes_->mutex);
    return msgNodes_->nodes.empty();
}

size_t NetClient::idleSendBuffers() const {
    std::lock_guard lock(sendBufferMutex_);
    return sendBufferPool_.size();
}

std::unique_ptr<uint8_t[]> NetClient::AllocateSendBuffer() {
    {
        std::lock_guard lock(sendBufferMutex_);
        if (!sendBufferPool_.empty()) {
            auto b = std::move(sendBufferPool_.back());
            sendBufferPool_.pop_back();
            return b;
        }
    }
    return std::make_unique<uint8_t[]>(maxSendSize_);
}

void NetClient::FreeSendBuffer(std::unique_ptr<uint8_t[]> bytes) {
    std::lock_guard lock(sendBufferMutex_);
    sendBufferPool_.push_back(std::move(bytes));
}

}  // namespace Net
