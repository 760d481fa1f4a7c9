#pragma once
// The channel SDK as the client uses it: one interface object, SDKManager::Instance(), over the
// host activity. The device interface forwards to the host ("doSDKInit", "doLogin", "doPay",
// "doExit"); the development interface connects to the game server directly.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

// The channel editions: the number goes into order requests and charge-table matching, the name
// into the login request and the analytics start.
enum class ChannelName : int {
    editor = -1,
    harbrook = 1,
    bilibili = 2,
    huawei = 3,
    xiaomi = 4,
    vivo = 5,
    oppo = 6,
    uc = 7,
    m4399 = 8,
    meizhu = 9,
    yingyongbao = 10,
    baidu = 11,
    c360 = 12,
    tap = 13,
    hykb = 14,
    douyin = 15,
    ios = 99,
};

// The channel of a package identifier (exact match); -1 (editor) for any other.
[[nodiscard]] ChannelName ChannelOfPackage(std::string_view identifier);

class SDKInterface {
  public:
    virtual ~SDKInterface() = default;
    virtual void Init(const std::vector<std::string>& params) {}
    virtual void Login(const std::vector<std::string>& params) {}
    virtual void Logout(const std::vector<std::string>& params) {}
    virtual void Pay(const std::vector<std::string>& params) {}
    virtual ChannelName GetChannel() const { return ChannelName::editor; }
    virtual void Exit(const std::vector<std::string>& params) {}
    virtual void OnLoginSuccess(const std::string& text) {}
    virtual void OnLoginFailed(const std::string& text) {}
    virtual void OnLogout(const std::string& text) {}
    virtual void OnPaySuccess(const std::string& text) {}
    virtual void OnPayFailed(const std::string& text) {}
};

// On a device: every call goes to the host activity. Constructing it initialises the host's SDK.
class SDKInterface_Android : public SDKInterface {
  public:
    SDKInterface_Android();
    void Login(const std::vector<std::string>& params) override;
    void Pay(const std::vector<std::string>& params) override;
    void Exit(const std::vector<std::string>& params) override;
    ChannelName GetChannel() const override;
};

// Development without a channel SDK: Login connects straight to the chosen game server.
class SDKInterface_Editor : public SDKInterface {
  public:
    void Login(const std::vector<std::string>& params) override;
};

class SDKManager {
  public:
    // The interface in use (null before Initialize).
    static SDKInterface* Instance() { return instance_.get(); }
    static void SetInstance(std::unique_ptr<SDKInterface> instance) {
        instance_ = std::move(instance);
    }
    // Once at start-up: the device interface, then the analytics start with the credentials of
    // the settings "analytics.appId", "analytics.accessKey" and "analytics.secretKey".
    static void Initialize();
    // The channel number of the interface in use (-1 without one).
    [[nodiscard]] static int Channel();

  private:
    static inline std::unique_ptr<SDKInterface> instance_;
};

}  // namespace Game
