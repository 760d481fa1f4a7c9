// The stored markers in the client: update messages through the connector and the always-on
// proxy, a SQLite preferences file, and the lobby entry that loads them after each login.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "data/tables/CardTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "lobby/redpoint/RedPointManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "testing/CountUpdateBodies.h"
#include "testing/LobbyFixture.h"

namespace RedPoint {
namespace {

using Platform::PlayerPrefs;

constexpr const char* kItemLeaf = "HomeMain/Collection/BagTab/ItemListNew";
constexpr const char* kCardLeaf = "HomeMain/Book/CardTab/CardListNew";
constexpr const char* kKingTab = "HomeMain/Book/KingTab";
constexpr const char* kHeadIconLeaf = "HomeMain/Role/InfoTab/Head/HeadIconTab/HeadIconListNew";

using Testing::CardsBody;
using Testing::ItemsBody;
using Testing::KingsBody;

int32_t Count(std::string_view path, std::string_view suffix = {}) {
    RedPointManager& tree = RedPointManager::Instance();
    return suffix.empty() ? tree.GetCount(path) : tree.GetCount(path, suffix);
}

class MarkersInClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Bag items 3001 (type 2) and 30101 (type 3), a head icon, a currency; two series; two
        // kings.
        items.ProcessCSV(
            "ID\tType1\tType2\n3001\t2\t0\n30101\t3\t0\n60101\t601\t0\n9901\t99\t9901\n");
        cards.ProcessCSV("ID\tSeriesID\tLevel\n1011\t101\t1\n1021\t102\t1\n");
        kings.ProcessCSV("ID\tType\n201\t1\n202\t1\n");
        std::filesystem::remove(file);
        RedPointManager::Instance().ResetForTests();
    }
    void TearDown() override {
        client.reset();
        RedPointManager::Instance().ResetForTests();
        std::filesystem::remove(file);
        std::filesystem::remove(file.string() + "-wal");
        std::filesystem::remove(file.string() + "-shm");
    }
    // A client run on the preferences file, signed in (the lobby not entered yet). A run before
    // it ends first: its store saves as it goes, and the tree starts empty as in a new process.
    void StartClient() {
        client.reset();
        RedPointManager::Instance().ResetForTests();
        client = std::make_unique<Testing::LobbyFixture>(Testing::LobbyFixture::BareHomeScene);
        PlayerPrefs::SetStore(std::make_shared<Platform::SqlitePreferenceStore>(file.string()));
        ASSERT_TRUE(client->Login());
    }

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("markers_" + std::to_string(::getpid()) + ".db");
    Config::ItemTemplateManager items;
    Config::CardTemplateManager cards;
    Config::KingTemplateManager kings;
    std::unique_ptr<Testing::LobbyFixture> client;
};

TEST_F(MarkersInClientTest, UpdatesMarkTheirThingsTheFullListsDoNotAndARestartRestoresTheDots) {
    StartClient();
    ASSERT_TRUE(client->EnterHome());
    // The full lists of the login mark nothing.
    client->Answer(msg::RSP_SYNC_ITEMS, ItemsBody({{30101, 3}}));
    client->Answer(msg::RSP_SYNC_CARDS, CardsBody({{1021, 1}}));
    client->Answer(msg::RSP_SYNC_KING, KingsBody({{202, 1}}));
    EXPECT_EQ(Count("HomeMain"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("ZEMB_RedPointItems10001"));

    client->Answer(msg::RSP_UPDATE_ITEMS, ItemsBody({{3001, 5}, {60101, 1}, {9901, 7}}));
    client->Answer(msg::RSP_UPDATE_CARDS, CardsBody({{1011, 0}}));
    client->Answer(msg::RSP_UPDATE_KING, KingsBody({{201, 1}}));
    EXPECT_EQ(PlayerPrefs::GetString("ZEMB_RedPointItems10001"),
              R"({"RedPointData":{"3001":"5"}})");
    EXPECT_EQ(PlayerPrefs::GetString("ZEMB_RedPointHeadIcons10001"),
              R"({"RedPointData":{"60101":"1"}})");
    EXPECT_EQ(PlayerPrefs::GetString("ZEMB_RedPointCards10001"),
              R"({"RedPointData":{"101":"show"}})");
    EXPECT_EQ(PlayerPrefs::GetString("ZEMB_RedPointKings10001"), R"({"RedPointData":{"201":"1"}})");
    const auto dots = [] {
        return std::vector<int32_t>{Count(kItemLeaf, "3001"), Count(kHeadIconLeaf, "60101"),
                                    Count(kCardLeaf, "101"), Count(kKingTab), Count("HomeMain")};
    };
    const std::vector<int32_t> expected{5, 1, 1, 1, 8};
    EXPECT_EQ(dots(), expected);

    // The next run on the same file: no dots until the lobby's first entry after the login.
    StartClient();
    EXPECT_EQ(Count("HomeMain"), 0);
    ASSERT_TRUE(client->EnterHome());
    EXPECT_EQ(dots(), expected);
}

TEST_F(MarkersInClientTest, ADamagedStoredRecordShowsNothingWithALineAndTheNextUpdateReplacesIt) {
    StartClient();
    PlayerPrefs::SetString("ZEMB_RedPointItems10001", R"({"RedPointData":{"3001":"lots"}})");
    PlayerPrefs::SetString("ZEMB_RedPointKings10001", "{\"RedPointData\":");
    ASSERT_TRUE(PlayerPrefs::Save());
    StartClient();
    ASSERT_TRUE(client->EnterHome());
    EXPECT_EQ(Count("HomeMain"), 0);
    EXPECT_TRUE(client->log.Contains("ZEMB_RedPointItems10001 is damaged and reads as empty"));
    EXPECT_TRUE(client->log.Contains("ZEMB_RedPointKings10001 is damaged and reads as empty"));

    client->Answer(msg::RSP_UPDATE_ITEMS, ItemsBody({{30101, 2}}));
    client->Answer(msg::RSP_UPDATE_KING, KingsBody({{201, 1}}));
    EXPECT_EQ(PlayerPrefs::GetString("ZEMB_RedPointItems10001"),
              R"({"RedPointData":{"30101":"2"}})");
    EXPECT_EQ(PlayerPrefs::GetString("ZEMB_RedPointKings10001"), R"({"RedPointData":{"201":"1"}})");
    StartClient();
    ASSERT_TRUE(client->EnterHome());
    EXPECT_EQ(Count(kItemLeaf, "30101"), 2);
    EXPECT_EQ(Count(kKingTab), 1);
}

}  // namespace
}  // namespace RedPoint
