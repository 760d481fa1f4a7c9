/*
 * Builds and sends login and guide-action packets, and offers helpers for time texts, the local
 * address, scroll positions, string keys and texture bounds. The tilt part keeps static state:
 * RotateInit enables the shared gyroscope and sets the target transform, GyroUpdate passes the
 * measured rate to Rotate, and RotateDisable undoes the setup. Without RotateInit, GyroUpdate and
 * Rotate return at once. A login packet reads application, platform and session values at the
 * moment it is built, so those must be set beforehand.
 */
#include "shell/utility/GameUtility.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "platform/app/Application.h"
#include "shell/ShellHooks.h"
#include "shell/login/LoginData.h"
#include "shell/utility/PlatformUtility.h"

namespace UtilitySet {

// ---- requests -------------------------------------------------------------------------------

std::string GameUtility::ChannelNameText(int channel) {
    struct Name {
        int value;
        const char* text;
    };
    // The size is spelled out, so a new channel needs the count raised as well. A count larger
    // than the list would add entries with value 0 and a null text, and channel 0 would then match
    // one of them.
    static constexpr std::array<Name, 17> kNames = {{{-1, "editor"},
                                                     {1, "harbrook"},
                                                     {2, "bilibili"},
                                                     {3, "huawei"},
                                                     {4, "xiaomi"},
                                                     {5, "vivo"},
                                                     {6, "oppo"},
                                                     {7, "uc"},
                                                     {8, "m4399"},
                                                     {9, "meizhu"},
                                                     {10, "yingyongbao"},
                                                     {11, "baidu"},
                                                     {12, "c360"},
                                                     {13, "tap"},
                                                     {14, "hykb"},
                                                     {15, "douyin"},
                                                     {99, "ios"}}};
    for (const Name& n : kNames)
        if (n.value == channel) return n.text;
    return std::to_string(channel);
}

Net::MsgNode GameUtility::BuildLoginRequest(const std::string& uid, bool isAdult, bool isReLogin,
                                            const std::string& deviceId) {
    using Common::PlatformUtility;
    Net::MsgNode packet = Net::MsgNode::CreateFromReq(msg::REQ_LOGIN);
    msg::Login* login = packet.WriteMessageBody().mutable_login();
    login->set_uid(uid);
    login->set_isadult(isAdult);
    login->set_version(Platform::Application::version());
    login->set_platformtype(PlatformUtility::CurDeviceType());
    login->set_relogin(isReLogin);
    login->set_devid(deviceId.empty() ? Platform::Application::deviceUniqueIdentifier() : deviceId);
    login->set_country(PlatformUtility::GetCurrentCountry());
    login->set_language(PlatformUtility::GetCurrentLanguage());
    login->set_channeltype(PlatformUtility::GetChanelId());
    (*login->mutable_authsdkcode())["session"] = Login::Data::LoginData::LoginSession;
    login->set_channelid(ChannelNameText(Game::ShellHooks::startup().GetChannel()));
    // The host name is resolved synchronously here, so building the packet can block. A failed
    // lookup leaves the field empty and the login still goes out.
    login->set_uploadip(GetLocalIPv4());
    login->set_packageid(Platform::Application::identifier());
    return packet;
}

void GameUtility::Login(Net::ProtoBufConnector& connector, const std::string& uid, bool isAdult,
                        bool isReLogin, const std::string& deviceId) {
    connector.Send(BuildLoginRequest(uid, isAdult, isReLogin, deviceId));
}

void GameUtility::ReqGuideAction(Net::ProtoBufConnector& connector, int actionId) {
    Net::MsgNode packet = Net::MsgNode::CreateFromReq(msg::REQ_GUIDE_ACTION);
    packet.WriteMessageBody().mutable_reqguideaction()->set_actionid(actionId);
    connector.Send(packet);
}

// ---- texts ----------------------------------------------------------------------------------

std::string GameUtility::GetTimeMaxUnit(int64_t span) {
    // Integer division drops the remainder: 3599 gives 59 minutes and 86399 gives 23 hours. The
    // first test also takes zero and negative spans, so no negative number reaches the texts.
    if (span < 60) return GetLanguageByKey("sys_global_time_1");
    if (span < 3600) return GetLanguageByKey(std::string_view("sys_global_time_2"), span / 60);
    if (span < 86400) return GetLanguageByKey(std::string_view("sys_global_time_3"), span / 3600);
    return GetLanguageByKey(std::string_view("sys_global_time_4"), span / 86400);
}

// ---- device ---------------------------------------------------------------------------------

std::string GameUtility::GetLocalIPv4() {
    // The zero-filled buffer and the length reduced by one keep the name terminated, since
    // gethostname may omit the terminator when it truncates.
    std::array<char, 256> host{};
    if (gethostname(host.data(), host.size() - 1) != 0) {
        Qk::GLog::LogError("IP 获取失败");
        return {};
    }
    addrinfo hints{};
    // Fixing the family and socket type keeps out IPv6 results and repeats of one address for
    // several socket types.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.data(), nullptr, &hints, &found) != 0 || !found) {
        Qk::GLog::LogError("IP 获取失败");
        return {};
    }
    std::string text;
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family != AF_INET) continue;
        std::array<char, INET_ADDRSTRLEN> buffer{};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, buffer.data(), buffer.size())) {
            text = buffer.data();
            break;
        }
    }
    // The address has been copied into text, so the list, which the caller of getaddrinfo must
    // free, is no longer needed.
    freeaddrinfo(found);
    return text;
}

// ---- tilt -----------------------------------------------------------------------------------

namespace {
// Built on first use, so a gyroscope exists whichever caller comes first. Together with the
// replacement of null in SetGyroscope this keeps the pointer non-null, and the callers below
// dereference it unchecked.
std::shared_ptr<IGyroscope>& gyroscope() {
    static std::shared_ptr<IGyroscope> g = std::make_shared<IGyroscope>();
    return g;
}
}  // namespace

// Install the gyroscope before RotateInit: the swap itself calls SetEnabled on neither the old nor
// the new one.
void GameUtility::SetGyroscope(std::shared_ptr<IGyroscope> g) {
    gyroscope() = g ? std::move(g) : std::make_shared<IGyroscope>();
}

void GameUtility::RotateInit(Platform::Transform* rTransform) {
    gyroscope()->SetEnabled(true);
    s_transform = rTransform;
    s_rotateIsInit = true;
}

void GameUtility::RotateDisable() {
    gyroscope()->SetEnabled(false);
    s_rotationVelocity = glm::vec3(0.0f);
    s_transform.reset();
    s_rotateIsInit = false;
}

void GameUtility::GyroUpdate() {
    if (!s_rotateIsInit) return;
    glm::vec3 r = gyroscope()->rotationRateUnbiased();
    // Stored before the limits apply, so rotationVelocity() reports the raw rate while the tilt
    // uses the limited one.
    s_rotationVelocity = r;
    r.x = std::clamp(r.x, -maxRotateRate, maxRotateRate);
    r.y = std::clamp(r.y, -maxRotateRate, maxRotateRate);
    // Rotate adds its first argument and subtracts its second, so both axes turn against the
    // measured rate. The rate counts as degrees per call, with no time step: at the default limit
    // of 0.75, going from 0 to 10 degrees takes 14 calls.
    Rotate(-r.x, r.y);
}

void GameUtility::Rotate(float rotatex, float rotatey) {
    if (!s_rotateIsInit) return;
    Platform::Transform* t = s_transform.get();
    if (!t) return;  // the tilted view has gone
    const glm::vec3 e = t->localEulerAngles();
    // The stored angle is made signed before the limit applies. With 350 and a step of 4 the
    // result is -6; clamping the unfolded 354 would jump to 10.
    const float x = std::clamp(ConvertAngle(e.x) + rotatex, -Y_MIN_ROTATE, Y_MIN_ROTATE);
    const float y = std::clamp(ConvertAngle(e.y) - rotatey, -Y_MIN_ROTATE, Y_MIN_ROTATE);
    t->SetLocalEulerAngles({x, y, e.z});
}

float GameUtility::ConvertAngle(float angle) {
    // An infinite angle would become NaN in the subtraction below, so non-finite input is handed
    // back unchanged.
    if (!std::isfinite(angle)) return angle;
    // Whole turns taken off at once (the same result as turn by turn, without a long loop).
    if (angle > 180.0f) angle -= 360.0f * std::ceil((angle - 180.0f) / 360.0f);
    // The ceil gives the fewest turns that reach the range: -190 is 10 short, ceil(10 / 360) is 1,
    // and the result is 170. The comparisons are strict, so -180 and 180 both stay as they are.
    if (angle < -180.0f) angle += 360.0f * std::ceil((-180.0f - angle) / 360.0f);
    return angle;
}

// ---- scrolling ------------------------------------------------------------------------------

float GameUtility::GetScrollViewNormalizedPosition(const ScrollViewLayout& s, int currentChildIndex,
                                                   bool inverse, float pixelOffset) {
    // Matches the result for entry 0 without an offset: 0 / range is 0, and the inverse form gives
    // 1.
    const float fallback = inverse ? 1.0f : 0.0f;
    if (!s.hasViewport || !s.hasContent) {
        Qk::GLog::LogError("ScrollView的Content或Viewport为空");
        return fallback;
    }
    if (!s.firstChildIsRect) {
        Qk::GLog::LogError("Content下面没有物体或不是RectTransform");
        return fallback;
    }
    if (s.vertical && s.horizontal) {
        Qk::GLog::LogError("暂时不考虑ScrollView的vertical、horizontal同时勾选的情况");
        return fallback;
    }
    if (!s.vertical && !s.horizontal) return fallback;
    if (s.vertical && !s.hasVerticalLayoutGroup) {
        Qk::GLog::LogError("获取VerticalLayoutGroup失败");
        return fallback;
    }
    if (s.horizontal && !s.hasHorizontalLayoutGroup) {
        Qk::GLog::LogError("获取HorizontalLayoutGroup失败");
        return fallback;
    }
    const int axis = s.vertical ? 1 : 0;
    const float range = s.contentSize[axis] - s.viewportSize[axis];
    // Content that fits its viewport does not scroll: no position to compute (no division by 0).
    if (!(range > 0.0f)) return fallback;
    // Entries are taken to be as large as the first child, and layout padding is not counted. With
    // size 40, spacing 10, index 4 and range 400, p is 200; an offset of 20 then gives 180 / 400 =
    // 0.45 vertically and 220 / 400 = 0.55 horizontally.
    const float p = (s.firstChildSize[axis] + s.spacing) * static_cast<float>(currentChildIndex);
    float v;
    if (s.vertical)
        v = inverse ? 1.0f - (p + pixelOffset) / range : (p - pixelOffset) / range;
    else
        v = inverse ? 1.0f - (p - pixelOffset) / range : (p + pixelOffset) / range;
    // The last entries can start beyond the furthest scroll position, and an offset can push the
    // first below 0; both end at the nearest limit.
    return std::clamp(v, 0.0f, 1.0f);
}

// ---- extensions -----------------------------------------------------------------------------

int32_t GameExtension::GetKey(std::string_view str) {
    return Qk::StringMap::instance().GetKey(str);
}

std::string GameExtension::GetKeyString(int32_t key) {
    const Qk::StringMap& strings = Qk::StringMap::instance();
    // Keys above the count are answered here, so GetValue is not asked for them.
    if (key > strings.count()) {
        Qk::GLog::LogWarningFormat("GetKeyString: unknown key {0}", key);
        return {};
    }
    return strings.GetValue(key);
}

void GameExtension::GetMinMaxUV(std::span<const glm::vec2> uv, glm::vec2& minUV, glm::vec2& maxUV) {
    // The seeds are the opposite corners of the 0 to 1 square, so a point inside it can only
    // tighten the box correctly. An empty span leaves the minimum above the maximum.
    minUV = glm::vec2(1.0f, 1.0f);
    maxUV = glm::vec2(0.0f, 0.0f);
    for (const glm::vec2& p : uv) {
        minUV = glm::min(minUV, p);
        maxUV = glm::max(maxUV, p);
    }
}

}  // namespace UtilitySet
