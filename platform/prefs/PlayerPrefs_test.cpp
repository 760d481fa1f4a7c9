/*
 * Tests the preference stores at three levels. One set of checks runs against both the memory and
 * the SQLite store through their common interface; the next works on the SQLite file itself,
 * through reopening, a killed writer, a damaged file and a path that cannot be opened. The last
 * goes through the static facade, whose installed store is shared by the whole process, so its
 * fixture installs a store before each test and removes it afterwards. Durability is checked by
 * letting one store object go and reading the same path with a new one.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "testing/TempFolder.h"

namespace Platform {
namespace {

using namespace std::string_literals;

// ---- behaviour common to every store ---------------------------------------------------------

struct StoreKind {
    // Becomes the suffix of the generated test names, so it must be unique among the kinds and
    // hold only letters, digits or underscores.
    const char* name;
    // Builds a new, empty store for each test; a kind that needs no file ignores the folder.
    std::function<std::unique_ptr<IPreferenceStore>(const std::string& folder)> make;
};

class PreferenceStoreTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    TempFolder folder_{"prefs"};
    // Declared after the folder because it is built from the folder's path; members are destroyed
    // in reverse, so the store closes its file while the folder object still exists.
    std::unique_ptr<IPreferenceStore> store_ = GetParam().make(folder_.str());
};

TEST_P(PreferenceStoreTest, SetGetReplaceDelete) {
    IPreferenceStore& s = *store_;
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.Get("a"), std::nullopt);

    s.Set("a", 1);
    s.Set("b", "text"s);
    s.Set("c", 0.25f);
    // Comparing whole variants checks the type as well as the number: an int 1 and a float 1 would
    // not be equal.
    EXPECT_EQ(s.Get("a"), PreferenceValue(1));
    EXPECT_EQ(s.Get("b"), PreferenceValue("text"s));
    EXPECT_EQ(s.Get("c"), PreferenceValue(0.25f));

    s.Set("a", "now text"s);  // another type replaces the value
    EXPECT_EQ(s.Get("a"), PreferenceValue("now text"s));

    s.DeleteKey("a");
    // Deleting a key that was never set must be harmless.
    s.DeleteKey("never there");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("b"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_FALSE(s.HasKey("c"));
    // A value set after DeleteAll must outlive it, even when both are written by the same Save.
    s.Set("d", 4);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(s.Get("d"), PreferenceValue(4));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStoreTest,
    ::testing::Values(StoreKind{"Memory",
                                [](const std::string&) -> std::unique_ptr<IPreferenceStore> {
                                    return std::make_unique<MemoryPreferenceStore>();
                                }},
                      StoreKind{"Sqlite",
                                [](const std::string& folder) -> std::unique_ptr<IPreferenceStore> {
                                    return std::make_unique<SqlitePreferenceStore>(folder +
                                                                                   "/prefs.db");
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the SQLite file ---------------------------------------------------------------------------

class SqliteStoreTest : public ::testing::Test {
  protected:
    TempFolder folder_{"prefs"};
    std::string path_ = (folder_ / "prefs.db").string();
};

// The inner scope ends the first store, so the second one can take its values only from the file.
TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
    // Keys and texts that would break spliced SQL, embedded NUL, non-ASCII, extreme numbers.
    const std::string hostile = "x'); DROP TABLE preferences; --";
    // The explicit length keeps all three bytes; built from the literal alone, the text would end
    // at the NUL and be just "a".
    const std::string withNul("a\0b", 3);
    {
        SqlitePreferenceStore s(path_);
        ASSERT_TRUE(s.isPersistent());
        s.Set(hostile, hostile);
        s.Set(withNul, withNul);
        s.Set("音量", "中文"s);
        s.Set("max", std::numeric_limits<int>::max());
        s.Set("min", std::numeric_limits<int>::min());
        s.Set("third", 1.0f / 3.0f);
        s.Set("one", 1.0f);
        s.Set("gone", 5);
        ASSERT_TRUE(s.Save());
        // "gone" is already in the file at this point, so the deletion itself has to be written.
        // Neither this change nor the next is followed by Save; the destructor has to write both.
        s.DeleteKey("gone");
        s.Set("unsaved but flushed on close", 7);
    }
    SqlitePreferenceStore s(path_);
    EXPECT_EQ(s.Get(hostile), PreferenceValue(hostile));
    EXPECT_EQ(s.Get(withNul), PreferenceValue(withNul));
    // Had the key been cut at its NUL, it would have been stored as "a".
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.Get("音量"), PreferenceValue("中文"s));
    EXPECT_EQ(s.Get("max"), PreferenceValue(std::numeric_limits<int>::max()));
    EXPECT_EQ(s.Get("min"), PreferenceValue(std::numeric_limits<int>::min()));
    EXPECT_EQ(s.Get("third"), PreferenceValue(1.0f / 3.0f)) << "floats round-trip exactly";
    EXPECT_EQ(s.Get("one"), PreferenceValue(1.0f)) << "a whole float stays a float";
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_EQ(s.Get("unsaved but flushed on close"), PreferenceValue(7));
}

// The first Save puts "a" and "b" in the file, so the second must empty the table and then add "c"
// in one transaction. Clearing after the insert would lose "c".
TEST_F(SqliteStoreTest, DeleteAllIsDurable) {
    {
        SqlitePreferenceStore s(path_);
        s.Set("a", 1);
        s.Set("b", 2);
        ASSERT_TRUE(s.Save());
        s.DeleteAll();
        s.Set("c", 3);
        ASSERT_TRUE(s.Save());
    }
    SqlitePreferenceStore s(path_);
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_EQ(s.Get("c"), PreferenceValue(3));
}

// A child process saves batches in a loop and reports each committed batch through a pipe; it is
// killed at an arbitrary point (several rounds, killed at different delays after a report, each
// round going on from what the last one left). Every reported batch must be there, complete, and
// no batch may be half written.
TEST_F(SqliteStoreTest, ProcessKilledMidWriteLosesNoCommittedValue) {
    // Each Save carries 41 changes: the batch's own marker and 40 keys that all receive the same
    // number, so a torn write would show as differing numbers.
    constexpr int kKeysPerBatch = 40;
    for (const int delayMicros : {0, 200, 700, 1500, 4000}) {
        int start = 0;
        {
            // This scope closes the database before the fork, since an SQLite connection must not
            // be carried into a child process. "k0" holds the number of the last committed batch,
            // from which the round goes on.
            SqlitePreferenceStore s(path_);
            if (auto v = s.Get("k0")) start = std::get<int>(*v);
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // From here the child leaves only through _exit or the kill, so it never returns into
            // the test framework or runs the parent's cleanup. The codes 3 and 4 tell a failed
            // Save from a failed report.
            close(fds[0]);
            SqlitePreferenceStore s(path_);
            for (int i = start + 1;; ++i) {
                s.Set("batch" + std::to_string(i), "done"s);
                for (int k = 0; k < kKeysPerBatch; ++k) s.Set("k" + std::to_string(k), i);
                if (!s.Save()) _exit(3);
                // The number is sent only after Save has succeeded, so whatever the parent reads
                // was already committed.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // The parent must give up its own write end, or the read loop after the kill would never
        // see the end of the pipe and would block.
        close(fds[1]);
        int acked = start, value = 0;
        // Waits for 20 reported batches beyond the start, so that every round has real work to
        // lose.
        while (acked < start + 20 && read(fds[0], &value, sizeof value) == sizeof value)
            acked = value;
        usleep(static_cast<useconds_t>(delayMicros));
        // SIGKILL cannot be caught, so no destructor saves anything. Reports sent during the delay
        // are still in the pipe, and the loop that follows drains them to find the last one.
        kill(child, SIGKILL);
        while (read(fds[0], &value, sizeof value) == sizeof value) acked = value;
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that left through _exit was not ended by a signal and fails here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;
        ASSERT_GE(acked, start + 20);

        SqlitePreferenceStore s(path_);
        const auto last = s.Get("k0");
        ASSERT_TRUE(last && std::holds_alternative<int>(*last));
        const int committed = std::get<int>(*last);
        EXPECT_GE(committed, acked);
        // The kill may fall between the commit and its report. With 27 as the last report, the
        // file may hold 27 or 28, but not 26 or 29.
        EXPECT_LE(committed, acked + 1) << "at most the batch in flight may have landed";
        for (int k = 1; k < kKeysPerBatch; ++k)
            EXPECT_EQ(s.Get("k" + std::to_string(k)), PreferenceValue(committed)) << "half a batch";
        // The file is kept between rounds, so the markers of earlier rounds must be there too.
        for (int i = 1; i <= committed; ++i)
            EXPECT_TRUE(s.HasKey("batch" + std::to_string(i))) << i;
        EXPECT_FALSE(s.HasKey("batch" + std::to_string(committed + 1))) << "half a batch";
    }
}

TEST_F(SqliteStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    { std::ofstream(path_, std::ios::binary) << std::string(4096, 'x'); }
    // Capturing starts before the store is built, because the message is logged by the
    // constructor.
    LogCapture capture;
    {
        SqlitePreferenceStore s(path_);
        EXPECT_TRUE(s.isPersistent());
        EXPECT_FALSE(s.HasKey("a"));
        s.Set("a", 1);
        EXPECT_TRUE(s.Save());
    }
    EXPECT_TRUE(capture.Contains("not a readable preference file"));
    EXPECT_TRUE(std::filesystem::exists(path_ + ".corrupt")) << "the old file is kept";
    // Reading the value back through a new store shows that the replacement is a working file and
    // not just memory.
    SqlitePreferenceStore s(path_);
    EXPECT_EQ(s.Get("a"), PreferenceValue(1));
}

TEST_F(SqliteStoreTest, UnopenableFileKeepsValuesInMemoryAndReportsFailedSaves) {
    LogCapture capture;
    // A folder at the path makes the open fail without looking like a damaged database, so nothing
    // is moved aside.
    std::filesystem::create_directories(folder_ / "dir.db");
    SqlitePreferenceStore dir((folder_ / "dir.db").string());  // a folder, not a file
    EXPECT_FALSE(dir.isPersistent());
    dir.Set("a", 1);
    EXPECT_EQ(dir.Get("a"), PreferenceValue(1));
    EXPECT_FALSE(dir.Save());
    EXPECT_TRUE(capture.Contains("kept in memory only"));
}

// ---- the facade --------------------------------------------------------------------------------

class PlayerPrefsTest : public ::testing::Test {
  protected:
    // A memory store keeps these tests away from the real data folder.
    void SetUp() override { PlayerPrefs::SetStore(std::make_shared<MemoryPreferenceStore>()); }
    void TearDown() override {
        PlayerPrefs::SetStore(nullptr);
        Application::ResetForTests();
    }
};

TEST_F(PlayerPrefsTest, DefaultsAndTypeMismatchReadTheDefault) {
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SettingMusicVolume", 1.0f), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("SettingImageQuality", 30), 30);
    EXPECT_EQ(PlayerPrefs::GetString("ZEMB_ServerIP"), "");

    PlayerPrefs::SetFloat("SettingMusicVolume", 0.5f);
    PlayerPrefs::SetInt("ZEMB_ServiceToggle", 1);
    PlayerPrefs::SetString("ZEMB_ServerName", "s1");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SettingMusicVolume", 1.0f), 0.5f);
    // The stored 0.5 is not converted to 0; the caller's default comes back, as it would for a
    // missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("SettingMusicVolume", 9), 9) << "float read as int";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("ZEMB_ServiceToggle", 2.0f), 2.0f) << "int read as float";
    EXPECT_EQ(PlayerPrefs::GetString("ZEMB_ServiceToggle", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("ZEMB_ServerName", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("ZEMB_ServerName"));
    PlayerPrefs::DeleteKey("ZEMB_ServerName");
    EXPECT_FALSE(PlayerPrefs::HasKey("ZEMB_ServerName"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("SettingMusicVolume"));
    EXPECT_TRUE(PlayerPrefs::Save());
}

TEST_F(PlayerPrefsTest, DefaultStoreLivesInTheDataFolderAndSavesOnQuit) {
    TempFolder data("prefs-data");
    Application::SetPersistentDataPath(data.str());
    // Drops the fixture's memory store so that the next use opens the default file. The data path
    // has to be set before that use, because the path is built when the store opens.
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::SetFloat("SettingMusicVolume", 0.5f);
    auto store = std::dynamic_pointer_cast<SqlitePreferenceStore>(PlayerPrefs::store());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->path(), data.str() + "/preferences.db");
    EXPECT_TRUE(store->hasPendingChanges());
    // Runs the listener registered when the default store was opened; it saves, which empties the
    // pending changes.
    Application::NotifyQuitting();
    EXPECT_FALSE(store->hasPendingChanges());

    PlayerPrefs::SetStore(nullptr);
    // The facade and this pointer both own the store, so both must let go before it is destroyed.
    // The next read then opens a new store and finds the value in the file.
    store.reset();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SettingMusicVolume", 1.0f), 0.5f);  // reopened
}

}  // namespace
}  // namespace Platform
