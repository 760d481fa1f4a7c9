/*
 * Tests bundled content from the inside out: first the archive format, then the JSON catalogue
 * that says which bundle holds an address, then the build step that writes both from a folder. The
 * refusal tests take well-formed input, spoil one thing at a time and look for the matching
 * reason. The builder test closes the circle by reading its output files back through
 * Catalogue::Parse and BundleArchive::Read.
 */
#include "platform/content/BundleArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/Catalogue.h"
#include "platform/content/ContentBuilder.h"
#include "platform/content/Sha256.h"
#include "testing/TempFolder.h"

namespace Platform::Content {
namespace {

namespace fs = std::filesystem;

// Moves the bytes into a shared string, so the returned archive keeps them alive after the
// caller's copy is gone.
std::optional<BundleArchive> ReadBytes(std::string bytes, std::string& error) {
    return BundleArchive::Read(std::make_shared<const std::string>(std::move(bytes)), error);
}

TEST(BundleArchiveTest, RoundTripKeepsNamesAndBytes) {
    // The length 7 is given because the text starts with a zero byte, where a plain C string would
    // end.
    const std::string binary("\0\x01\xff png", 7);
    const std::string bytes = BundleArchive::Write(
        {{"Config/卡牌模板表CardTemplate.csv", "ID\t名字\n"}, {"UI/a.png", binary}, {"empty", ""}});
    std::string error;
    auto archive = ReadBytes(bytes, error);
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->size(), 3u);
    EXPECT_EQ(archive->Find("Config/卡牌模板表CardTemplate.csv"), "ID\t名字\n");
    EXPECT_EQ(archive->Find("UI/a.png"), binary);
    // An empty entry is found and has no bytes, while the missing name on the next line gives
    // nullopt.
    EXPECT_EQ(archive->Find("empty"), "");
    EXPECT_FALSE(archive->Find("UI/b.png"));
}

// Each malformed archive is refused with its reason.
TEST(BundleArchiveTest, RefusesMalformedArchives) {
    const std::string good = BundleArchive::Write({{"a.txt", "hello"}, {"b.txt", "world"}});
    // Overwrites bytes in place and keeps the length, so the positions in the layout below hold
    // for every patch. This is why the replacement names are also 5 bytes long.
    auto patched = [&](size_t at, std::string with) {
        std::string s = good;
        s.replace(at, with.size(), with);
        return s;
    };
    // Layout of `good`: magic 0..7, count 8..11, "a.txt" record at 12 (length 12..15, name
    // 16..20, offset 21..28, length 29..36), "b.txt" record at 37.
    struct Case {
        // The archive is 72 bytes: index up to 61, data from 62. A count of 65536 is under the
        // entry limit, but the 60 bytes after the count hold at most 2 records. Cutting at 58
        // still passes that check, since 46 / 21 is 2, and then fails inside record 1, whose
        // length field runs from 54 to 61. A length of 255 exceeds the 10 data bytes, and an
        // offset of all ones would wrap if the length were added to it.
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"", "bad magic"},
        {"CBUNDLE2" + good.substr(8), "bad magic"},
        {good.substr(0, 10), "truncated header"},
        {patched(8, std::string("\xff\xff\xff\x7f", 4)), "too many entries"},
        {patched(8, std::string("\x00\x00\x01\x00", 4)), "index larger than the bundle"},
        {good.substr(0, 58), "bad index record 1"},
        {patched(12, std::string("\x00\x00\x00\x00", 4)), "bad index record 0"},
        {patched(16, "../xx"), "bad entry name"},
        {patched(29, std::string("\xff\x00\x00\x00", 4)), "lies outside the bundle"},
        {patched(21, std::string("\xff\xff\xff\xff\xff\xff\xff\xff", 8)), "lies outside"},
        {patched(41, "a.txt"), "duplicate entry"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a reason left by an earlier one cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(ReadBytes(c.bytes, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << " / " << error;
    }
}

// ---- catalogue -------------------------------------------------------------------------------

std::string CatalogueText(const std::string& bundles, const std::string& rest = "") {
    // `rest` is placed right after the closing bracket of the list, so it must start with a comma
    // when it is not empty. The same holds for `extra` in Bundle.
    return R"({"format": 1, "version": "v", "bundles": [)" + bundles + "]" + rest + "}";
}

std::string Bundle(const std::string& name, const std::string& extra = "") {
    // 64 times 'a' has the length of a SHA-256 in hex, so the checksum passes as well-formed
    // though it belongs to no real file.
    return R"({"name": ")" + name + R"(", "file": ")" + name +
           R"(.bundle", "size": 10, "sha256": ")" + std::string(64, 'a') + "\"" + extra + "}";
}

TEST(CatalogueTest, ResolvesKeysAndFollowsDependenciesOnce) {
    std::string error;
    auto c = Catalogue::Parse(
        CatalogueText(Bundle("common", R"(, "dependencies": ["ui"])") + "," +
                          Bundle("ui", R"(, "dependencies": ["common", "font"])") + "," +
                          Bundle("font"),
                      R"(, "addresses": {"UI/Panel.json": "ui", "Config/Card.csv": "common"})"),
        error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->BundleOf("UI/Panel")->name, "ui") << "address without extension";
    EXPECT_EQ(c->BundleOf("UI/Panel.json")->name, "ui");
    EXPECT_EQ(c->BundleOf("Config/Card.csv")->name, "common");
    // "UI/Panel" finds its .json entry above, but the .csv entry is not found without its
    // extension.
    EXPECT_EQ(c->BundleOf("Config/Card"), nullptr);
    EXPECT_EQ(c->BundleOf("../UI/Panel.json"), nullptr);
    std::vector<std::string> order;
    // A bundle comes after what it depends on. From "ui" the walk goes to "common", which points
    // back to "ui" and adds nothing new, then to "font", and "ui" itself ends the list.
    for (const BundleInfo* b : c->WithDependencies(*c->FindBundle("ui"))) order.push_back(b->name);
    EXPECT_EQ(order, (std::vector<std::string>{"common", "font", "ui"})) << "cycle followed once";
    ASSERT_EQ(c->locators().size(), 1u) << "default locator of every entry";
    EXPECT_EQ(c->locators()[0].keys.size(), 2u);

    // What ToJson writes, Parse reads back the same.
    auto again = Catalogue::Parse(c->ToJson(), error);
    ASSERT_TRUE(again) << error;
    // Compares the written texts, so a field lost in parsing would show up as a difference.
    EXPECT_EQ(again->ToJson(), c->ToJson());
}

TEST(CatalogueTest, RefusesBadCatalogues) {
    struct Case {
        // One case repeats "size" through `extra`, first 10 and then -1, and expects the later
        // value to be the one checked.
        std::string text;
        const char* reason;
    } cases[] = {
        {"[1]", "not a JSON object"},
        {"{\"format\": 1, ", "not a JSON object"},
        {R"({"format": 2, "bundles": []})", "unsupported catalogue format"},
        {R"({"format": 1})", "missing \"bundles\""},
        {CatalogueText(Bundle("../up")), "bad bundle name"},
        {CatalogueText(R"({"name": "a", "file": "x/y", "size": 1, "sha256": ")" +
                       std::string(64, 'a') + "\"}"),
         "bad file name"},
        {CatalogueText(Bundle("a", R"(, "size": -1)")), "bad size"},
        {CatalogueText(R"({"name": "a", "file": "a", "size": 1, "sha256": "abc"})"), "bad sha256"},
        {CatalogueText(Bundle("a") + "," + Bundle("a")), "duplicate bundle"},
        {CatalogueText(Bundle("a", R"(, "dependencies": ["b"])")), "depends on missing bundle"},
        {CatalogueText(Bundle("a"), R"(, "addresses": {"/etc/passwd": "a"})"), "bad entry name"},
        {CatalogueText(Bundle("a"), R"(, "addresses": {"x.txt": "b"})"), "names a missing bundle"},
        {CatalogueText(Bundle("a"), R"(, "locators": [{"id": "r", "keys": ["y"]}])"),
         "unknown key"},
        {CatalogueText(Bundle("a", R"(, "dependencies": [1])")), "not a text"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Catalogue::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << " / " << error;
    }
}

// ---- the build step --------------------------------------------------------------------------

TEST(ContentBuilderTest, GroupsByTopFolderAndPublishesAMatchingCatalogue) {
    TempFolder tmp("builder");
    auto write = [&](const std::string& name, const std::string& text) {
        // The names contain folders, which an ofstream does not create by itself.
        fs::create_directories((tmp / "in" / name).parent_path());
        std::ofstream(tmp / "in" / name, std::ios::binary) << text;
    };
    write("Config/Card.txt", "cards");
    write("Config/Sub/Deep.json", "{}");
    write("UI Panels/Main.json", "{\"ui\": 1}");
    write("top.txt", "top");
    write(".hidden/x.txt", "hidden");
    write("Resources/server_default_gate.json", "{}");
    // Gives extra settings for the build. The key is the finished bundle name, "ui_panels", and
    // not the folder name "UI Panels". No bundle is called "missing", and the build is expected to
    // drop that dependency and still succeed.
    write("bundles.json", R"({"dependencies": {"ui_panels": ["config", "missing"]}})");

    const auto result = BuildContentBundles(tmp / "in", tmp / "out");
    ASSERT_TRUE(result.ok) << result.error;
    const Catalogue& c = result.catalogue;
    std::vector<std::string> names;
    for (const auto& [name, b] : c.bundles()) names.push_back(name);
    // Bundle names are the top folder in lower case with the space turned into an underscore.
    // "top.txt" lies in no folder and goes to "root", and "Config/Sub" stays within "config".
    EXPECT_EQ(names, (std::vector<std::string>{"config", "root", "ui_panels"}));
    EXPECT_EQ(c.FindBundle("ui_panels")->dependencies, std::vector<std::string>{"config"});
    EXPECT_EQ(c.BundleOf("Config/Sub/Deep")->name, "config");
    EXPECT_EQ(c.BundleOf("top")->name, "root");
    EXPECT_EQ(c.BundleOf("Resources/server_default_gate"), nullptr) << "built-in, not bundled";
    EXPECT_EQ(c.BundleOf(".hidden/x"), nullptr);

    // Opened as binary, because the hash is taken over the exact bytes of the file.
    std::ifstream catalogueFile(tmp / "out" / kCatalogueFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(catalogueFile)), {});
    std::ifstream hashFile(tmp / "out" / kCatalogueHashFile);
    std::string hash;
    // Reads a single word, so a line end after the hash does not matter.
    hashFile >> hash;
    EXPECT_EQ(hash, Sha256Hex(text));
    std::string error;
    auto parsed = Catalogue::Parse(text, error);
    ASSERT_TRUE(parsed) << error;
    // Checks the files on disk against the parsed catalogue, so the size and checksum are shown to
    // describe what was really written.
    for (const auto& [name, b] : parsed->bundles()) {
        std::ifstream in(tmp / "out" / b.file, std::ios::binary);
        auto bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                         std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes->size(), b.size);
        EXPECT_EQ(Sha256Hex(*bytes), b.sha256);
        EXPECT_TRUE(BundleArchive::Read(bytes, error)) << error;
    }

    // The same content builds the same catalogue.
    EXPECT_EQ(BuildContentBundles(tmp / "in", tmp / "again").catalogueText, result.catalogueText);
}

}  // namespace
}  // namespace Platform::Content
