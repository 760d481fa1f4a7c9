// Arbitrary bytes as received packets: a head length byte, a CSHead, and a body of BodyLen bytes
// parsed as either body, with the size limits of the connection; and the same bytes parsed
// directly as each body. A parsed message must survive writing and reading again unchanged,
// and its binding lookups and diagnostic text must not fail.
#include <google/protobuf/util/message_differencer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/BodyBinding.h"
#include "protocol/DiagnosticText.h"
#include "protocol/Messages.h"

namespace {

constexpr int32_t kMaxBodyBytes = 4 * 1024 * 1024;

template <class M>
void CheckReparse(const M& parsed) {
    const std::string bytes = parsed.SerializeAsString();
    if (bytes.size() != parsed.ByteSizeLong()) std::abort();
    M again;
    if (!again.ParseFromString(bytes)) std::abort();
    if (!google::protobuf::util::MessageDifferencer::Equals(parsed, again)) std::abort();
}

template <class Body>
void ParseBody(const uint8_t* data, size_t size, int id) {
    if (size > static_cast<size_t>(kMaxBodyBytes)) return;
    Body body;
    if (!body.ParseFromArray(data, static_cast<int>(size))) return;
    body.DiscardUnknownFields();
    CheckReparse(body);
    if (const auto* sub = Protocol::BodyMessage(body, id)) (void)sub->ByteSizeLong();
    (void)Protocol::DiagnosticText(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Whole input as bodies, without a head.
    ParseBody<msg::CSReqBody>(data, size, msg::REQ_LOGIN);
    ParseBody<msg::CSRspBody>(data, size, msg::RSP_SYNC_RECONNECT);

    // Input as a stream of packets.
    size_t at = 0;
    while (at < size) {
        const size_t headLen = data[at++];  // one byte: at most 255
        if (headLen > size - at) break;
        msg::CSHead head;
        if (!head.ParseFromArray(data + at, static_cast<int>(headLen))) break;
        at += headLen;
        head.DiscardUnknownFields();
        CheckReparse(head);
        const int32_t bodyLen = head.bodylen();
        if (bodyLen < 0 || bodyLen > kMaxBodyBytes) break;  // a malformed head ends the connection
        const size_t len = static_cast<size_t>(bodyLen);
        if (len > size - at) break;  // waits for more bytes that never come
        const int id = head.msgid();
        (void)Protocol::FindBodyBinding(id);
        if (Protocol::IsRequestId(id)) {
            ParseBody<msg::CSReqBody>(data + at, len, id);
        } else {
            ParseBody<msg::CSRspBody>(data + at, len, id);
        }
        at += len;
    }
    return 0;
}
