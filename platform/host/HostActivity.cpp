/*
 * Carries messages from a host to receivers registered by object name, using one process-wide
 * queue. Posting only queues; a frame hook on the current engine later drains the queue, so
 * receivers run outside the call that caused the message. The hosts at the end produce their
 * answers through this same queue.
 */
#include "platform/host/HostActivity.h"

#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
struct Bridge {
    std::shared_ptr<IHostActivity> host;
    std::deque<HostMessage> queue;
    std::vector<std::tuple<HostBridge::Token, std::string, HostBridge::Receiver>> receivers;
    // Incremented before use, so the first token is 1 and 0 is never handed out.
    HostBridge::Token lastToken = 0;
    std::uint64_t hookedEngine = 0;  // serial of the engine whose frames deliver
    HookToken hook = 0;
};
Bridge& TheBridge() {
    static Bridge bridge;
    return bridge;
}

// Delivery runs at the start of every frame of the engine in use.
void EnsureHook() {
    auto& b = TheBridge();
    Engine* engine = Engine::TryCurrent();
    // Without an engine the message or receiver is still stored, and a later Post or Register
    // installs the hook. A new engine has another serial and gets its own hook.
    if (!engine || engine->serial() == b.hookedEngine) return;
    b.hookedEngine = engine->serial();
    b.hook = engine->AddFrameHook([] { HostBridge::Deliver(); });
}
}  // namespace

IHostActivity& HostBridge::Current() {
    auto& b = TheBridge();
    // Also runs after SetCurrent was given null, so the returned reference always has an object
    // behind it.
    if (!b.host) b.host = std::make_shared<DesktopHost>();
    return *b.host;
}

void HostBridge::SetCurrent(std::shared_ptr<IHostActivity> host) {
    TheBridge().host = std::move(host);
}

void HostBridge::Post(HostMessage message) {
    EnsureHook();
    TheBridge().queue.push_back(std::move(message));
}

void HostBridge::Deliver() {
    auto& b = TheBridge();
    // Only what was queued before this delivery: answers posted by receivers wait a frame.
    size_t count = b.queue.size();
    while (count-- > 0 && !b.queue.empty()) {
        // Taken off the queue before the receiver runs, because the receiver may post and so
        // change the queue.
        HostMessage m = std::move(b.queue.front());
        b.queue.pop_front();
        bool delivered = false;
        for (size_t i = 0; i < b.receivers.size(); ++i) {
            if (std::get<1>(b.receivers[i]) != m.object) continue;
            auto receiver = std::get<2>(b.receivers[i]);  // may unregister itself
            receiver(m.method, m.text);
            delivered = true;
            // Only the first receiver registered under a name gets the message. Leaving here also
            // avoids indexing a list the receiver may have changed.
            break;
        }
        if (!delivered)
            Debug::LogWarning("host message to unknown object " + m.object + "." + m.method);
    }
}

HostBridge::Token HostBridge::Register(std::string object, Receiver receiver) {
    EnsureHook();
    auto& b = TheBridge();
    b.receivers.emplace_back(++b.lastToken, std::move(object), std::move(receiver));
    return b.lastToken;
}

void HostBridge::Unregister(Token token) {
    auto& r = TheBridge().receivers;
    std::erase_if(r, [token](const auto& e) { return std::get<0>(e) == token; });
}

size_t HostBridge::pending() {
    return TheBridge().queue.size();
}

void HostBridge::ResetForTests() {
    auto& b = TheBridge();
    // The hook token belongs to the engine that issued it, so it is not used on a different one.
    if (Engine* e = Engine::TryCurrent(); e && e->serial() == b.hookedEngine)
        e->RemoveFrameHook(b.hook);
    b = Bridge{};
}

// ---------------------------------------------------------------------------------------------
// Hosts

void ScriptedHost::Call(const std::string& method, const std::vector<std::string>& args) {
    // Recorded first, because the answers below receive this entry through calls_.back().
    calls_.push_back({method, args});
    for (auto& [name, answer] : answers_)
        if (name == method)
            for (auto& m : answer(calls_.back())) HostBridge::Post(std::move(m));
}

std::vector<std::string> ScriptedHost::methods() const {
    std::vector<std::string> out;
    for (auto& c : calls_) out.push_back(c.method);
    return out;
}

namespace {
// The ordered JSON type keeps msg ahead of content, as in
// {"msg":"success","content":"desktop-player"}.
std::string Callback(std::string_view msg, std::string_view content) {
    nlohmann::ordered_json j;
    j["msg"] = msg;
    j["content"] = content;
    return j.dump();
}
}  // namespace

void DesktopHost::Call(const std::string& method, const std::vector<std::string>& args) {
    const std::string receiver(kReceiver);
    if (method == "doLogin") {
        HostBridge::Post({receiver, "OnLogin",
                          Callback("success", Settings::Get("host.account", "desktop-player"))});
    } else if (method == "doPay") {
        std::string order;
        if (!args.empty()) {
            // With exceptions turned off, malformed text gives a discarded value that is not an
            // object, so order stays empty. {"orderId":"A1"} gives A1, while a numeric orderId
            // also leaves it empty.
            auto j = nlohmann::json::parse(args[0], nullptr, false);
            if (j.is_object() && j.contains("orderId") && j["orderId"].is_string())
                order = j["orderId"].get<std::string>();
        }
        HostBridge::Post({receiver, "OnPay", Callback("success", order)});
    } else if (method == "doExit") {
        Application::Quit();
    }
}

}  // namespace Platform
