/*
 * Checks the address rules, the folder provider and the process-wide entry points against real
 * files in temporary folders. The tests call Pump by hand in place of a frame loop, so what they
 * assert between a load and a pump is the state a caller sees within one frame. LogCapture counts
 * log lines, which pins down how often a failure or a refused release is reported. Tests that
 * change the process-wide provider or resource root set it back before they end.
 */
#include "platform/content/FolderContentProvider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/ContentAddress.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "testing/TempFolder.h"

namespace Platform::Content {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, since ofstream does not. The temporary stream closes at the
// end of the statement, so the text is on file when the function returns; an existing file is
// replaced.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// ---- addresses -------------------------------------------------------------------------------

TEST(ContentAddressTest, AcceptsCatalogueKeysAndRefusesPaths) {
    for (std::string ok :
         std::vector<std::string>{"Config/CardConfig", "Config/卡牌模板表CardTemplate.csv",
                                  "server_default_gate", "a.b/c-d_e f", "BGM/home.ogg"})
        EXPECT_TRUE(IsValidAddress(ok)) << ok;
    // The explicit length keeps the embedded NUL: 8 characters for Config/a, the NUL and the b
    // make 10. Without it the string would end at Config/a and the NUL would go untested.
    const std::string withNul("Config/a\0b", 10);
    for (std::string bad :
         std::vector<std::string>{"", "/etc/passwd", "..", "../secret", "Config/../../secret",
                                  "./a", "a/./b", "a//b", "Config/", "Config\\Card", "a\nb",
                                  withNul, "C:/Windows/win.ini", "C:secret", "a/b:stream"})
        EXPECT_FALSE(IsValidAddress(bad)) << bad;
}

TEST(ContentAddressTest, ExtensionRule) {
    const fs::path root = "/r";
    // Without an extension two files are possible, and their order matters: .txt comes before
    // .json.
    EXPECT_EQ(CandidateFiles(root, "Config/CardConfig"),
              (std::vector<fs::path>{"/r/Config/CardConfig.txt", "/r/Config/CardConfig.json"}));
    // An address that has an extension names exactly one file.
    EXPECT_EQ(CandidateFiles(root, "Config/Card.csv"),
              (std::vector<fs::path>{"/r/Config/Card.csv"}));
    // Neither the dot in a folder's name nor a leading dot in the file's name counts as an
    // extension, so both suffixes are still added.
    EXPECT_EQ(CandidateFiles(root, "dir.v2/.hidden"),
              (std::vector<fs::path>{"/r/dir.v2/.hidden.txt", "/r/dir.v2/.hidden.json"}));
    // A refused address yields no candidates, so there is no path to open.
    EXPECT_TRUE(CandidateFiles(root, "../x").empty());
}

// ---- the folder provider ---------------------------------------------------------------------

class FolderProviderTest : public ::testing::Test {
  protected:
    TempFolder tmp_{"content"};
    // One level below the temporary folder, so a test can place files outside the root. It is
    // initialised from tmp_ and must stay declared after it.
    fs::path root_ = tmp_ / "root";
    void SetUp() override { fs::create_directories(root_); }
};

TEST_F(FolderProviderTest, CompletesOnALaterPumpNeverInsideTheCall) {
    WriteFile(root_ / "Config/CardConfig.txt", "ID\tName\n1\tA\n");
    FolderContentProvider provider(root_);
    int completions = 0;
    auto request = provider.LoadTextAsync("Config/CardConfig");
    // The counter shows that the callback runs once, during the pump and not during the load call.
    request->OnCompleted([&](AsyncOperation&) { ++completions; });
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->progress(), 0.0f);
    EXPECT_EQ(request->status(), LoadStatus::None);
    EXPECT_EQ(completions, 0);

    provider.Pump();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->progress(), 1.0f);
    EXPECT_TRUE(request->succeeded());
    EXPECT_EQ(request->text(), "ID\tName\n1\tA\n");
    EXPECT_EQ(completions, 1);

    // Even an address already in memory completes only at the next pump.
    auto again = provider.LoadTextAsync("Config/CardConfig");
    EXPECT_FALSE(again->isDone());
    provider.Pump();
    EXPECT_EQ(again->text(), request->text());
}

TEST_F(FolderProviderTest, FailuresCompleteWithAStatusAndAnErrorText) {
    // This file lies exactly where ../secret would lead, so that case fails because of the address
    // rule and not because the file is missing.
    WriteFile(tmp_ / "secret.txt", "outside the root");
    WriteFile(root_ / "big.txt", std::string(64, 'x'));
    // A directory bearing the name that the address "folder" maps to: it exists, but cannot be
    // read as a file.
    fs::create_directories(root_ / "folder.txt");
    FolderContentProvider provider(root_, {.readBudgetPerPump = 1024, .maxAssetBytes = 32});
    LogCapture capture;
    struct Case {
        const char* address;
        const char* error;
    } cases[] = {
        {"Config/Missing", "no such file"},
        {"../secret", "refused address: relative path component"},
        {"/etc/hostname", "refused address: absolute path"},
        {"big", "above the limit of 32"},
        {"folder", "not a regular file"},
    };
    std::vector<TextAssetRequestPtr> requests;
    for (const auto& c : cases) requests.push_back(provider.LoadTextAsync(c.address));
    // One pump settles all five requests, as failed ones use up none of the read budget.
    provider.Pump();
    for (size_t i = 0; i < requests.size(); ++i) {
        const auto& r = *requests[i];
        EXPECT_TRUE(r.isDone()) << cases[i].address;
        EXPECT_EQ(r.status(), LoadStatus::Failed) << cases[i].address;
        EXPECT_TRUE(r.text().empty());
        EXPECT_NE(r.error().find(cases[i].error), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(cases[i].address), std::string::npos) << r.error();
        EXPECT_TRUE(capture.Contains(r.error())) << "one log line per failure";
    }
    // The exact count shows that no failure is logged twice.
    EXPECT_EQ(capture.Count(LogLevel::Error), std::size(cases));
}

TEST_F(FolderProviderTest, ReferenceCountedPerAddressAndFreedOnLastRelease) {
    const fs::path file = root_ / "Config/Card.txt";
    WriteFile(file, "v1");
    FolderContentProvider provider(root_);
    auto a = provider.LoadTextAsync("Config/Card");
    auto b = provider.LoadTextAsync("Config/Card");
    EXPECT_EQ(provider.referenceCount("Config/Card"), 2);
    provider.Pump();
    EXPECT_EQ(a->text(), "v1");

    WriteFile(file, "v2");  // held in memory: a third request does not read again
    auto c = provider.LoadTextAsync("Config/Card");
    provider.Pump();
    EXPECT_EQ(c->text(), "v1");

    provider.Release(a);
    EXPECT_TRUE(a->isReleased());
    EXPECT_TRUE(a->text().empty()) << "release frees the request's text";
    // The text is shared, so releasing one request leaves the others' text intact while references
    // remain.
    EXPECT_EQ(b->text(), "v1");
    provider.Release(b);
    provider.Release(c);
    EXPECT_EQ(provider.referenceCount("Config/Card"), 0);
    EXPECT_FALSE(provider.isLoaded("Config/Card"));

    auto d = provider.LoadTextAsync("Config/Card");  // freed: read afresh
    provider.Pump();
    EXPECT_EQ(d->text(), "v2");

    LogCapture capture;
    // Two refused releases follow: `a` was released before, and `d` was issued by `provider`, so
    // `other` does not know it. Each logs one warning.
    provider.Release(a);
    FolderContentProvider other(root_);
    other.Release(d);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    // The remaining reference is the one held by `d`.
    EXPECT_EQ(provider.referenceCount("Config/Card"), 1) << "a bad release changes no count";
}

TEST_F(FolderProviderTest, ReleasedBeforeCompletionStillCompletesFailedAtTheNextPump) {
    WriteFile(root_ / "a.txt", "a");
    FolderContentProvider provider(root_);
    auto r = provider.LoadTextAsync("a");
    // Drops the only reference and so the entry, but the request stays queued; the next pump fails
    // it without reading the file.
    provider.Release(r);
    EXPECT_FALSE(r->isDone());
    EXPECT_FALSE(provider.isLoaded("a"));
    provider.Pump();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->status(), LoadStatus::Failed);
    EXPECT_FALSE(provider.isLoaded("a")) << "nothing is kept for a released request";
}

TEST_F(FolderProviderTest, RequestsMadeDuringCompletionWaitForTheNextPump) {
    WriteFile(root_ / "a.txt", "a");
    WriteFile(root_ / "b.txt", "b");
    FolderContentProvider provider(root_);
    TextAssetRequestPtr second;
    auto first = provider.LoadTextAsync("a");
    // The callback runs inside Pump, which took its count of requests before serving the first, so
    // the load of "b" is queued but not served in the same pump.
    first->OnCompleted([&](AsyncOperation&) {
        second = provider.LoadTextAsync("b");
        provider.Release(first);  // releasing from inside a callback is fine too
    });
    provider.Pump();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isDone());
    // The one pending request is `second`; `first` left the queue before its callback ran.
    EXPECT_EQ(provider.pendingCount(), 1u);
    provider.Pump();
    EXPECT_EQ(second->text(), "b");
}

TEST_F(FolderProviderTest, ReadBudgetSpreadsLargeLoadsOverFrames) {
    for (const char* name : {"a", "b", "c"})
        WriteFile(root_ / (std::string(name) + ".txt"), "12345678");
    FolderContentProvider provider(root_, {.readBudgetPerPump = 10, .maxAssetBytes = 1024});
    auto a = provider.LoadTextAsync("a");
    auto b = provider.LoadTextAsync("b");
    auto c = provider.LoadTextAsync("c");
    auto a2 = provider.LoadTextAsync("a");
    provider.Pump();  // reads a (8 bytes), b (16 bytes, over the budget): stops before c
    EXPECT_TRUE(a->isDone());
    EXPECT_TRUE(b->isDone());
    EXPECT_FALSE(c->isDone());
    // The text of "a" is already in memory and would cost no read, yet this request waits because
    // `c` ahead of it ended the pump.
    EXPECT_FALSE(a2->isDone()) << "completion keeps request order";
    // The byte count starts again from 0, so `c` is read and a2 is then served from memory.
    provider.Pump();
    EXPECT_TRUE(c->succeeded());
    EXPECT_TRUE(a2->succeeded());
}

// ---- the process-wide entry points -----------------------------------------------------------

TEST_F(FolderProviderTest, ContentSystemForwardsToTheInstalledProvider) {
    WriteFile(root_ / "x.txt", "x");
    // A second owner is kept here, so the reference count can be checked directly on the provider.
    auto provider = std::make_shared<FolderContentProvider>(root_);
    ContentSystem::SetProvider(provider);
    auto r = ContentSystem::LoadTextAsync("x");
    ContentSystem::Pump();
    EXPECT_EQ(r->text(), "x");
    ContentSystem::Release(r);
    EXPECT_EQ(provider->referenceCount("x"), 0);
    // Empties the slot so that later tests in this process do not load from this test's temporary
    // folder.
    ContentSystem::SetProvider(nullptr);
}

TEST_F(FolderProviderTest, ResourcesReadTextSynchronously) {
    WriteFile(root_ / "server_default_gate.json", R"({"ServerTypeList":[]})");
    WriteFile(root_ / "notes.txt", "txt wins");
    WriteFile(root_ / "notes.json", "json loses");
    Resources::SetRoot(root_);
    // Only the .json file exists here, so the lookup falls through to the second candidate.
    EXPECT_EQ(Resources::LoadText("server_default_gate"), R"({"ServerTypeList":[]})");
    EXPECT_EQ(Resources::LoadText("notes"), "txt wins");
    LogCapture capture;
    EXPECT_EQ(Resources::LoadText("missing"), std::nullopt);
    // The path would lead back to the existing notes.txt, so the empty result comes from refusing
    // the address, not from a missing file.
    EXPECT_EQ(Resources::LoadText("../root/notes"), std::nullopt);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    // An empty root brings back the default, which also undoes the process-wide override for later
    // tests.
    Resources::SetRoot({});
    EXPECT_EQ(Resources::root(), ContentSystem::DefaultContentRoot() / "Resources");
}

}  // namespace
}  // namespace Platform::Content
