// The device's network reachability: the desktop's setting, and the scripted value over it.
#include "platform/host/NetworkReachability.h"

#include <gtest/gtest.h>

#include "platform/app/Settings.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

TEST(NetworkReachability, TheSettingNamesItAndAScriptedValueOverridesIt) {
    // Has to exist before the loop, because the warning it is asked for afterwards is logged while
    // the cases run.
    LogCapture log;
    struct Case {
        const char* setting;
        NetworkReachability expected;
    } cases[] = {{"", NetworkReachability::ViaLocalAreaNetwork},
                 {"lan", NetworkReachability::ViaLocalAreaNetwork},
                 {"mobile", NetworkReachability::ViaCarrierDataNetwork},
                 {"none", NetworkReachability::NotReachable},
                 {"wifi", NetworkReachability::ViaLocalAreaNetwork}};
    // Each round overwrites the setting of the one before, which works because reachability keeps
    // no earlier answer.
    for (const Case& c : cases) {
        Settings::Set("network.reachability", c.setting);
        EXPECT_EQ(Network::reachability(), c.expected) << c.setting;
    }
    EXPECT_TRUE(log.Contains("network.reachability: unknown value"));

    Network::Set(NetworkReachability::NotReachable);
    // The setting changes while the script is in force. The script still wins, and after Reset
    // this same "mobile" comes through without being set again.
    Settings::Set("network.reachability", "mobile");
    EXPECT_EQ(Network::reachability(), NetworkReachability::NotReachable);
    Network::Reset();
    EXPECT_EQ(Network::reachability(), NetworkReachability::ViaCarrierDataNetwork);
    Settings::Clear();
}

}  // namespace
}  // namespace Platform
