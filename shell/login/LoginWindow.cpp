/*
 * Drives the login screen from the server list to the login request. ApplyInit picks a server,
 * restores the consent toggles, subscribes to the connection event and runs the content update
 * before it shows the login panel. The start button hands over to the channel SDK; once the
 * connection reports its outcome, OnRun sends the login request or resets the button. The chosen
 * address lives in LoginData, which an address jump from the server overwrites too. Waits can
 * outlast the window, so ApplyInit and the notice routine check a reference to it before touching
 * it again.
 */
#include "shell/login/LoginWindow.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <stdexcept>

#include "containers/GLog.h"
#include "platform/app/Settings.h"
#include "platform/content/Resources.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/login/LoginData.h"
#include "shell/login/LoginMsgProxy.h"
#include "shell/login/PatchUtility.h"
#include "shell/login/ResUpdateLogic.h"
#include "shell/net/NetUtility.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/utility/GameUtility.h"
#include "shell/utility/PlayerPrefsKey.h"

namespace Login {

using Data::LoginData;
using Qk::GLog;

namespace {
std::string Lang(const char* key) {
    return UtilitySet::GameUtility::GetLanguageByKey(key);
}
}  // namespace

LoginWindow* LoginWindow::Find() {
    // The window is found by its object name, so renaming the object in the scene makes the login
    // state report that it has no window.
    Platform::GameObject* go = Platform::GameObject::Find("LoginWindow");
    return go ? go->GetComponent<LoginWindow>() : nullptr;
}

void LoginWindow::SetText(const Platform::Ref<Platform::Text>& text, const std::string& value) {
    // An empty or destroyed reference is skipped, so callers need not check whether the scene has
    // the text.
    if (auto* t = text.get()) t->SetText(value);
}

void LoginWindow::Show(const Platform::Ref<Platform::GameObject>& go, bool visible) {
    // SetActive is called only on a real change, so repeated calls do not switch the object again.
    if (auto* g = go.get(); g && g->activeSelf() != visible) g->SetActive(visible);
}

// ---------------------------------------------------------------------------------------------
// Gate list

namespace {
using Json = nlohmann::json;
// The member `name` of `object`, or null when it is missing or null.
const Json* Member(const Json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}
// A missing or null member leaves `out` at its default. A wrong type throws, and AddGateHostInfo
// catches it.
void Read(const Json& object, const char* name, std::string& out) {
    if (const Json* v = Member(object, name)) out = v->get<std::string>();  // throws on a non-text
}
void Read(const Json& object, const char* name, int32_t& out) {
    const Json* v = Member(object, name);
    if (!v) return;
    // A number written with a fraction, such as 80.0, is a float to the parser and is refused here
    // too.
    if (!v->is_number_integer())
        throw std::invalid_argument(std::string("\"") + name + "\" is " + v->type_name() +
                                    ", not an integer");
    // Unsigned values are compared as uint64_t, because a huge one read as int64_t could turn
    // negative and pass. For example 3000000000 is above 2147483647 and throws, while 8080 passes.
    const bool inRange = v->is_number_unsigned()
                             ? v->get<uint64_t>() <= uint64_t{INT32_MAX}
                             : v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX;
    if (!inRange) throw std::out_of_range(std::string("\"") + name + "\" is out of range");
    out = static_cast<int32_t>(v->get<int64_t>());
}
// Each element of the array `name` read by `one`.
template <class T, class F>
void ReadList(const Json& object, const char* name, std::vector<T>& out, F one) {
    const Json* v = Member(object, name);
    if (!v) return;
    if (!v->is_array())
        throw std::invalid_argument(std::string("\"") + name + "\" is " + v->type_name() +
                                    ", not an array");
    for (const Json& element : *v) {
        // One bad element gives up the whole parse instead of being skipped, so no partly read
        // list reaches the window.
        if (!element.is_object())
            throw std::invalid_argument(std::string("an element of \"") + name + "\" is " +
                                        element.type_name() + ", not an object");
        out.push_back(one(element));
    }
}
}  // namespace

// Two kinds of failure: broken JSON or a wrong type throws, while a JSON null or a missing
// ServerTypeList gives nullopt. Absent inner members are no failure and keep their defaults.
std::optional<Data::LoginServerRoot> Data::ParseGateList(const std::string& text) {
    const Json json = Json::parse(text);  // throws on a text that is no JSON
    if (json.is_null()) return std::nullopt;
    if (!json.is_object())
        throw std::invalid_argument(std::string("the gate list is ") + json.type_name() +
                                    ", not an object");
    if (!Member(json, "ServerTypeList")) return std::nullopt;
    LoginServerRoot root;
    ReadList(json, "ServerTypeList", root.ServerTypeList, [](const Json& t) {
        LoginServerType type;
        Read(t, "TypeName", type.TypeName);
        ReadList(t, "ServerList", type.ServerList, [](const Json& s) {
            LoginServerInfo info;
            Read(s, "ServerIP", info.ServerIP);
            Read(s, "ServerPort", info.ServerPort);
            Read(s, "ServerName", info.ServerName);
            return info;
        });
        return type;
    });
    return root;
}

void LoginWindow::LoadGateServerList() {
    // A missing resource becomes an empty text, which AddGateHostInfo turns down with a warning.
    AddGateHostInfo(Platform::Resources::LoadText("server_default_gate").value_or(""));
}

void LoginWindow::AddGateHostInfo(const std::string& text) {
    if (text.empty()) {
        GLog::LogWarning("Input GameInfo is empty or null!!");
        return;
    }
    std::optional<Data::LoginServerRoot> root;
    // The result is parsed into a local first, so on each failure path ServerList keeps what it
    // held before.
    try {
        root = Data::ParseGateList(text);
    } catch (const std::exception& e) {
        GLog::LogError(std::string("json parse failed:") + e.what());
        GLog::LogError("json parse failed:" + text);
        return;
    }
    if (!root) {
        GLog::LogError("json parse failed:" + text);
        return;
    }
    // Entries of other types are ignored. If none has the type kGateType, ServerList stays as it
    // was.
    for (auto& type : root->ServerTypeList)
        if (type.TypeName == kGateType)
            ServerList = std::move(type.ServerList);  // the last entry of the type wins
}

// ---------------------------------------------------------------------------------------------
// Initialisation

void LoginWindow::RestartGame() {
    // With RESTART_GAME the login state loads its scene anew, resets the session and runs the
    // content update again, so a new window takes over from this one.
    if (auto* root = Game::GameRoot::s_instance())
        root->EnterState(Game::StateType::LOGIN,
                         LoginState::Parameter{LoginState::Parameter::Type::RESTART_GAME});
}

// The marker file's server heads the list, so that the list offers the server the login goes to
// (and choosing another one and back is possible); the bar names it. A server of the gate list at
// the same address is that entry.
void LoginWindow::OfferMarkerServer() {
    const auto same = [](const Data::LoginServerInfo& s) {
        // Address and port must both match; the same host on another port counts as a different
        // server.
        return s.ServerIP == LoginData::ServerIP && s.ServerPort == LoginData::ServerPort;
    };
    auto found = std::find_if(ServerList.begin(), ServerList.end(), same);
    if (found == ServerList.end()) {
        Data::LoginServerInfo marker;
        marker.ServerIP = LoginData::ServerIP;
        marker.ServerPort = LoginData::ServerPort;
        marker.ServerName = std::string(kMarkerServerName) + " " + LoginData::ServerIP + ":" +
                            std::to_string(LoginData::ServerPort);
        // Inserting can move the elements and invalidate older iterators, so `found` takes the one
        // that insert returns. The gate list's entries each move up one index.
        found = ServerList.insert(ServerList.begin(), std::move(marker));
    }
    SetText(ServerText, found->ServerName);
}

Platform::Routine LoginWindow::ApplyInit() {
    LoadGateServerList();
    // The marker file's address wins over the gate list, but only in an internal update package.
    // Otherwise the first entry of the list is the default, and an empty list leaves LoginData
    // untouched.
    if (Game::GameRoot::mIsInternalUpdate && !LoginData::ServerIP.empty()) {
        GLog::Log("test package: keeping the server of the marker file");
        OfferMarkerServer();
    } else if (ServerList.empty()) {
        GLog::LogError("服务器地址配置错误，请检查配置");
    } else {
        LoginData::ServerIP = ServerList.front().ServerIP;
        LoginData::ServerPort = ServerList.front().ServerPort;
        SetText(ServerText, ServerList.front().ServerName);
    }

    auto* service = ServiceToggle.get();
    auto* privacy = PrivacyToggle.get();
    using Keys = UtilitySet::PlayerPrefsKey;
    if (service) {
        // The stored choice is restored before the listener is added and without notifying, so
        // loading it does not write it back. Without a stored value the toggle starts off.
        service->SetIsOnWithoutNotify(Platform::PlayerPrefs::GetInt(Keys::ServiceToggle(), 0) != 0);
        service->onValueChanged.Add([this](bool on) { OnServiceToggleChanged(on); });
    }
    if (privacy) {
        privacy->SetIsOnWithoutNotify(Platform::PlayerPrefs::GetInt(Keys::PrivacyToggle(), 0) != 0);
        privacy->onValueChanged.Add([this](bool on) { OnPrivacyToggleChanged(on); });
    }
    SetText(StartText, Lang(LOGIN_BUTTON_KEY1));
    Show(ServerListObj, false);

    // The login world exists by now because LoginState initialises LoginMain before it calls
    // ApplyInit. registered_ records for OnDestroy that there is a handler to remove.
    if (auto* events = LoginWorld::GetSys<LogineEventSystem>()) {
        events->dispatcher.AddEventHandler<Data::VersionCheck>(this);
        registered_ = true;
    }
    // The token lets OnDestroy remove exactly this listener.
    if (auto* start = StartGameButton.get())
        startToken_ = start->onClick.Add([this] { OnClickHandle(); });

    // The login panel stays hidden during the update, so the start button cannot be pressed before
    // the content is ready.
    Show(uiLoginWindow, false);
    Show(uiResUpdateWindow, true);
    if (auto* slider = uiResProgress.get()) slider->SetValueWithoutNotify(0.0f);

    // A local captured by reference is valid here: the routine's frame holds it and stays alive
    // while the update is awaited.
    bool failed = false;
    // Cleared for this run; the No button of the update tip sets it. It tells a refusal by the
    // player from a real failure.
    updateDeclined_ = false;
    // The routine belongs to the login state, not to the window: a scene load during the update
    // destroys the window, and the rest must not touch it.
    Platform::Ref<LoginWindow> self(this);
    co_await ResUpdateLogic::ApplyResRefresh(this, [&failed] { failed = true; });
    // Has to come before the first use of a member, updateDeclined_ included.
    if (!self) co_return;
    if (failed && updateDeclined_) {
        RestartGame();  // declined: the restart asks again
        co_return;
    }
    if (failed) {
        // A restart would fail the same way at once, in a silent loop behind a dead login screen:
        // the tip says why, and its button restarts when the player asks for it.
        if (ResUpdateLogic::service().reachability() == NetworkReachability::NotReachable) {
            GLog::LogWarning("content update: no network; waiting for the player to retry");
            // The button's action captures no window, so it still works if this window is gone
            // when the player presses it.
            Game::ShellHooks::tips().Open(kNoNetworkTip, "", {[] { RestartGame(); }});
        } else {
            GLog::LogWarning("content update failed; waiting for the player to retry");
            Game::ShellHooks::tips().Open(kUpdateFailedTip, "", {[] { RestartGame(); }});
        }
        // Returning here leaves the login panel hidden, so nobody logs in with incomplete content.
        co_return;
    }
    Show(uiResUpdateWindow, false);
    Show(uiLoginWindow, true);
    co_await PatchUtility::ApplyPatch();
    // The patch step is another wait in which the window can vanish, so the reference is checked
    // again.
    if (!self) co_return;
    co_await GetGameOutNotice();
}

// ---------------------------------------------------------------------------------------------
// Start button and login request

void LoginWindow::OnClickHandle() {
    auto* service = ServiceToggle.get();
    auto* privacy = PrivacyToggle.get();
    // A missing toggle counts as not accepted, so a broken scene blocks the login rather than
    // skipping consent.
    if (!service || !privacy || !service->isOn() || !privacy->isOn()) {
        Platform::Ref<LoginWindow> self(this);
        // Confirming the tip ticks both toggles, and their listeners store the choice. It does not
        // log in: the player has to press start again.
        Game::ShellHooks::tips().Open(10010, "", {[self] {
                                          if (!self) return;
                                          if (auto* s = self->ServiceToggle.get()) s->SetIsOn(true);
                                          if (auto* p = self->PrivacyToggle.get()) p->SetIsOn(true);
                                      }});
        return;
    }
    auto* root = Game::GameRoot::s_instance();
    auto* connector = root ? root->connector() : nullptr;
    // A connector in another state than INVALID means an attempt or a connection already exists,
    // and the press is ignored. Without a connector the press goes on to the SDK.
    if (connector && connector->currentState() != Net::ProtoBufConnector::State::INVALID) return;
    // A new login attempt: the address jumps of the last one no longer count. (Not reset when
    // the connection opens, which a jump itself causes: the bound would never be reached.)
    LoginMsgProxy::s_addressJumps = 0;
    if (auto* sdk = Game::SDKManager::Instance()) sdk->Login({"harbrook"});
    // The text changes as soon as the SDK is asked; OnRun puts the first text back if the
    // connection fails.
    SetText(StartText, Lang(LOGIN_BUTTON_KEY2));
}

// Receives the event that LoginMsgProxy raises when the connection opens or closes for good. An
// address jump opens a new connection, so this runs again and sends the login request to the new
// server.
void LoginWindow::OnRun(Data::VersionCheck check) {
    if (!check.isOK) {
        SetText(StartText, Lang(LOGIN_BUTTON_KEY1));
        return;
    }
    // The user id is saved and published in LoginData before the request goes out, so both hold it
    // when the answer arrives.
    Platform::PlayerPrefs::SetString("ZEMB_LoginUID", LoginUID);
    LoginData::LoginUID = LoginUID;
    auto* root = Game::GameRoot::s_instance();
    if (root && root->connector())
        UtilitySet::GameUtility::Login(*root->connector(), LoginUID, true, false, "");
}

void LoginWindow::OnServiceToggleChanged(bool isOn) {
    // Stored as 1 or 0, which ApplyInit reads back with a test against 0.
    Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::ServiceToggle(), isOn ? 1 : 0);
}

void LoginWindow::OnPrivacyToggleChanged(bool isOn) {
    Platform::PlayerPrefs::SetInt(UtilitySet::PlayerPrefsKey::PrivacyToggle(), isOn ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Server choice and panels

void LoginWindow::OnSelectSerClick() {
    Show(ServerListObj, true);
}
void LoginWindow::OnCloseSerClick() {
    Show(ServerListObj, false);
}
void LoginWindow::OnOpenAgeTip() {
    Show(AgeTipObj, true);
}
void LoginWindow::OnCloseAgeTip() {
    Show(AgeTipObj, false);
}
void LoginWindow::OnOpenNotice() {
    Show(NoticeObj, true);
}
void LoginWindow::OnCloseNotice() {
    Show(NoticeObj, false);
}
void LoginWindow::OnHelpClick() {
    Game::ShellHooks::tips().Open(10011, "", {[] {}});
}

void LoginWindow::OnSetSerClick(int index) {
    // Checked while still signed: converted first, -1 would become a huge size_t. The index counts
    // in the current ServerList, including a marker entry at its head.
    if (index < 0 || index >= static_cast<int>(ServerList.size())) {
        GLog::LogError("选择了一个错误的服务器地址");
        return;
    }
    const auto& server = ServerList[static_cast<size_t>(index)];
    ServerIP = server.ServerIP;
    ServerPort = server.ServerPort;
    Platform::PlayerPrefs::SetString("ZEMB_ServerIP", ServerIP);
    Platform::PlayerPrefs::SetInt("ZEMB_ServerPort", ServerPort);
    Platform::PlayerPrefs::SetString("ZEMB_ServerName", server.ServerName);
    SetText(ServerText, server.ServerName);
    GLog::LogErrorFormat("服务器地址：{0}\n端口号：{1}", ServerIP, ServerPort);
    // LoginData gets the choice for the next connection; a connection that is already open is not
    // touched here.
    LoginData::ServerIP = ServerIP;
    LoginData::ServerPort = ServerPort;
    Show(ServerListObj, false);
}

// ---------------------------------------------------------------------------------------------
// Notice

Platform::Routine LoginWindow::GetGameOutNotice() {
    // Without a configured content server there is nowhere to ask (and no lookup of a made-up
    // host leaves the machine).
    if (Platform::Settings::Get("content.baseUrl").empty()) {
        GLog::Log("no content server is configured: no shutdown notice");
        co_return;
    }
    // Shared ownership keeps the request alive for both this routine and the loader while the
    // download runs.
    auto request = std::make_shared<Net::NetUtility::LoaderRequest>();
    Platform::Ref<LoginWindow> self(this);
    co_await Net::NetUtility::Instance().LoaderFromCdnRoutine(request, "notice/gameout.json");
    // A window that has gone or a download that did not finish ends the routine quietly, and the
    // notice texts stay as they are.
    if (!self || !request->IsDone) co_return;
    // With exceptions switched off, a broken text gives a discarded value. That is not an object,
    // so it ends in the error branch below.
    auto json = nlohmann::json::parse(request->Text, nullptr, false);
    // The title is required: without it the content is not read either. A missing content is only
    // logged, and the title stays shown.
    if (json.is_object() && json.contains("title") && json["title"].is_string())
        SetText(Notice[0], json["title"].get<std::string>());
    else {
        GLog::LogError("json解析报错");
        co_return;
    }
    if (json.contains("content") && json["content"].is_string())
        SetText(Notice[1], json["content"].get<std::string>());
    else
        GLog::LogError("json解析报错");
}

// ---------------------------------------------------------------------------------------------
// Content-update display

Platform::Routine LoginWindow::ShowUpdateTipWindow(std::function<void()> cancelCallback,
                                                   const char* key, int64_t size) {
    if (auto* no = uiBtnTipNo.get()) {
        // The refusal is noted before the callback runs, so ApplyInit can tell it from a failure
        // once the update ends. Listeners run in addition to each other: this one handles the
        // refusal and the next one handles the click itself.
        no->onClick.Add([this, cancelCallback = std::move(cancelCallback)] {
            updateDeclined_ = true;
            if (cancelCallback) cancelCallback();
        });
        no->onClick.Add([this] { OnTipBtnClick(); });
    }
    if (auto* yes = uiBtnTipYes.get()) yes->onClick.Add([this] { OnTipBtnClick(); });
    SetText(uiTipText, Platform::Format(Lang(key), FormatDownloadSize(size)));
    Show(uiResourceTipWindow, true);
    // The wait works on its own copy of the reference and not on the window, which may be
    // destroyed meanwhile. It ends when the tip is hidden or no longer exists.
    Platform::Ref<Platform::GameObject> tip = uiResourceTipWindow;
    co_await Platform::WaitWhile([tip] { return tip && tip->activeSelf(); });
}

void LoginWindow::ClearUpdateTipWindow() {
    Show(uiResourceTipWindow, false);
    // ShowUpdateTipWindow adds listeners each time it is called. Without this removal a second tip
    // would also run the first one's callbacks. Clear drops all listeners of the button, whoever
    // added them.
    if (auto* yes = uiBtnTipYes.get()) yes->onClick.Clear();
    if (auto* no = uiBtnTipNo.get()) no->onClick.Clear();
}

// Whole units, rounded down: 1023 gives "1023B", 1536 gives "1K", 1048575 gives "1023K" and
// 1572864 gives "1M".
std::string LoginWindow::FormatDownloadSize(int64_t size) {
    if (size < 1024) return std::to_string(size) + "B";
    if (size < 1048576) return std::to_string(size / 1024) + "K";
    return std::to_string(size / 1048576) + "M";
}

void LoginWindow::RefreshDownloadingProgress(float progress, float speed, int64_t totalSize) {
    if (auto* slider = uiResProgress.get()) slider->SetValueWithoutNotify(progress);
    // The fraction is cut off, so 0.999 shows 99, and 100 appears only when the progress reaches
    // 1. Values above 1 are held at 100.
    SetText(uiProgressText, std::to_string(std::min(100, static_cast<int>(progress * 100))));
    // A negative speed is shown as 0.
    const int64_t s = std::max<int64_t>(0, static_cast<int64_t>(speed));
    const std::string speedText = FormatDownloadSize(s);
    // Computed in double because a float cannot hold large byte counts exactly. With a total of
    // 10485760 and a progress of 0.5 this gives 5242880 bytes, shown as "5M" of "10M"; less than a
    // megabyte shows as "0M".
    const std::string done =
        std::to_string(static_cast<int64_t>(static_cast<double>(totalSize) * progress) / 1048576) +
        "M";
    const std::string total = std::to_string(totalSize / 1048576) + "M";
    SetText(uiResourceProgress,
            Platform::Format(Lang(LOGIN_RESOURCE_UPDATE_PROGRESS_KEY), speedText, done, total));
}

// ---------------------------------------------------------------------------------------------
// Frame and teardown

void LoginWindow::Update() {
    // Only a visible window reacts, so the key does not open the SDK's exit while the window is
    // hidden.
    if (Platform::Input::GetKeyDown(Platform::KeyCode::Escape) && gameObject()->activeInHierarchy())
        if (auto* sdk = Game::SDKManager::Instance()) sdk->Exit({});
}

void LoginWindow::OnDestroy() {
    // Removal by token leaves other listeners of the button in place.
    if (auto* start = StartGameButton.get()) start->onClick.Remove(startToken_);
    // A window destroyed before ApplyInit got as far as registering has nothing to remove. The
    // world may also be gone already, since LoginMain can be disposed first, hence the null check.
    if (registered_)
        if (auto* events = LoginWorld::GetSys<LogineEventSystem>())
            if (!events->dispatcher.isRunning())
                events->dispatcher.Remove<Data::VersionCheck>(this);
}

}  // namespace Login
