/*
 * Carries SDK requests from the game to the host activity by method name and turns the host's
 * answers into game actions. Outgoing calls are static and need no object, whereas answers arrive
 * through the registration made in Awake, which OnDestroy withdraws with the token kept from it. A
 * login success is the one answer SDKMain acts on: it stores the session, then starts the server
 * connection. A separate receiver component passes results on to the SDK interface in use.
 */
#include "shell/sdk/SDKMain.h"

#include <nlohmann/json.hpp>

#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "shell/login/LoginData.h"
#include "shell/sdk/SDKInterface.h"

namespace Game {

using Qk::GLog;

namespace {
void CallHost(const std::string& method, std::vector<std::string> args) {
    Platform::HostBridge::Current().Call(method, args);
}

// "msg" and "content" of a host callback; nullopt when the text is not an object with "msg".
struct Callback {
    std::string msg, content;
};
std::optional<Callback> ReadCallback(const std::string& data, const char* first = "msg",
                                     const char* second = "content") {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends as nullopt below.
    auto j = nlohmann::json::parse(data, nullptr, false);
    // `contains` has to come before the index: on a mutable json, operator[] would insert a null
    // member for a missing key.
    if (!j.is_object() || !j.contains(first) || !j[first].is_string()) return std::nullopt;
    Callback c{j[first].get<std::string>(), ""};
    // A missing or non-string second member is tolerated: {"msg":"success","content":5} gives msg
    // "success" and an empty content.
    if (j.contains(second) && j[second].is_string()) c.content = j[second].get<std::string>();
    return c;
}
}  // namespace

std::string SDKMain::Redacted(const std::string& data) {
    auto j = nlohmann::ordered_json::parse(data, nullptr, false);
    // Only the size of unreadable text is reported, since the text itself may hold a token: "not
    // json" becomes "<unreadable callback, 8 bytes>".
    if (!j.is_object()) return "<unreadable callback, " + std::to_string(data.size()) + " bytes>";
    // Only a top-level "content" is replaced, whatever its type; the other members are logged as
    // they came.
    if (j.contains("content")) j["content"] = "<redacted>";
    return j.dump();
}

// ---- calls into the host ----------------------------------------------------------------------

void SDKMain::DoSDKInit() {
    GLog::Log("GameSDKMain DoInit calling...");
    CallHost("doSDKInit", {"msg"});
}
void SDKMain::DoLogin() {
    GLog::Log("GameSDKMain DoLogin calling...");
    CallHost("doLogin", {"msg"});
}
void SDKMain::DoPay(const std::string& jsonString) {
    GLog::Log("GameSDKMain DoPay calling...");
    CallHost("doPay", {jsonString});
}
void SDKMain::DoExit() {
    GLog::Log("GameSDKMain DoExit calling...");
    CallHost("doExit", {""});
}
void SDKMain::DoReportUserInfo(const std::string& userInfo) {
    GLog::Log("GameSDKMain doReportUserInfo calling..." + userInfo);
    CallHost("doReportUserInfo", {userInfo});
}
void SDKMain::DoExtensionFunc(const std::string& funcName, const std::string& jsonParameters) {
    GLog::Log("GameSDKMain doExtensionFunc calling..." + funcName + "-->" + jsonParameters);
    CallHost("doExtensionFunc", {funcName, jsonParameters});
}
void SDKMain::ShowUserCenter() {
    GLog::Log("GameSDKMain ShowUserCenter calling...");
    CallHost("showUserCenter", {""});
}
void SDKMain::DoLoginSuccess(const std::string& uid, const std::string& userName,
                             const std::string& serverId) {
    // Insertion order has to be kept here; a plain nlohmann::json would sort the keys to serverId,
    // uid, userName.
    nlohmann::ordered_json report;
    report["uid"] = uid;
    report["userName"] = userName;
    report["serverId"] = serverId;
    DoReportUserInfo(report.dump());
}

// ---- callbacks from the host ------------------------------------------------------------------

void SDKMain::Awake() {
    Platform::DontDestroyOnLoad(gameObject());
    // The callback holds a Ref instead of a bare `this`, so a message delivered after the
    // component is gone is dropped at the null check.
    token_ = Platform::HostBridge::Register(
        gameObject()->name(),
        [self = Platform::Ref<SDKMain>(this)](const std::string& method, const std::string& text) {
            SDKMain* main = self.get();
            if (!main) return;
            if (method == "OnLogin")
                main->OnLogin(text);
            else if (method == "OnPay")
                main->OnPay(text);
            else if (method == "OnLogout")
                main->OnLogout(text);
            else if (method == "OnExtensionFunc")
                main->OnExtensionFunc(text);
            else
                GLog::LogWarning("SDKMain has no callback " + method);
        });
}

void SDKMain::OnDestroy() {
    Platform::HostBridge::Unregister(token_);
}

void SDKMain::OnLogin(const std::string& data) {
    GLog::Log("SDKMain OnLogin calling..." + Redacted(data));
    OnLoginEvent(data);
}

// Static, so a login answer can be handled without a scene object. A msg other than "success" or
// "failed" has no effect beyond the log line.
void SDKMain::OnLoginEvent(const std::string& data) {
    GLog::Log("OnLogin calling...data:" + Redacted(data));
    auto cb = ReadCallback(data);
    if (!cb) return;
    if (cb->msg == "success") {
        // The session is stored before connectToServer runs, so that the login request it leads to
        // finds the new token.
        Login::Data::LoginData::LoginSession = cb->content;
        if (connectToServer) connectToServer();
    } else if (cb->msg == "failed") {
        GLog::LogError("登录失败");
    }
}

void SDKMain::OnPay(const std::string& data) {
    GLog::Log("SDKMain OnPay calling..." + data);
    GLog::Log("OnPay calling...data:" + data);
    (void)ReadCallback(data);  // the outcome of a payment comes from the game server
}

void SDKMain::OnLogout(const std::string& data) {
    GLog::Log("SDKMain OnLogout calling..." + data);
}

void SDKMain::OnExtensionFunc(const std::string& data) {
    GLog::Log("OnExtensionFunc calling...data:" + data);
    (void)ReadCallback(data, "funcName", "result");
}

// ---- receiver ---------------------------------------------------------------------------------

void SDKReceiver::Awake() {
    // The first receiver wins: while it exists, a later one neither replaces it nor is kept across
    // scene loads.
    if (instance_.get()) return;
    instance_ = this;
    Platform::DontDestroyOnLoad(gameObject());
}

// Each forwarder looks the interface up at call time, so a result that arrives while none is set
// is dropped.
#define CLIENT_FORWARD(Name)                                             \
    void SDKReceiver::Name(const std::string& text) {                    \
        if (SDKInterface* sdk = SDKManager::Instance()) sdk->Name(text); \
    }
CLIENT_FORWARD(OnLoginSuccess)
CLIENT_FORWARD(OnLoginFailed)
CLIENT_FORWARD(OnLogout)
CLIENT_FORWARD(OnPaySuccess)
CLIENT_FORWARD(OnPayFailed)
#undef CLIENT_FORWARD

}  // namespace Game
