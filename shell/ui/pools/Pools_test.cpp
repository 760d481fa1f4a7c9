// Resource pools: instances per template key with trimming and template release, the release
// passes of loaded sprites, and the small component pool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "containers/StringMap.h"
#include "platform/log/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/Image.h"
#include "shell/ui/UiSupport_testutil.h"
#include "shell/ui/pools/AssetLoader.h"
#include "shell/ui/pools/LogicPrefabPool.h"
#include "shell/ui/pools/PoolResProcessor.h"
#include "shell/ui/pools/SplitResAutoReleasePool.h"
#include "shell/ui/widgets/GraphicWidgets.h"

namespace PoolsTest {

using namespace Platform;
using UI::PoolGameNode;
using UI::PoolResProcessor;

// Pools name instances after this address, so tests compare object names with it and not with the
// Card of the template text.
const char* kCard = "UI/Test/Card.prefab";

class PoolResProcessorTest : public UI::Testing::ContentFixture {
  protected:
    PoolResProcessorTest() {
        content->Add(kCard, R"({"name": "Card", "children": [{"name": "Face"}]})");
    }

    int Key() { return Qk::StringMap::instance().GetKey(kCard); }
    // Asks again until n nodes came, stepping 0.01 s only after an empty one. On an unloaded pool
    // the first request starts the load and counts as a miss; on a loaded pool no time passes. A
    // failed load leaves by ResLoadError.
    std::vector<PoolGameNode> Allocate(int n) {
        std::vector<PoolGameNode> out;
        while (static_cast<int>(out.size()) < n) {
            PoolGameNode node = PoolResProcessor::TryAllocateNodeAsync(Key());
            if (node.node) {
                out.push_back(node);
            } else {
                engine.Tick(0.01);
            }
        }
        return out;
    }
    // All n are taken before the first goes back; freeing each at once would hand out the same
    // instance n times.
    void Pool(int n) {
        for (auto& node : Allocate(n)) node.FreeSelf();
    }
    // Looked up on each call, because Clear(false) forgets the pool and a kept pointer would show
    // the old one.
    std::shared_ptr<UI::PoolGameObject> pool() {
        return PoolResProcessor::GetPoolGameObject(Key());
    }
};

// Follows one instance through request, return and reuse. The reference count goes 1, 0, 1, the
// last because the final node is dropped without FreeSelf, and one load serves all three requests.
TEST_F(PoolResProcessorTest,
       FirstRequestStartsTheLoadAndALaterOneGetsAnInstanceNamedAfterTheAddress) {
    PoolGameNode first = PoolResProcessor::TryAllocateNodeAsync(kCard);
    EXPECT_FALSE(first.node);
    EXPECT_TRUE(first.attachPool);
    EXPECT_EQ(content->loads(kCard), 1);
    engine.Tick(0.1);
    PoolGameNode node = PoolResProcessor::TryAllocateNodeAsync(kCard);
    ASSERT_TRUE(node.valid());
    EXPECT_EQ(node.node->name(), kCard);
    EXPECT_NE(node.node->transform()->Find("Face"), nullptr);
    EXPECT_EQ(node.node->scene(), engine.sceneManager().dontDestroyOnLoadScene());
    GameObject* made = node.get();
    node.FreeSelf();
    EXPECT_FALSE(made->activeSelf());
    EXPECT_EQ(PoolResProcessor::TryAllocateNodeAsync(kCard).get(), made);  // reused, not made again
    EXPECT_TRUE(made->activeSelf());
    EXPECT_EQ(pool()->referenceCount(), 1);
    EXPECT_EQ(content->loads(kCard), 1);

    LogCapture log;
    PoolGameNode empty;
    empty.FreeSelf();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "PoolResProcessor.PoolGameNode FreeSelf Error:IsNull!"));
}

// With 9 idle, a visit frees min(9 / 2 + 1, 4) = 4, the next min(5 / 2 + 1, 4) = 3, and the last
// 2; with 3 idle, 2 and then 1 go. The template is released by AutoFree along with the last
// instance, long before the 100 s limit.
TEST_F(PoolResProcessorTest, IdlePoolsLoseInstancesPerVisitAndReleaseTheTemplateWithTheLast) {
    // Idle counts seen after each trimming visit, one frame of 1 s apart, once idle for > 10 s.
    const struct {
        int pooled;
        std::vector<size_t> afterVisits;
    } cases[] = {{9, {5, 2, 0}}, {3, {1, 0}}};
    for (const auto& c : cases) {
        // Gives the case a new pool with its counters at zero. The release count is read after
        // this, so releases of the earlier case do not matter.
        PoolResProcessor::Clear(false);
        Pool(c.pooled);
        ASSERT_EQ(pool()->idleCount(), static_cast<size_t>(c.pooled));
        const int releasesBefore = content->releases(kCard);
        engine.Tick(10.0);  // idle for exactly 10 s: not yet
        EXPECT_EQ(pool()->idleCount(), static_cast<size_t>(c.pooled));
        for (size_t i = 0; i < c.afterVisits.size(); ++i) {
            // A step of 1 s outlasts the 0.2 s pause after a freeing visit, so each step brings
            // the next visit.
            engine.Tick(1.0);
            EXPECT_EQ(pool()->idleCount(), c.afterVisits[i]) << c.pooled << " visit " << i;
            const bool last = i + 1 == c.afterVisits.size();
            EXPECT_EQ(content->releases(kCard), releasesBefore + (last ? 1 : 0))
                << c.pooled << " visit " << i;
        }
        EXPECT_FALSE(pool()->hasTemplateLoad());
    }
}

// Idle time is scaled by handed-out over handed-out plus twice the misses, here 2 / 10, so
// trimming starts after more than 50 s of real time instead of 10.
TEST_F(PoolResProcessorTest, HandedOutInstancesAndFrequentMissesKeepAPoolBusy) {
    auto held = Allocate(3);  // the load and three new instances: four misses
    held.back().FreeSelf();   // two handed out, one idle
    ASSERT_EQ(pool()->allocMissCount(), 4);
    engine.Tick(50.0);  // 50 x 2 / (2 + 8) = 10 s: not idle enough
    EXPECT_EQ(pool()->idleCount(), 1u);
    engine.Tick(1.0);  // 10.2 s
    EXPECT_EQ(pool()->idleCount(), 0u);
    EXPECT_TRUE(pool()->hasTemplateLoad());  // instances are handed out: the template stays
}

// Neither preheating nor the load check stamps a time, so idleness counts from zero: 0.1 + 99.8 +
// 0.1 = 100.0 s does not exceed ten times s_freeTime, and 0.2 s more does. The release then comes
// from Clear, called by DoAutoFree.
TEST_F(PoolResProcessorTest, ALoadedTemplateWithoutInstancesIsReleasedAfterMoreThan100IdleSeconds) {
    PoolResProcessor::PreheatNode(kCard);
    engine.Tick(0.1);
    EXPECT_TRUE(PoolResProcessor::CheckLoadEnable(Key()));
    engine.Tick(99.8);
    engine.Tick(0.1);
    EXPECT_TRUE(pool()->hasTemplateLoad());
    engine.Tick(0.2);
    EXPECT_FALSE(pool()->hasTemplateLoad());
    EXPECT_EQ(content->releases(kCard), 1);
}

// While s_IsFreePoolObject is off, Trim only sleeps in waits of 1 s, so 21 s pass without a visit.
// Once it is on, one visit frees min(2 / 2 + 1, 4) = 2, and with s_IsFreeRes off AutoFree keeps
// the template of the emptied pool.
TEST_F(PoolResProcessorTest, NoTrimmingWhileSwitchedOffAndNoReleaseWhileTemplatesAreKept) {
    Pool(2);
    PoolResProcessor::s_IsFreePoolObject = false;
    engine.Tick(20.0);
    engine.Tick(1.0);
    EXPECT_EQ(pool()->idleCount(), 2u);
    PoolResProcessor::s_IsFreePoolObject = true;
    PoolResProcessor::s_IsFreeRes = false;
    engine.Tick(1.0);
    engine.Tick(1.0);
    EXPECT_EQ(pool()->idleCount(), 0u);
    EXPECT_TRUE(pool()->hasTemplateLoad());
    // The switches are static and outlive the test, so they go back to their defaults. The checks
    // above are EXPECTs, which do not leave the test early, so this line is reached even when one
    // fails.
    PoolResProcessor::s_IsFreeRes = true;
}

// The first request starts the load and gets nothing, so the callback can only run in a later
// frame. It runs once, because LoadNode ends after handing over.
TEST_F(PoolResProcessorTest, LoadNodeWaitsForTheTemplateAndHandsOverAnInstance) {
    PoolGameNode got;
    int calls = 0;
    auto* host = GameObject::Create("host")->AddComponent<UI::PoolResProcessorRunner>();
    host->StartRoutine(PoolResProcessor::LoadNode(Key(), [&](PoolGameNode node) {
        ++calls;
        got = node;
    }));
    EXPECT_EQ(calls, 0);
    Frames(3);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got.valid());
    EXPECT_EQ(got.node->name(), kCard);
}

// The first request starts load 1; after that fails, the next one throws and drops the handle, and
// the one after starts load 2. LoadNode then joins load 2 and turns its failure into a log line
// and an empty node instead of an exception.
TEST_F(PoolResProcessorTest, AFailedLoadThrowsOnceAndTheNextRequestTriesAgain) {
    content->AddFailing("UI/Test/Gone.prefab");
    const int key = Qk::StringMap::instance().GetKey("UI/Test/Gone.prefab");
    EXPECT_FALSE(PoolResProcessor::TryAllocateNodeAsync(key).node);
    engine.Tick(0.1);
    EXPECT_THROW(PoolResProcessor::TryAllocateNodeAsync(key), UI::ResLoadError);
    EXPECT_FALSE(PoolResProcessor::TryAllocateNodeAsync(key).node);  // a new load
    EXPECT_EQ(content->loads("UI/Test/Gone.prefab"), 2);

    LogCapture log;
    bool called = false;
    auto* host = GameObject::Create("host")->AddComponent<UI::PoolResProcessorRunner>();
    host->StartRoutine(PoolResProcessor::LoadNode(key, [&](PoolGameNode node) {
        called = true;
        EXPECT_FALSE(node.node);
    }));
    Frames(3);
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.Has(LogLevel::Error, "没有找到对应资源，请检查资源名"));
}

// The 0 is overwritten by the last key, which leaves Card and Other. The first check starts Card
// and stops there, the second finds Card loaded and starts Other, and the third finds both loaded.
TEST_F(PoolResProcessorTest, LoadCheckOfAListDropsEmptyKeysAndStopsAtTheFirstNotLoaded) {
    content->Add("UI/Test/Other.prefab", "{}");
    std::vector<int> keys{Key(), 0, Qk::StringMap::instance().GetKey("UI/Test/Other.prefab")};
    EXPECT_FALSE(PoolResProcessor::CheckLoadEnable(keys, true));
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(content->loads("UI/Test/Other.prefab"), 0);  // not started: the first was not loaded
    engine.Tick(0.1);
    EXPECT_FALSE(PoolResProcessor::CheckLoadEnable(keys, true));
    engine.Tick(0.1);
    EXPECT_TRUE(PoolResProcessor::CheckLoadEnable(keys, true));
}

// ---- sprites ----------------------------------------------------------------------------------

struct Sprite {
    std::string name;
};

class SpriteHolder : public Component {
  public:
    std::shared_ptr<Sprite> sprite;
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
};

class SplitResAutoReleasePoolTest : public UI::Testing::ContentFixture {
  protected:
    SplitResAutoReleasePoolTest() {
        // Decoders are registered per type, this one for the struct above. It joins address and
        // text so that a test can tell which content was decoded, and it leaves the error text
        // unused since it accepts any bytes.
        UI::AssetLoader::RegisterDecoder(
            typeid(Sprite), [](const std::string& address, const std::string& text, std::string&) {
                return std::any(std::make_shared<Sprite>(Sprite{address + ":" + text}));
            });
        content->Add("Atlas/Icon.png", "pixels");
        content->Add("Atlas/Frame.png", "frame");
        pool = GameObject::Create("SplitResAutoReleasePool")
                   ->AddComponent<UI::SplitResAutoReleasePool>();
    }
    int Key(const char* a) { return Qk::StringMap::instance().GetKey(a); }
    UI::SplitResAutoReleasePool* pool;
};

// An asset stays for as long as the component it was loaded for lives, whether or not that still
// shows it: kept drops its sprite and Icon survives two passes, while Frame goes on the first pass
// after gone is destroyed.
TEST_F(SplitResAutoReleasePoolTest, ASpriteOfADestroyedImageIsReleasedOnTheNextPassOnly) {
    auto* kept = GameObject::Create("kept")->AddComponent<SpriteHolder>();
    auto* gone = GameObject::Create("gone")->AddComponent<SpriteHolder>();
    kept->StartRoutine(pool->YieldLoadSprite<Sprite>(Key("Atlas/Icon.png"), kept));
    gone->StartRoutine(pool->YieldLoadSprite<Sprite>(Key("Atlas/Frame.png"), gone));
    Frames(2);
    ASSERT_TRUE(kept->sprite);
    EXPECT_EQ(kept->sprite->name, "Atlas/Icon.png:pixels");
    kept->SetSprite(nullptr);  // shows something else: the sprite stays for it
    Destroy(gone->gameObject());
    // A frame alone releases nothing here; that takes a pass, which Clear runs below.
    engine.Tick(0.1);
    EXPECT_EQ(content->releases("Atlas/Frame.png"), 0);
    pool->Clear();
    EXPECT_EQ(content->releases("Atlas/Frame.png"), 1);
    EXPECT_EQ(content->releases("Atlas/Icon.png"), 0);
    EXPECT_EQ(pool->assetCount(), 1u);
    pool->Clear();
    EXPECT_EQ(content->releases("Atlas/Icon.png"), 0);
}

// The same rule with a real Image. Platform::Sprite is spelled out because plain Sprite means the
// struct above.
TEST_F(SplitResAutoReleasePoolTest, TheInterfaceImageTakesItsSpriteAndHoldsItWhileItLives) {
    UI::AssetLoader::RegisterDecoder(
        typeid(Platform::Sprite), [](const std::string&, const std::string&, std::string&) {
            return std::any(Platform::Sprite::Create(Platform::Texture2D::Create(4, 4)));
        });
    auto* image = GameObject::CreateUI("icon")->AddComponent<Image>();
    image->StartRoutine(pool->YieldLoadSprite<Platform::Sprite>(Key("Atlas/Icon.png"), image));
    Frames(2);
    ASSERT_TRUE(image->sprite());
    pool->Clear();
    EXPECT_EQ(content->releases("Atlas/Icon.png"), 0);
    Destroy(image->gameObject());
    engine.Tick(0.1);
    pool->Clear();
    EXPECT_EQ(content->releases("Atlas/Icon.png"), 1);
}

// A load with a null holder gives an invalid handle. A manual load names no holder and keeps its
// asset until UnLoadManual and a pass after it.
TEST_F(SplitResAutoReleasePoolTest, ManualHoldersKeepAnAssetAndPassesRunEveryReleasePeriod) {
    EXPECT_FALSE(pool->LoadResNode<Sprite>(Key("Atlas/Icon.png"), nullptr).isValid());
    auto handle = pool->LoadResNodeManual<Sprite>("Atlas/Icon.png");
    engine.Tick(0.1);
    ASSERT_TRUE(handle.isComplete());
    EXPECT_EQ(handle.GetRes<Sprite>()->name, "Atlas/Icon.png:pixels");
    pool->autoReleaseTime = 1.0f;
    // Twelve frames are longer than a release period, so this shows that a pass spares an asset
    // still held by hand.
    Frames(12);
    EXPECT_EQ(content->releases("Atlas/Icon.png"), 0);
    pool->Clear();  // a pass now restarts the period
    pool->UnLoadManual(handle);
    // Counted from the Clear above: nine frames fall short of the period, and the tenth runs the
    // pass that releases.
    Frames(9);
    EXPECT_EQ(content->releases("Atlas/Icon.png"), 0);
    Frames(1);
    EXPECT_EQ(content->releases("Atlas/Icon.png"), 1);
    EXPECT_EQ(pool->assetCount(), 0u);
}

// ---- LogicPrefabPool --------------------------------------------------------------------------

class Bullet : public Component {};

// 32 are made and one is handed out, leaving 31. Free brings the pool back to 32 and the next
// Allocate returns the same instance, so FreePool starts from 31.
TEST(LogicPrefabPoolTest, AnEmptyPoolMakes32AndFreedInstancesWaitResetUnderTheParent) {
    Engine engine;
    auto* parent = GameObject::Create("parent");
    auto* tmpl = GameObject::Create("bullet")->AddComponent<Bullet>();
    UI::LogicPrefabPool<Bullet> pool(tmpl, parent->transform());
    Bullet* b = pool.Allocate();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pool.count(), 31u);
    EXPECT_EQ(b->transform()->parent(), nullptr);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    b->transform()->SetLocalPosition({3, 4, 5});
    pool.Free(b);
    EXPECT_EQ(b->transform()->parent(), parent->transform());
    EXPECT_EQ(b->transform()->localPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(pool.Allocate(), b);
    pool.FreePool(0.1f);  // ceil(31 x 0.1) = 4
    EXPECT_EQ(pool.count(), 27u);
    pool.Clear();
    EXPECT_EQ(pool.count(), 0u);
}

// The share is taken of the percentage as written (0.1, not the float 0.100000001).
TEST(LogicPrefabPoolTest, FreePoolDestroysTheCeilingOfTheWrittenShare) {
    Engine engine;
    auto* parent = GameObject::Create("parent");
    auto* tmpl = GameObject::Create("bullet")->AddComponent<Bullet>();
    // As a float, 0.07f lies slightly above 0.07, so 100 times it would round up to 8; the case
    // wants 7 gone and 93 left. A fraction still costs a whole instance: 7 x 0.01 = 0.07 frees 1.
    // A share below 0 frees nothing, one above 1 everything.
    const struct {
        int count;
        float percent;
        size_t left;
    } cases[] = {
        {10, 0.1f, 9},    {10, 0.2f, 8},   {10, 0.3f, 7}, {50, 0.3f, 35}, {25, 0.6f, 10},
        {100, 0.07f, 93}, {31, 0.1f, 27},  {3, 0.5f, 1},  {7, 0.01f, 6},  {10, 0.0f, 10},
        {10, 1.0f, 0},    {10, -1.0f, 10}, {10, 2.0f, 0},
    };
    for (const auto& c : cases) {
        UI::LogicPrefabPool<Bullet> pool(tmpl, parent->transform());
        pool.Preheat(c.count);
        pool.FreePool(c.percent);
        EXPECT_EQ(pool.count(), c.left) << c.count << " x " << c.percent;
        pool.Clear();
    }
}

}  // namespace PoolsTest

// The client's pictures are PNG files; without a built-in decoder no bound icon ever showed.
class PictureDecoderTest : public UI::Testing::ContentFixture {
  protected:
    PictureDecoderTest() { UI::AssetLoader::RegisterDefaultDecoders(); }
    // Reads the whole file in binary mode, so that no byte is changed on the way. A file that
    // cannot be opened gives an empty string, which the size check in the test below catches.
    static std::string ShippedPicture() {
        std::ifstream in(
            std::string(CLIENT_CONTENT_DIR) + "/Atalas/RoleHeadIcon/role_head_icon_default.png",
            std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(PictureDecoderTest, APngLoadsAsASpriteOverItsWholeTextureAndOtherBytesFailWithAReason) {
    const std::string png = ShippedPicture();
    ASSERT_GT(png.size(), 8u);
    content->Add("Atalas/Head.png", png);
    // The first half still begins like a PNG, so the failure has to come from the missing rest.
    content->Add("Atalas/Broken.png", png.substr(0, png.size() / 2));
    auto good = UI::AssetLoader::Load<Platform::Sprite>("Atalas/Head.png");
    auto texture = UI::AssetLoader::Load<Platform::Texture2D>("Atalas/Head.png");
    auto bad = UI::AssetLoader::Load<Platform::Sprite>("Atalas/Broken.png");
    Frames(3);
    // Done means ended, not succeeded: the broken picture has to be done too.
    ASSERT_TRUE(good->isDone() && texture->isDone() && bad->isDone());
    const auto sprite = good->Get<Platform::Sprite>();
    ASSERT_TRUE(sprite && sprite->texture());
    EXPECT_GT(sprite->texture()->width(), 0);
    EXPECT_EQ(sprite->rect().width, float(sprite->texture()->width()));
    ASSERT_TRUE(texture->Get<Platform::Texture2D>());
    EXPECT_EQ(texture->Get<Platform::Texture2D>()->height(), sprite->texture()->height());
    EXPECT_FALSE(bad->Get<Platform::Sprite>());
    EXPECT_EQ(bad->error(), "not a valid PNG image");
    for (const auto& load : {good, texture, bad}) UI::AssetLoader::Release(load);
}

namespace PoolsTest {

// Gray images load the shipped gray material through the release pool: without a material
// decoder among the defaults the load failed and the image stayed in colour.
TEST_F(PictureDecoderTest, TheShippedGrayMaterialGraysAnImageThroughTheDefaultDecoders) {
    using Framework::UI::ImageReplace;
    const std::string address(ImageReplace::kGrayMaterialAddress);
    std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/" + address, std::ios::binary);
    content->Add(address, std::string(std::istreambuf_iterator<char>(in), {}));
    GameObject::Create("SplitResAutoReleasePool")->AddComponent<UI::SplitResAutoReleasePool>();
    auto* go = GameObject::CreateUI("icon");
    auto* replace = go->AddComponent<ImageReplace>();
    Frames(1);
    // Set up before the gray switch, so that the assertion below can print the message of a failed
    // load.
    LogCapture log;
    replace->SetSetGray(true);
    Frames(3);
    const auto& material = go->GetComponent<Image>()->material();
    ASSERT_TRUE(material) << (log.entries().empty() ? "" : log.entries()[0].text);
    EXPECT_EQ(material->shaderName(), "UI/Default_Gray");
    EXPECT_TRUE(material->IsKeywordEnabled("UI_GRAY"));
    replace->SetSetGray(false);
    EXPECT_FALSE(go->GetComponent<Image>()->material());
}

// A picture whose load was under way when its widget was hidden (a window's tab hidden by its
// binding right after the window was made) loads once the widget is shown again: the hidden
// widget's routines end, and the load had been lost, leaving a white block.
TEST_F(PictureDecoderTest, APictureHiddenWhileItLoadsLoadsWhenShownAgain) {
    using Framework::UI::ImageReplace;
    content->Add("Atalas/Head.png", ShippedPicture());
    GameObject::Create("SplitResAutoReleasePool")->AddComponent<UI::SplitResAutoReleasePool>();
    auto* go = GameObject::CreateUI("icon");
    auto* replace = go->AddComponent<ImageReplace>();
    Frames(1);
    // The name leaves out the .png under which the content was added.
    replace->SetSpriteName("Atalas/Head");
    go->SetActive(false);  // before the load has ended
    // As many frames as the shown image gets below, so the sprite is missing because the image is
    // hidden, not for lack of time.
    Frames(3);
    EXPECT_FALSE(go->GetComponent<Image>()->sprite());
    // The name is not set again: the image loads from the one it kept.
    go->SetActive(true);
    Frames(3);
    EXPECT_TRUE(go->GetComponent<Image>()->sprite());
}

// A list's cell template is hidden, so its picture never loads; its copies (the cells) load it
// when shown (they had come out without the name, as white blocks).
TEST_F(PictureDecoderTest, ACopyOfAHiddenPictureLoadsItWhenShown) {
    using Framework::UI::ImageReplace;
    content->Add("Atalas/Head.png", ShippedPicture());
    GameObject::Create("SplitResAutoReleasePool")->AddComponent<UI::SplitResAutoReleasePool>();
    auto* cell = GameObject::CreateUI("cell");
    cell->SetActive(false);
    cell->AddComponent<Image>();
    cell->AddComponent<ImageReplace>()->SetSpriteName("Atalas/Head");
    Frames(2);
    // Copied after the name was set, so the copy carries the name with it, and showing the copy is
    // enough to start the load.
    GameObject* copy = Platform::Instantiate(cell, nullptr, false);
    copy->SetActive(true);
    Frames(3);
    EXPECT_TRUE(copy->GetComponent<Image>()->sprite());
    EXPECT_EQ(copy->GetComponent<ImageReplace>()->SpriteName(), "Atalas/Head");
    EXPECT_FALSE(cell->GetComponent<Image>()->sprite());
}

}  // namespace PoolsTest
