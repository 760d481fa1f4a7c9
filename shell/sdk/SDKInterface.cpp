/*
 * Ties the client to the channel SDK: calls on the device interface go to the host, and the
 * package identifier decides the channel. SDKManager holds the interface in use, and its start-up
 * installs that interface before analytics begins, because the channel name passed to analytics is
 * read through it.
 */
#include "shell/sdk/SDKInterface.h"

#include <array>

#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "shell/sdk/SDKMain.h"
#include "shell/utility/GameUtility.h"

namespace Game {

ChannelName ChannelOfPackage(std::string_view identifier) {
    struct Entry {
        std::string_view package;
        ChannelName channel;
    };
    // The size must match the number of rows: too many rows do not compile, too few leave blank
    // entries at the end.
    static constexpr std::array<Entry, 14> kPackages = {{
        {"com.vorlan.harbrook", ChannelName::harbrook},
        {"com.vorlan.bilibili", ChannelName::bilibili},
        {"com.vorlan.huawei", ChannelName::huawei},
        {"com.vorlan.mi", ChannelName::xiaomi},
        {"com.qz.vorlan.vivo", ChannelName::vivo},
        {"com.vorlan.oppo.nearme.gamecenter", ChannelName::oppo},
        {"com.vorlan.aligames", ChannelName::uc},
        {"com.vorlan.m4399", ChannelName::m4399},
        {"com.vorlan.mz", ChannelName::meizhu},
        {"com.tencent.tmgp.vorlan", ChannelName::yingyongbao},
        {"com.qz.vorlan.g.baidu", ChannelName::baidu},
        {"com.vorlan.game", ChannelName::tap},
        {"com.vorlan.hykb", ChannelName::hykb},
        {"com.vorlan.douyin", ChannelName::douyin},
    }};
    // Whole identifiers are compared, so "com.vorlan.mi" with a suffix gives editor. The channels
    // c360 and ios have no row and are never returned.
    for (const Entry& e : kPackages)
        if (e.package == identifier) return e.channel;
    return ChannelName::editor;
}

SDKInterface_Android::SDKInterface_Android() {
    SDKMain::DoSDKInit();
}

void SDKInterface_Android::Login(const std::vector<std::string>&) {
    SDKMain::DoLogin();
}

void SDKInterface_Android::Pay(const std::vector<std::string>& params) {
    // Only the first element is used, the JSON text from PayManager::Pay; an empty list does
    // nothing.
    if (!params.empty()) SDKMain::DoPay(params.front());
}

void SDKInterface_Android::Exit(const std::vector<std::string>&) {
    SDKMain::DoExit();
}

ChannelName SDKInterface_Android::GetChannel() const {
    return ChannelOfPackage(Platform::Application::identifier());
}

void SDKInterface_Editor::Login(const std::vector<std::string>&) {
    if (SDKMain::connectToServer) SDKMain::connectToServer();
}

void SDKManager::Initialize() {
    // Must come first: the constructor initialises the host's SDK, and Channel() below would give
    // -1 without an instance.
    SetInstance(std::make_unique<SDKInterface_Android>());
    // The credentials are settings, never part of the source or of any log line.
    Platform::Analytics::Start(Platform::Settings::Get("analytics.appId"),
                               Platform::Settings::Get("analytics.accessKey"),
                               Platform::Settings::Get("analytics.secretKey"),
                               UtilitySet::GameUtility::ChannelNameText(Channel()), "");
}

int SDKManager::Channel() {
    // The -1 equals ChannelName::editor, so callers cannot tell a missing interface from the
    // editor channel.
    return instance_ ? static_cast<int>(instance_->GetChannel()) : -1;
}

}  // namespace Game
