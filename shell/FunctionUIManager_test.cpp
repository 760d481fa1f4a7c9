// Function unlock: states from the table and the player, the stored highest state, guarded panels.
#include "shell/FunctionUIManager.h"

#include <gtest/gtest.h>

#include "data/tables/RankTemplateManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/ShellFixtures_testutil.h"
#include "shell/utility/PlayerPrefsKey.h"

namespace Framework::Core {
namespace {

class ShopUI {};
CLIENT_CLASS(ShopUI, "Home.UI.ShopUI", void) {}
class RoleInfoUI {};
CLIENT_CLASS(RoleInfoUI, "Home.UI.RoleInfoUI", void) {}

struct FunctionUnlock : ::testing::Test {
    Config::FunctionUnlockManager table;
    int32_t level = 1;
    int32_t rank = 0;
    std::vector<int32_t> tips;
    std::vector<std::string> opened;

    // Formed anew with no player record: the bare prefix, as before the first login.
    static const std::string& RecordKey() { return UtilitySet::PlayerPrefsKey::FunctionRecord(); }

    void SetUp() override {
        UtilitySet::PlayerPrefsKey::ResetForTests();
        Platform::PlayerPrefs::SetStore(std::make_shared<Platform::MemoryPreferenceStore>());
        table.ProcessCSV(
            "ID\tFunctionID\tUnlockType\tUnlockPara\tUnlockLevel\tLockType\tCommonTipID\n"
            "1\t20901\t1\t10\t0\t1\t7001\n"
            "2\t20901\t1\t20\t0\t2\t0\n"
            "3\t20803\t2\t1500\t0\t2\t0\n");
        FunctionUIManager::Instance().SetEnvironment({
            [this] { return level; },
            [this] { return rank; },
            [this](int32_t tip) { tips.push_back(tip); },
            [this](OpenUIType type, const std::string& panel, const std::any&) {
                opened.push_back(panel + (type == OpenUIType::Popup ? "/popup" : "/fixed"));
            },
        });
    }
    void TearDown() override {
        UtilitySet::PlayerPrefsKey::ResetForTests();
        FunctionUIManager::Instance().SetEnvironment({});
        Platform::PlayerPrefs::SetStore(nullptr);
    }
};

TEST_F(FunctionUnlock, AGuardedPanelOpensOnlyOnceItsFunctionIsOpenAndTheRecordRemembersIt) {
    auto& m = FunctionUIManager::Instance();
    level = 15;
    m.OpenUI<ShopUI>(OpenUIType::Popup);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(tips, (std::vector<int32_t>{7001}));  // locked, with its tip
    level = 5;
    m.OpenUI<ShopUI>(OpenUIType::Fixed);  // still 1 from the record, but no row met: no tip
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_TRUE(opened.empty());
    level = 20;
    m.OpenUI<ShopUI>(OpenUIType::Popup);
    EXPECT_EQ(opened, (std::vector<std::string>{"ShopUI/popup"}));
    EXPECT_EQ(Platform::PlayerPrefs::GetString(RecordKey()), R"({"FunctionData":{"20901":"2"}})");
    level = 1;
    EXPECT_EQ(m.UnlockType(20901, false), 2);  // never falls back
    m.OpenUI<RoleInfoUI>(OpenUIType::Fixed);   // not guarded: opens without the table
    EXPECT_EQ(opened.back(), "RoleInfoUI/fixed");
}

TEST_F(FunctionUnlock, StatesFollowTheTableAndTheRecordAsATable) {
    struct Case {
        int32_t function, level, rank;
        std::string stored;
        int32_t want;
    } cases[] = {
        {20901, 9, 0, "", 0},
        {20901, 15, 0, "", 1},
        {20901, 20, 0, "", 2},
        {20803, 1, 1499, "", 0},
        {20803, 1, 1500, "", 2},
        {20803, 1, 10, R"({"FunctionData":{"20803":"2"}})", 2},  // a rank drop keeps the state
        {21103, 99, 9999, "", 0},                                // no rows
        {21103, 1, 0, R"({"FunctionData":{"21103":"1"}})", 1},
        {20901, 15, 0, "not json", 1},  // unreadable: taken as empty
        {20901, 15, 0, R"({"FunctionData":{"20901":"x"}})", 1},
    };
    Platform::LogCapture log;
    for (const Case& c : cases) {
        Platform::PlayerPrefs::SetString(RecordKey(), c.stored);
        level = c.level;
        rank = c.rank;
        EXPECT_EQ(FunctionUIManager::Instance().UnlockType(c.function, false), c.want)
            << c.function << " level " << c.level << " rank " << c.rank << " stored " << c.stored;
    }
    EXPECT_TRUE(tips.empty());
    EXPECT_TRUE(log.Contains("FunctionRecord unreadable"));
    EXPECT_EQ(Platform::PlayerPrefs::GetString(RecordKey()),
              R"({"FunctionData":{"20901":"1"}})");  // rewritten whole
}

// The record lives under the per-player key of the other stored names, formed once from the
// identifier held when the names were first needed: a later login of another account keeps it.
TEST(FunctionUnlockRecord, TheRecordIsStoredUnderTheKeyFormedOnceForThePlayer) {
    Game::Testing::ClientHarness h;
    ASSERT_TRUE(h.StartToLogin());
    UtilitySet::PlayerPrefsKey::ResetForTests();
    h.playerData->data->id = "u42";
    ASSERT_EQ(UtilitySet::PlayerPrefsKey::FunctionRecord(), "ZEMB_FunctionRecordu42");
    h.playerData->data->id = "other";
    Config::FunctionUnlockManager table;
    table.ProcessCSV(
        "ID\tFunctionID\tUnlockType\tUnlockPara\tUnlockLevel\tLockType\tCommonTipID\n"
        "1\t20901\t0\t0\t0\t2\t0\n");
    FunctionUIManager::Instance().SetEnvironment({});
    EXPECT_EQ(FunctionUIManager::Instance().UnlockType(20901, false), 2);
    EXPECT_EQ(Platform::PlayerPrefs::GetString("ZEMB_FunctionRecordu42"),
              R"({"FunctionData":{"20901":"2"}})");
    EXPECT_EQ(Platform::PlayerPrefs::GetString("ZEMB_FunctionRecordother"), "");
    UtilitySet::PlayerPrefsKey::ResetForTests();
}

}  // namespace
}  // namespace Framework::Core
