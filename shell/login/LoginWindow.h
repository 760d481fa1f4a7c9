#pragma once
// The login screen. Its initialisation picks the game server from the built-in gate list,
// restores the two agreement toggles, runs the content update and the hot-fix patch load, and
// fetches the shutdown notice; then the start button checks the agreements and starts the channel
// login, and when the game connection opens the window sends the login request.
//
// Sections: gate list - initialisation - start button and login request - server choice -
// notice - content-update display
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "containers/EventDispatcher.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Text.h"
#include "shell/login/LoginState.h"

namespace Login {

namespace Data {
struct LoginServerInfo {
    std::string ServerIP;
    int32_t ServerPort = 0;
    std::string ServerName;
};
struct LoginServerType {
    std::string TypeName;
    std::vector<LoginServerInfo> ServerList;
};
struct LoginServerRoot {
    std::vector<LoginServerType> ServerTypeList;
};
// Reads a gate list text into its records by member name, all of it before anyone looks at the
// result: a member of the wrong type (or a text that is no JSON) throws, so a faulty list never
// half replaces the servers in use. Missing or null members keep their defaults; nullopt for a
// text whose value is null or lacks "ServerTypeList".
[[nodiscard]] std::optional<LoginServerRoot> ParseGateList(const std::string& text);
}  // namespace Data

class LoginWindow : public Platform::Component, public Qk::IEventHandler<Data::VersionCheck> {
  public:
    static constexpr const char* LOGIN_BUTTON_KEY1 = "UI_Login_1";
    static constexpr const char* LOGIN_BUTTON_KEY2 = "UI_Login_2";
    static constexpr const char* LOGIN_VERSION_KEY = "UI_Login_14";
    static constexpr const char* LOGIN_RESOURCE_UPDATE_PROGRESS_KEY = "UI_Login_15";
    static constexpr const char* LOGIN_RESOURCE_WIFI_TIP_KEY = "UI_Login_13";
    static constexpr const char* LOGIN_RESOURCE_MOBILE_NET_TIP_KEY = "UI_Login_12";
    static constexpr const char* kGateType = "Gate_PLATFORM_SERVER_CHN";
    // The name of the test package's server (from the marker file) in the server list.
    static constexpr const char* kMarkerServerName = "测试服";
    // The network tip, shown when the content update failed for want of a network.
    static constexpr int kNoNetworkTip = 10001;
    // The update-failed tip (a refused bundle, an unreachable content server): its one button
    // retries by restarting the login.
    static constexpr int kUpdateFailedTip = 10030;

    // ---- widgets (set up by the scene) ----
    Platform::Ref<Platform::GameObject> ServerListObj;
    Platform::Ref<Platform::Text> ServerText;
    Platform::Ref<Platform::Button> StartGameButton;
    Platform::Ref<Platform::Text> StartText;
    Platform::Ref<Platform::GameObject> uiResUpdateWindow;
    Platform::Ref<Platform::GameObject> uiLoginWindow;
    Platform::Ref<Platform::Slider> uiResProgress;
    Platform::Ref<Platform::Text> uiProgressText;
    Platform::Ref<Platform::GameObject> AgeTipObj;
    Platform::Ref<Platform::Toggle> ServiceToggle;
    Platform::Ref<Platform::Toggle> PrivacyToggle;
    Platform::Ref<Platform::GameObject> NoticeObj;
    std::array<Platform::Ref<Platform::Text>, 2> Notice;
    Platform::Ref<Platform::Button> uiBtnTipYes;
    Platform::Ref<Platform::Button> uiBtnTipNo;
    Platform::Ref<Platform::GameObject> uiResourceTipWindow;
    Platform::Ref<Platform::Text> uiTipText;
    Platform::Ref<Platform::Text> uiResourceProgress;

    std::string LoginUID;
    std::string ServerIP;
    int32_t ServerPort = 0;
    std::vector<Data::LoginServerInfo> ServerList;

    // The window of the loaded scene, or null.
    static LoginWindow* Find();

    Platform::Routine ApplyInit();
    // A new visit of the LOGIN state with RESTART_GAME (after a failed or declined update).
    static void RestartGame();
    void OnRun(Data::VersionCheck check) override;
    void OnClickHandle();
    void OnServiceToggleChanged(bool isOn);
    void OnPrivacyToggleChanged(bool isOn);
    void ChangedValue(const std::string& uid) { LoginUID = uid; }
    void OnSelectSerClick();
    void OnCloseSerClick();
    void OnSetSerClick(int index);
    void OnOpenAgeTip();
    void OnCloseAgeTip();
    void OnOpenNotice();
    void OnCloseNotice();
    void OnHelpClick();

    void LoadGateServerList();
    void AddGateHostInfo(const std::string& text);
    Platform::Routine GetGameOutNotice();

    // ---- content-update display ----
    Platform::Routine ShowUpdateTipWindow(std::function<void()> cancelCallback, const char* key,
                                          int64_t size);
    void OnTipBtnClick() { ClearUpdateTipWindow(); }
    void ClearUpdateTipWindow();
    [[nodiscard]] static std::string FormatDownloadSize(int64_t size);
    void RefreshDownloadingProgress(float progress, float speed, int64_t totalSize);

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void SetText(const Platform::Ref<Platform::Text>& text, const std::string& value);
    void OfferMarkerServer();
    void Show(const Platform::Ref<Platform::GameObject>& go, bool visible);
    Platform::ListenerToken startToken_ = 0;
    bool updateDeclined_ = false;  // the player declined this visit's download prompt
    bool registered_ = false;
};

}  // namespace Login
