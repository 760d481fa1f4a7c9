// The instancing components: template instances by key and by name, rank logos replaced by the
// latest tier, and web images against the loopback content server (shown, hidden on 404, a body
// that is no image, an oversized body and a silent server).
#include "lobby/dialogs/InstancingComponents.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>

#include "containers/StringMap.h"
#include "data/tables/RankTemplateManager.h"
#include "lobby/dialogs/PooledNodeLoader.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/graphics/Image.h"
#include "testing/ContentServer.h"
#include "testing/TempFolder.h"

namespace Lobby {
namespace {

using namespace std::chrono_literals;

// Installs a loader that needs no resource pools, and gives the tests a host object to attach
// components to. The name of a loaded object shows which key it came from.
class InstancingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::InstallEngineServices(engine);
        // Each load takes two frames and makes an object named after its key.
        PooledNodeLoader::Set(
            [this](int32_t key,
                   std::function<void(Platform::GameObject*)> receiver) -> Platform::Routine {
                // Noted before the first wait, so a load that is later replaced still counts.
                // After the waits the body uses only its parameters, which live in the coroutine
                // frame, and no longer the captured fixture.
                loads.push_back(key);
                co_await Platform::NextFrame();
                co_await Platform::NextFrame();
                receiver(Platform::GameObject::Create("key_" + std::to_string(key)));
            });
        host = Platform::GameObject::Create("host");
    }
    // The loader captures this fixture and sits in static storage, so it must be removed before
    // the fixture goes away.
    void TearDown() override { PooledNodeLoader::Set({}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02);
    }

    Platform::Engine engine;
    std::vector<int32_t> loads;
    Platform::GameObject* host = nullptr;
};

TEST_F(InstancingTest, APrefabKeyLoadsOnceAndZeroKeepsTheInstance) {
    auto* prefab = host->AddComponent<CreatPrefab>();
    prefab->SetPrefabKey(41);
    // A load waits two frames, so six leave room for the component's own steps around it.
    Frames(6);
    ASSERT_NE(prefab->CardBoxObj(), nullptr);
    EXPECT_EQ(prefab->CardBoxObj()->name(), "key_41");
    EXPECT_EQ(prefab->CardBoxObj()->transform()->parent(), host->transform());
    prefab->SetPrefabKey(41);  // unchanged
    // Neither setter call may start a load: `loads` must still hold the single 41 after six more
    // frames.
    prefab->SetPrefabKey(0);   // none: the instance stays
    Frames(6);
    EXPECT_EQ(loads, (std::vector<int32_t>{41}));
    EXPECT_EQ(prefab->CardBoxObj()->name(), "key_41");

    // A template name without its suffix loads the template's address.
    prefab->SetPrefabFullName("Home/KingArt");
    Frames(6);
    ASSERT_EQ(loads.size(), 2u);
    // The expected key belongs to the suffixed address although the setter got the bare name, so
    // the match shows that the suffix was added before the lookup.
    EXPECT_EQ(loads[1], Qk::StringMap::instance().GetKey("Home/KingArt.prefab"));
    EXPECT_EQ(host->transform()->childCount(), 1);  // the first instance went
}

TEST_F(InstancingTest, OfTwoQuickTierChangesTheSecondLogoShows) {
    Config::RankTemplateManager ranks;
    // The two rows differ in their icon, so the name of the instance tells which tier's load was
    // shown.
    ranks.ProcessCSV(
        "ID\tTiers\tMinScore\tMaxScore\tName\tLevel\tIcon\n"
        "1\t1\t0\t300\tr\tIII\ti1\n2\t2\t300\t600\tr\tII\ti2\n");
    auto* logo = host->AddComponent<CreatRankLogo>();
    logo->SetTiersID(1);
    // One frame is fewer than the two a load waits, so tier 1 is still loading when tier 2 is set.
    Frames(1);
    logo->SetTiersID(2);  // before the first logo has loaded
    Frames(6);
    ASSERT_NE(logo->RankLogo(), nullptr);
    EXPECT_EQ(logo->RankLogo()->name(),
              "key_" + std::to_string(ranks.dataIdMap().Find(2)->iconResourceIndex));
    // A count of 2 would mean that the replaced load had still delivered its logo.
    EXPECT_EQ(host->transform()->childCount(), 1);
    logo->SetTiersID(99);  // no row: the logo stays
    Frames(6);
    EXPECT_EQ(logo->RankLogo()->name(),
              "key_" + std::to_string(ranks.dataIdMap().Find(2)->iconResourceIndex));
}

// Encodes a w by h RGBA image in memory. At four bytes a pixel, 4 by 2 is 32 bytes of pixels and
// 64 by 64 is 16384, which as noise stays well above the 2000-byte cap used below.
std::string Png(int w, int h) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    // Noisy pixels: the file does not compress below its size class.
    std::vector<uint8_t> pixels(size_t(w * h * 4));
    // The fixed seed gives the same file on every run. The unsigned product wraps modulo 2^32 by
    // definition, and the byte comes from bits 16 to 23 because the low bits of such a generator
    // repeat quickly.
    uint32_t seed = 12345;
    for (uint8_t& p : pixels) p = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    png_alloc_size_t size = 0;
    // With no buffer libpng only reports the size needed; the second call writes, and `size` then
    // holds the bytes really used.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string png(size, '\0');
    png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr);
    png.resize(size);
    return png;
}

TEST_F(InstancingTest, AWebSpriteShowsAnImageAndHidesOnEveryKindOfFailure) {
    Platform::TempFolder tmp("websprite");
    std::ofstream(tmp / "avatar.png", std::ios::binary) << Png(4, 2);
    std::ofstream(tmp / "big.png", std::ios::binary) << Png(64, 64);
    std::ofstream(tmp / "slow.png", std::ios::binary) << Png(4, 2);
    std::ofstream(tmp / "page.html", std::ios::binary) << "<html></html>";
    Testing::ContentServer server(tmp.path());
    server.SetFault("slow.png", Testing::ContentServer::Fault::Stall);

    struct Case {
        const char* file;
        bool shown;
    };
    // The last case asks for the first address again, after every kind of failure has happened.
    for (const Case c :
         {Case{"avatar.png", true}, Case{"missing.png", false}, Case{"page.html", false},
          Case{"big.png", false}, Case{"slow.png", false}, Case{"avatar.png", true}}) {
        SCOPED_TRACE(c.file);
        // Each case has its own object, so one hidden by a failure cannot affect the next.
        Platform::GameObject* go = Platform::GameObject::CreateUI(std::string("web_") + c.file);
        go->AddComponent<Platform::Image>();
        auto* web = go->AddComponent<LoadSpriteByWebRequset>();
        // Set before the address, which is what starts the download. The cap of 2000 bytes stops
        // big.png, and the 300 ms stall limit stops slow.png long before the 5 s time-out.
        web->options = {.timeout = 5000ms, .stallTimeout = 300ms, .maxBytes = 2000};
        web->SetSpriteUrl(server.baseUrl() + c.file);
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + 10s;
        // Transfers take real time while the component advances only with engine frames, so the
        // loop serves both. The 10 s deadline keeps a download that never ends from hanging the
        // test.
        while (web->runningRoutineCount() > 0 && std::chrono::steady_clock::now() < end) {
            (void)Platform::Content::ContentSystem::webTextures().WaitForTransfer(50ms);
            Frames(1);
        }
        EXPECT_EQ(go->activeSelf(), c.shown);
        // The overall time-out is 5 s, so a shorter run means the stalled transfer was ended by
        // the stall limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        if (!c.shown) continue;
        const auto& sprite = go->GetComponent<Platform::Image>()->sprite();
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->rect().width, 4);
        EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f));
    }
    // A non-web address fails as a download does.
    Platform::GameObject* go = Platform::GameObject::CreateUI("web_file");
    // No image widget is added here, so the object must be hidden without one.
    auto* web = go->AddComponent<LoadSpriteByWebRequset>();
    web->SetSpriteUrl("file:///etc/passwd");
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (web->runningRoutineCount() > 0 && std::chrono::steady_clock::now() < end) {
        (void)Platform::Content::ContentSystem::webTextures().WaitForTransfer(50ms);
        Frames(1);
    }
    EXPECT_FALSE(go->activeSelf());
}

// An address set while the image's object is hidden (a pane shown and filled by one change)
// downloads once the object is shown.
TEST_F(InstancingTest, AnAddressSetWhileHiddenDownloadsWhenShown) {
    Platform::TempFolder tmp("websprite-hidden");
    std::ofstream(tmp / "banner.png", std::ios::binary) << Png(6, 3);
    Testing::ContentServer server(tmp.path());
    Platform::GameObject* pane = Platform::GameObject::CreateUI("pane");
    Platform::GameObject* go = Platform::GameObject::CreateUI("banner");
    go->transform()->SetParent(pane->transform(), false);
    go->AddComponent<Platform::Image>();
    auto* web = go->AddComponent<LoadSpriteByWebRequset>();
    // Hiding the parent leaves the child's own active flag set, yet the child is inactive in the
    // hierarchy.
    pane->SetActive(false);
    web->SetSpriteUrl(server.baseUrl() + "banner.png");
    Frames(2);
    pane->SetActive(true);
    const auto end = std::chrono::steady_clock::now() + 10s;
    // A frame runs before the count is first checked, so a download not yet started when the pane
    // appears cannot end the wait at once.
    do {
        (void)Platform::Content::ContentSystem::webTextures().WaitForTransfer(50ms);
        Frames(1);
    } while (web->runningRoutineCount() > 0 && std::chrono::steady_clock::now() < end);
    const auto& sprite = go->GetComponent<Platform::Image>()->sprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect().width, 6);
    // Hiding the pane never cleared this flag; only a failed download would have.
    EXPECT_TRUE(go->activeSelf());
}

}  // namespace
}  // namespace Lobby
