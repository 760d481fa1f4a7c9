#pragma once
// The host activity that carries the channel's account and payment service. The client calls its
// methods by name with text arguments; the host answers with messages to named scene objects, one
// text each, which are delivered at the start of a later frame (never inside the call that caused
// them). Two hosts exist: a desktop host that stands in for the channel (it signs in with an
// account from a setting) and a scripted host for tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct HostCall {
    std::string method;
    std::vector<std::string> args;
};

// A message from the host to the receiver registered under `object`.
struct HostMessage {
    std::string object;
    std::string method;
    std::string text;
};

class IHostActivity {
  public:
    virtual ~IHostActivity() = default;
    virtual void Call(const std::string& method, const std::vector<std::string>& args) = 0;
};

// The process's host, its message queue and the receivers of its messages.
class HostBridge {
  public:
    using Receiver = std::function<void(const std::string& method, const std::string& text)>;
    using Token = std::uint64_t;

    // The host in use; the desktop host until another is installed.
    static IHostActivity& Current();
    static void SetCurrent(std::shared_ptr<IHostActivity> host);

    // Queues a message for delivery at the start of the next frame.
    static void Post(HostMessage message);
    // Delivers the queued messages, oldest first, to the receivers of their objects; a message
    // for an object nobody receives is logged and dropped. Runs once a frame (installed on the
    // current engine by the first Post or Register).
    static void Deliver();
    [[nodiscard]] static Token Register(std::string object, Receiver receiver);
    static void Unregister(Token token);
    [[nodiscard]] static size_t pending();
    static void ResetForTests();
};

// Records every call; answers scripted per method (the answer is posted, so it arrives a frame
// later), and lets a test post callbacks itself.
class ScriptedHost : public IHostActivity {
  public:
    using Answer = std::function<std::vector<HostMessage>(const HostCall&)>;
    void Call(const std::string& method, const std::vector<std::string>& args) override;
    void OnCall(std::string method, Answer answer) {
        answers_.emplace_back(std::move(method), std::move(answer));
    }
    const std::vector<HostCall>& calls() const { return calls_; }
    [[nodiscard]] std::vector<std::string> methods() const;

  private:
    std::vector<HostCall> calls_;
    std::vector<std::pair<std::string, Answer>> answers_;
};

// The channel stand-in on a desktop: "doLogin" signs in with the account token of the setting
// "host.account" (default "desktop-player") through "OnLogin"; "doPay" answers "OnPay" with a
// success naming the order; "doExit" asks the application to quit; the rest only log.
class DesktopHost : public IHostActivity {
  public:
    static constexpr std::string_view kReceiver = "SDKMain";
    void Call(const std::string& method, const std::vector<std::string>& args) override;
};

}  // namespace Platform
