// The shared utilities: text lookups, time units, tilt, texture coordinates, the scroll position,
// the request builders (decoded by the scripted server) and the platform facts they carry.
#include "shell/utility/GameUtility.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include "data/tables/LanguageTemplate.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "shell/ShellFixtures_testutil.h"
#include "shell/utility/PlatformUtility.h"

namespace UtilitySet {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// Gives each test its own small Chinese table, so the expected texts depend on the rows below and
// not on shipped language data. The language index is set first because lookups go by the current
// language.
class LanguageTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        Config::GameUtility::SetCurrentLanguageIndex(Config::LanguageIndex::CHINESE);
        cn_.ProcessCSV(
            "ID\tKey\tText\n"
            "1\tgu_lines\ta<-n>b\n"
            "2\tsys_global_time_1\t刚刚\n"
            "3\tsys_global_time_2\t{0}分钟\n"
            "4\tsys_global_time_3\t{0}小时\n"
            "5\tsys_global_time_4\t{0}天\n");
    }
    Config::ZhCNLanguageTemplate cn_;
};

TEST_F(LanguageTexts, LineBreakMarkersBecomeLineFeeds) {
    EXPECT_EQ(GameUtility::GetLanguageByKey("gu_lines"), "a\nb");
    // The capture starts after the successful lookup, so the single error counted below belongs to
    // the missing key.
    LogCapture log;
    EXPECT_EQ(GameUtility::GetLanguageByKey("gu_no_such_key"), "undefined");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(LanguageTexts, TimeSpansInTheirLargestUnit) {
    // The spans sit on both sides of each threshold: 59 and 60, 3599 and 3600, 86399 and 86400.
    // The value 864000 shows that days are the largest unit, since it stays 10 days.
    const std::pair<int64_t, const char*> cases[] = {
        {-5, "刚刚"},    {0, "刚刚"},       {59, "刚刚"},   {60, "1分钟"},    {3599, "59分钟"},
        {3600, "1小时"}, {86399, "23小时"}, {86400, "1天"}, {864000, "10天"},
    };
    for (const auto& [span, text] : cases)
        EXPECT_EQ(GameUtility::GetTimeMaxUnit(span), text) << span;
}

// The tilt state is static and outlives a test, so this one relies on starting with the tilt off
// and switches it off again at the end.
TEST(Tilt, RotateTiltsTheTransformWithinTenDegrees) {
    Platform::Engine engine;
    Platform::GameObject* go = Platform::GameObject::Create("card");
    go->transform()->SetLocalEulerAngles({350.0f, 5.0f, 0.0f});
    GameUtility::Rotate(20.0f, 0.0f);  // not started: nothing happens
    EXPECT_NEAR(go->transform()->localEulerAngles().x, 350.0f, 1e-3f);
    GameUtility::RotateInit(go->transform());
    GameUtility::Rotate(20.0f, 0.0f);  // 350 is -10; plus 20 is 10
    glm::vec3 e = go->transform()->localEulerAngles();
    EXPECT_NEAR(GameUtility::ConvertAngle(e.x), 10.0f, 1e-3f);
    EXPECT_NEAR(GameUtility::ConvertAngle(e.y), 5.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    GameUtility::Rotate(0.0f, 30.0f);  // y 5 - 30 is limited to -10
    EXPECT_NEAR(GameUtility::ConvertAngle(go->transform()->localEulerAngles().y), -10.0f, 1e-3f);

    // The x rate lies beyond the 0.75 limit and the y rate within it, so one update shows both the
    // clamped and the unchanged case.
    struct Gyro : IGyroscope {
        bool on = false;
        void SetEnabled(bool e) override { on = e; }
        glm::vec3 rotationRateUnbiased() const override { return {2.0f, -0.5f, 0.0f}; }
    };
    auto gyro = std::make_shared<Gyro>();
    GameUtility::SetGyroscope(gyro);
    GameUtility::RotateInit(go->transform());
    EXPECT_TRUE(gyro->on);
    // Starting from zero makes the angles read below equal to the single step. Otherwise the 10
    // and -10 left by the earlier calls would mix in.
    go->transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    GameUtility::GyroUpdate();  // the rate is limited to 0.75 per axis: Rotate(-0.75, -0.5)
    e = go->transform()->localEulerAngles();
    EXPECT_NEAR(GameUtility::ConvertAngle(e.x), -0.75f, 1e-3f);
    // The y step is subtracted: 0 - (-0.5) is 0.5.
    EXPECT_NEAR(GameUtility::ConvertAngle(e.y), 0.5f, 1e-3f);
    // Must come before the gyroscope is replaced, because RotateDisable switches off the one
    // installed at that moment.
    GameUtility::RotateDisable();
    EXPECT_FALSE(gyro->on);
    EXPECT_FALSE(GameUtility::RotateIsInit());
    EXPECT_EQ(GameUtility::rotationVelocity(), glm::vec3(0.0f));
    // Null restores the default without rotation and drops the static reference to this test's
    // gyroscope.
    GameUtility::SetGyroscope(nullptr);
}

TEST(Tilt, ConvertAngleFoldsIntoHalfTurns) {
    // The value 1081 needs several turns at once: (1081 - 180) / 360 is about 2.5, rounded up to
    // 3, and 1081 - 1080 is 1. The values 180 and -180 check that neither end is folded onto the
    // other.
    const std::pair<float, float> cases[] = {
        {540.0f, 180.0f}, {-190.0f, 170.0f}, {180.0f, 180.0f},   {-180.0f, -180.0f},
        {350.0f, -10.0f}, {1081.0f, 1.0f},   {-540.0f, -180.0f}, {0.0f, 0.0f}};
    for (const auto& [in, out] : cases)
        EXPECT_NEAR(GameUtility::ConvertAngle(in), out, 1e-3f) << in;
}

TEST(Extensions, MinMaxUVBoundsTheCoordinates) {
    glm::vec2 lo, hi;
    // With no coordinates the seeds come back untouched, which is the inverted box expected here.
    GameExtension::GetMinMaxUV({}, lo, hi);
    EXPECT_EQ(lo, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(hi, glm::vec2(0.0f, 0.0f));
    // No single point holds both minima: x comes from the first and y from the second, so the
    // bounds must be taken per component.
    const glm::vec2 uv[] = {{0.25f, 0.5f}, {0.75f, 0.125f}, {0.5f, 0.875f}};
    GameExtension::GetMinMaxUV(uv, lo, hi);
    EXPECT_EQ(lo, glm::vec2(0.25f, 0.125f));
    EXPECT_EQ(hi, glm::vec2(0.75f, 0.875f));
    const int32_t key = GameExtension::GetKey("gu_extension_key");
    EXPECT_EQ(GameExtension::GetKeyString(key), "gu_extension_key");
    EXPECT_EQ(GameExtension::GetKeyString(0), "");
    EXPECT_EQ(GameExtension::GetKeyString(1 << 30), "");  // unknown: logged, no throw
}

TEST(ScrollPosition, BringsTheEntryIntoViewOrFallsBackWithItsMessage) {
    ScrollViewLayout vertical;
    vertical.hasViewport = vertical.hasContent = vertical.firstChildIsRect = true;
    vertical.vertical = true;
    vertical.hasVerticalLayoutGroup = true;
    vertical.spacing = 10.0f;
    vertical.contentSize = {100.0f, 1100.0f};
    vertical.viewportSize = {100.0f, 100.0f};
    vertical.firstChildSize = {100.0f, 90.0f};  // range 1000, each entry 100
    // The copy keeps the spacing and the square viewport; only the content and entry sizes swap
    // axes. Range 1000 and 100 per entry therefore hold here too, and the two directions differ
    // just in the sign of the offset.
    ScrollViewLayout horizontal = vertical;
    horizontal.vertical = false;
    horizontal.horizontal = true;
    horizontal.hasVerticalLayoutGroup = false;
    horizontal.hasHorizontalLayoutGroup = true;
    horizontal.contentSize = {1100.0f, 100.0f};
    horizontal.firstChildSize = {90.0f, 100.0f};

    // A null error means that the case must log no error at all, even where the result is a
    // fallback.
    struct Case {
        const char* name;
        ScrollViewLayout layout;
        int index;
        bool inverse;
        float offset;
        float expected;
        const char* error;
    };
    // Takes the layout by value, so a change made for one case does not reach the base layout or
    // the other cases.
    auto with = [](ScrollViewLayout l, auto change) {
        change(l);
        return l;
    };
    // Entry 3 starts at 300. Vertically the offset of 50 gives 250 / 1000 = 0.25, inverse 1 - 350
    // / 1000 = 0.65; horizontally 350 / 1000 = 0.35, inverse 1 - 250 / 1000 = 0.75. Entry 50 gives
    // 5000 / 1000 = 5, limited to 1. Content of height 80 makes the range -20, so the inverse
    // fallback of 1 is returned silently.
    const Case cases[] = {
        {"vertical", vertical, 3, false, 50.0f, 0.25f, nullptr},
        {"vertical inverse", vertical, 3, true, 50.0f, 0.65f, nullptr},
        {"horizontal", horizontal, 3, false, 50.0f, 0.35f, nullptr},
        {"horizontal inverse", horizontal, 3, true, 50.0f, 0.75f, nullptr},
        {"past the end", vertical, 50, false, 0.0f, 1.0f, nullptr},
        {"content fits", with(vertical, [](auto& l) { l.contentSize.y = 80.0f; }), 1, true, 0.0f,
         1.0f, nullptr},
        {"no viewport", with(vertical, [](auto& l) { l.hasViewport = false; }), 1, true, 0.0f, 1.0f,
         "ScrollView的Content或Viewport为空"},
        {"no child", with(vertical, [](auto& l) { l.firstChildIsRect = false; }), 1, false, 0.0f,
         0.0f, "Content下面没有物体或不是RectTransform"},
        {"both axes", with(vertical, [](auto& l) { l.horizontal = true; }), 1, false, 0.0f, 0.0f,
         "暂时不考虑ScrollView的vertical、horizontal同时勾选的情况"},
        {"no vertical group", with(vertical, [](auto& l) { l.hasVerticalLayoutGroup = false; }), 1,
         false, 0.0f, 0.0f, "获取VerticalLayoutGroup失败"},
        {"no horizontal group",
         with(horizontal, [](auto& l) { l.hasHorizontalLayoutGroup = false; }), 1, false, 0.0f,
         0.0f, "获取HorizontalLayoutGroup失败"},
        {"no axis", with(vertical, [](auto& l) { l.vertical = false; }), 1, true, 0.0f, 1.0f,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a message logged by one from satisfying or failing the
        // next.
        LogCapture log;
        EXPECT_NEAR(
            GameUtility::GetScrollViewNormalizedPosition(c.layout, c.index, c.inverse, c.offset),
            c.expected, 1e-5f);
        if (c.error)
            EXPECT_TRUE(log.Has(LogLevel::Error, c.error));
        else
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

// The result depends on how the machine resolves its own host name, so an empty text is accepted
// and otherwise just the form is checked.
TEST(Device, LocalAddressIsEmptyOrANumericIPv4) {
    const std::string ip = GameUtility::GetLocalIPv4();
    if (!ip.empty()) {
        in_addr parsed{};
        EXPECT_EQ(inet_pton(AF_INET, ip.c_str(), &parsed), 1) << ip;
    }
}

// The requests as the server decodes them, field by field.
TEST(Requests, LoginAndGuideActionAsTheServerReadsThem) {
    Game::Testing::ClientHarness h;
    ASSERT_TRUE(h.StartToLogin());
    ::Testing::ScriptedGameServer server;
    ASSERT_TRUE(h.ConnectTo(server));
    // These values are process-wide and are read while the packet is built, so they have to be in
    // place before the Login calls.
    Platform::Application::SetVersion("1.2.3");
    Platform::Application::SetIdentifier("com.example.cards");
    Login::Data::LoginData::LoginSession = "token-abc";
    Common::PlatformUtility::SetChangeLanguageIndex(1);

    // The two logins differ in the adult flag, the relogin flag and the device id, so swapped
    // boolean arguments would show up below.
    GameUtility::Login(*h.root->connector(), "player-1", true, false, "");
    GameUtility::Login(*h.root->connector(), "player-1", false, true, "dev-9");
    GameUtility::ReqGuideAction(*h.root->connector(), 208001);
    // The guide action is sent last. With packets handled in sending order, its arrival means that
    // both logins have been recorded.
    ASSERT_TRUE(server.WaitForRequests(msg::REQ_GUIDE_ACTION, 1));
    // Puts the shared language index back to 0 for later tests; the packets already carry the
    // language read when they were built.
    Common::PlatformUtility::SetChangeLanguageIndex(0);

    std::vector<msg::Login> logins;
    for (const auto& r : server.requests())
        if (r.id() == msg::REQ_LOGIN) logins.push_back(r.body.login());
    // Stops the test on a wrong count, since the indexing below needs both entries.
    ASSERT_EQ(logins.size(), 2u);
    const msg::Login& first = logins[0];
    EXPECT_EQ(first.uid(), "player-1");
    EXPECT_TRUE(first.isadult());
    EXPECT_EQ(first.version(), "1.2.3");
    EXPECT_EQ(first.platformtype(), msg::PLATFORMTYPE_ANDROID);
    EXPECT_FALSE(first.relogin());
    EXPECT_EQ(first.devid(), Platform::Application::deviceUniqueIdentifier());  // empty id given
    EXPECT_FALSE(first.devid().empty());
    EXPECT_EQ(first.country(), "CN");
    EXPECT_EQ(first.language(), "zh-TW");
    EXPECT_EQ(first.channeltype(), msg::CHANNEL_QZ_AGGREGATE);
    ASSERT_EQ(first.authsdkcode().size(), 1u);
    EXPECT_EQ(first.authsdkcode().at("session"), "token-abc");
    // The text stands for channel -1, reported by the startup hooks. It is a separate source from
    // the channel type checked above, which comes from PlatformUtility.
    EXPECT_EQ(first.channelid(), "editor");
    EXPECT_EQ(first.uploadip(), GameUtility::GetLocalIPv4());
    EXPECT_EQ(first.packageid(), "com.example.cards");
    // BuildLoginRequest does not set these fields, so the server must see them empty; filling one
    // in there requires a change here.
    EXPECT_TRUE(first.channeluid().empty());
    EXPECT_TRUE(first.manufacturer().empty() && first.brand().empty() && first.network().empty() &&
                first.resolution().empty());
    EXPECT_EQ(logins[1].devid(), "dev-9");
    EXPECT_TRUE(logins[1].relogin());
    EXPECT_FALSE(logins[1].isadult());

    const auto requests = server.requests();
    EXPECT_EQ(requests.back().body.reqguideaction().actionid(), 208001);
}

// Covers both ends of the name table, an entry between them, and 42, which has no entry and falls
// through to its decimal text.
TEST(Requests, ChannelNamesAsTheLoginCarriesThem) {
    EXPECT_EQ(GameUtility::ChannelNameText(-1), "editor");
    EXPECT_EQ(GameUtility::ChannelNameText(8), "m4399");
    EXPECT_EQ(GameUtility::ChannelNameText(99), "ios");
    EXPECT_EQ(GameUtility::ChannelNameText(42), "42");
}

// The harness reaches the login stage but is not connected to a server, so Send has no connection
// to use. The test expects a log line and a normal return.
TEST(Requests, SendingWhileDisconnectedDropsThePacket) {
    Game::Testing::ClientHarness h;
    ASSERT_TRUE(h.StartToLogin());
    // Begins after the start-up, so messages logged on the way to the login stage cannot satisfy
    // the check.
    LogCapture log;
    GameUtility::ReqGuideAction(*h.root->connector(), 1);
    EXPECT_TRUE(log.Contains("Network Disconnect! "));
}

}  // namespace
}  // namespace UtilitySet
