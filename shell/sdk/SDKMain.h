#pragma once
// The scene object that the host activity talks to. Calls out are static (the host is the
// process's); the host's answers arrive as messages to this object's name, a frame later. The
// login answer carries the channel's session token: it is stored for the login request and never
// logged (callback texts are logged with their "content" redacted).
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/host/HostActivity.h"

namespace Game {

class SDKMain : public Platform::Component {
  public:
    static constexpr const char* kObjectName = "SDKMain";

    static void DoSDKInit();
    static void DoLogin();
    static void DoPay(const std::string& jsonString);
    static void DoExit();
    static void DoReportUserInfo(const std::string& userInfo);
    static void DoExtensionFunc(const std::string& funcName, const std::string& jsonParameters);
    static void ShowUserCenter();
    // The user report {"uid", "userName", "serverId"} in that order, handed to the host.
    static void DoLoginSuccess(const std::string& uid, const std::string& userName,
                               const std::string& serverId);

    // Callbacks from the host, by method name.
    void OnLogin(const std::string& data);
    void OnPay(const std::string& data);
    void OnLogout(const std::string& data);
    void OnExtensionFunc(const std::string& data);
    static void OnLoginEvent(const std::string& data);

    // How a successful channel login reaches the game server (connect to the chosen server);
    // the composition root sets it, tests record it.
    static inline std::function<void()> connectToServer;

    // A callback text as it may be logged: "content" replaced, anything unreadable summarised.
    [[nodiscard]] static std::string Redacted(const std::string& data);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Platform::HostBridge::Token token_ = 0;
};

// Forwards the host's results to the interface in use (both interfaces ignore them).
class SDKReceiver : public Platform::Component {
  public:
    static SDKReceiver* Instance() { return instance_.get(); }
    void OnLoginSuccess(const std::string& text);
    void OnLoginFailed(const std::string& text);
    void OnLogout(const std::string& text);
    void OnPaySuccess(const std::string& text);
    void OnPayFailed(const std::string& text);

  protected:
    void Awake() override;

  private:
    static inline Platform::Ref<SDKReceiver> instance_;
};

}  // namespace Game
