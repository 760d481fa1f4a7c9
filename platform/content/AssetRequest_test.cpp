/*
 * Drives asset loading from start to finish with small PNG, WAV and JSON entries built in memory.
 * The fixture tests put entries into a scripted provider, ask the static ContentSystem for them
 * and then pump it, since a request finishes during a pump and not at the call. Results, reference
 * counts and the shared asset count are read between pumps and releases, so the order of those
 * calls is part of what is tested. The scene test pumps through an engine frame hook, and the last
 * test reads real files through Resources with no pump.
 */
#include "platform/content/AssetRequest.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include <fstream>

#include "platform/content/ContentSystem.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneContent.h"
#include "platform/content/ScriptedContentProvider.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "testing/TempFolder.h"

namespace Platform::Content {
namespace {

// `rgba` must hold width * height * 4 bytes, because libpng is given only the pointer and reads
// that many. A row stride of 0 means the rows follow each other without padding.
std::string Png(int width, int height, const std::vector<uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size it needs, which sizes `out` for the second
    // call.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// Low byte first, as RIFF stores its numbers: 0x1234 becomes 34 12. Put32 keeps the same order by
// writing the low half first.
void Put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, uint16_t(v & 0xffff));
    Put16(s, uint16_t(v >> 16));
}

// The byte rate and block size are derived from the other arguments: 2 channels of 16 bits at 8000
// Hz give 32000 bytes per second and 4 bytes per frame. `samples` must already be packed as
// little-endian, interleaved bytes.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                const std::string& samples, bool withData = true) {
    std::string fmt;
    Put16(fmt, format);
    Put16(fmt, channels);
    Put32(fmt, rate);
    Put32(fmt, rate * channels * bits / 8);
    Put16(fmt, uint16_t(channels * bits / 8));
    Put16(fmt, bits);
    std::string body = "WAVEfmt ";
    // The six fields above add up to 16 bytes.
    Put32(body, uint32_t(fmt.size()));
    body += fmt;
    if (withData) {
        body += "data";
        Put32(body, uint32_t(samples.size()));
        body += samples;
    }
    std::string out = "RIFF";
    // The RIFF size counts everything after itself, so "WAVE" has to be part of `body`.
    Put32(out, uint32_t(body.size()));
    return out + body;
}

class AssetLoadTest : public ::testing::Test {
  protected:
    // Shared with ContentSystem, so a test can change entries and read reference counts while
    // loads are running. Each test gets a new provider, as gtest builds a new fixture for it.
    std::shared_ptr<ScriptedContentProvider> content_ = std::make_shared<ScriptedContentProvider>();
    void SetUp() override { ContentSystem::SetProvider(content_); }
    // ContentSystem is static and outlives the fixture, so the provider is taken out again before
    // the next test.
    void TearDown() override { ContentSystem::SetProvider(nullptr); }
};

TEST_F(AssetLoadTest, DecodesImagesSpritesClipsMaterialsAndJsonAssets) {
    // Two pixels: opaque red, then blue with alpha 128. The alpha below 255 shows that the colour
    // values come back unchanged and not multiplied by it.
    const std::vector<uint8_t> pixels{255, 0, 0, 255, 0, 0, 255, 128};
    content_->Set("UI/icon.png", Png(2, 1, pixels));
    std::string samples;
    // Four samples in two channels make two frames, which at 8000 Hz is the length of 2.0 / 8000
    // seconds expected below. The values include both ends of the 16-bit range.
    for (int16_t v : {0, 16384, -32768, 32767}) Put16(samples, uint16_t(v));
    content_->Set("Sound/click.wav", Wav(1, 2, 8000, 16, samples));
    content_->Set("UI/Main.prefab", R"({"name": "Main", "children": [{"name": "Button"}]})");
    content_->Set("UI/Gray.mat", R"({"shader": "UI/Default_Gray", "keywords": ["UI_GRAY"],
        "floats": {"_Darkness": 0.5}, "colors": {"_Color": [1, 0.5, 0, 1]},
        "vectors": {"_Rect": [1, 2, 3, 4]}, "renderQueue": 2000})");

    auto texture = ContentSystem::LoadAssetAsync<Texture2D>("UI/icon.png");
    // The same address is requested as two types, and each request must yield its own type from
    // the one PNG.
    auto sprite = ContentSystem::LoadAssetAsync<Sprite>("UI/icon.png");
    auto clip = ContentSystem::LoadAssetAsync<AudioClip>("Sound/click.wav");
    auto prefab = ContentSystem::LoadAssetAsync<ObjectTemplateAsset>("UI/Main.prefab");
    auto material = ContentSystem::LoadAssetAsync<Material>("UI/Gray.mat");
    EXPECT_FALSE(texture->isDone());
    ContentSystem::Pump();
    for (const AssetRequestPtr& r :
         std::vector<AssetRequestPtr>{texture, sprite, clip, prefab, material})
        EXPECT_TRUE(r->succeeded()) << r->address() << ": " << r->error();

    EXPECT_EQ(texture->asset()->width(), 2);
    EXPECT_EQ(texture->asset()->height(), 1);
    EXPECT_EQ(texture->asset()->rgba(), pixels);
    EXPECT_EQ(texture->asset()->name(), "UI/icon.png");
    EXPECT_EQ(sprite->asset()->rect(), (Rect{0, 0, 2, 1}));
    EXPECT_EQ(sprite->asset()->texture()->rgba(), pixels);
    EXPECT_EQ(sprite->asset()->name(), "UI/icon.png");
    EXPECT_EQ(clip->asset()->channels(), 2);
    EXPECT_EQ(clip->asset()->frequency(), 8000);
    EXPECT_DOUBLE_EQ(clip->asset()->length(), 2.0 / 8000);
    EXPECT_EQ(prefab->asset()->root["children"][0]["name"], "Button");
    EXPECT_EQ(prefab->asset()->name, "UI/Main.prefab");
    const Material& m = *material->asset();
    EXPECT_EQ(m.shaderName(), "UI/Default_Gray");
    EXPECT_TRUE(m.IsKeywordEnabled("UI_GRAY"));
    EXPECT_EQ(m.GetFloat("_Darkness"), 0.5f);
    EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(m.GetVector("_Rect"), (glm::vec4{1, 2, 3, 4}));
    EXPECT_EQ(m.renderQueue(), 2000);
    EXPECT_EQ(m.name(), "UI/Gray.mat");
    // The request succeeded, yet reading it as a type it was not loaded as gives null and not a
    // wrongly cast pointer.
    EXPECT_EQ(texture->GetAsset<Sprite>(), nullptr) << "typed read of another type";
}

TEST_F(AssetLoadTest, BadBytesFailWithAReasonAndLeaveNothingShared) {
    struct Case {
        const char* address;
        std::string bytes;
        // A part of the error text, searched for and not compared whole. The cut PNG keeps its
        // 8-byte signature and 25-byte header chunk and ends 7 bytes into the next chunk, so
        // checking the header alone would not catch it.
        const char* reason;
    } cases[] = {
        {"a.png", "\x89PNG broken", "not a valid PNG image"},
        {"b.png", Png(1, 1, {1, 2, 3, 4}).substr(0, 40), "not a valid PNG image"},
        {"a.wav", "RIFX....WAVE", "not a RIFF/WAVE file"},
        {"bad.prefab", "{\"name\": ", "malformed JSON"},
        {"a.mat", "[1]", "a material is a JSON object"},
        {"b.mat", R"({"floats": {}})", "a material names its \"shader\""},
    };
    // Must exist before the pump, because the decode failures are logged while it runs.
    LogCapture capture;
    std::vector<AssetRequestPtr> requests;
    for (const Case& c : cases) {
        content_->Set(c.address, c.bytes);
        const std::string_view a = c.address;
        if (a.ends_with(".png")) {
            requests.push_back(ContentSystem::LoadAssetAsync<Texture2D>(a));
        } else if (a.ends_with(".wav")) {
            requests.push_back(ContentSystem::LoadAssetAsync<AudioClip>(a));
        } else if (a.ends_with(".mat")) {
            requests.push_back(ContentSystem::LoadAssetAsync<Material>(a));
        } else {
            requests.push_back(ContentSystem::LoadAssetAsync<ObjectTemplateAsset>(a));
        }
    }
    // This one fails in the provider and never reaches a decoder, so its reason differs from the
    // cases above.
    auto missing = ContentSystem::LoadAssetAsync<TextAsset>("Missing/asset");
    ContentSystem::Pump();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(requests[i]->status(), LoadStatus::Failed) << cases[i].address;
        EXPECT_NE(requests[i]->error().find(cases[i].reason), std::string::npos)
            << cases[i].address << ": " << requests[i]->error();
        EXPECT_TRUE(capture.Contains("cannot decode \"" + std::string(cases[i].address) + "\""));
    }
    EXPECT_NE(missing->error().find("no such asset"), std::string::npos);
    // Checked while the failed requests are still held, so the zero comes from the failures
    // themselves and not from the releases below.
    EXPECT_EQ(AssetLoads::sharedCount(), 0u);
    for (auto& r : requests) ContentSystem::Release(r);
    ContentSystem::Release(missing);
}

TEST_F(AssetLoadTest, ScriptedLatencyPerAddressIncludingNever) {
    // The last argument is the number of pumps until the entry arrives.
    content_->Set("fast", "1", 1);
    content_->Set("slow", "3", 3);
    content_->Set("stuck", "never", ScriptedContentProvider::kNever);
    content_->SetFailure("broken", "disk on fire", 2);
    auto fast = ContentSystem::LoadTextAsync("fast");
    auto slow = ContentSystem::LoadAssetAsync<TextAsset>("slow");
    auto stuck = ContentSystem::LoadTextAsync("stuck");
    auto broken = ContentSystem::LoadTextAsync("broken");
    // Holds the first frame on which each request was seen done. 0 means not done within the ten
    // frames, which is what "stuck" must show.
    std::vector<int> doneAt(4, 0);
    for (int frame = 1; frame <= 10; ++frame) {
        ContentSystem::Pump();
        const bool done[] = {fast->isDone(), slow->isDone(), stuck->isDone(), broken->isDone()};
        for (int i = 0; i < 4; ++i)
            if (done[i] && !doneAt[i]) doneAt[i] = frame;
    }
    EXPECT_EQ(doneAt, (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(slow->asset()->text, "3");
    EXPECT_NE(broken->error().find("disk on fire"), std::string::npos);
    EXPECT_EQ(content_->pendingCount(), 1u);

    // The new latency counts from this call and not from the request: ten pumps have already
    // passed, yet two more are needed.
    content_->SetLatency("stuck", 2);
    ContentSystem::Pump();
    EXPECT_FALSE(stuck->isDone());
    ContentSystem::Pump();
    EXPECT_EQ(stuck->text(), "never");
    // The list needs a single element type, so `slow`, a typed asset request, is released on its
    // own.
    for (auto& r : {fast, stuck, broken}) ContentSystem::Release(r);
    ContentSystem::Release(slow);
    EXPECT_EQ(content_->referenceCount("slow"), 0);
}

TEST_F(AssetLoadTest, RequestsShareOneDecodedAssetUntilTheLastRelease) {
    content_->Set("UI/a.prefab", "{\"v\": 1}");
    auto a = ContentSystem::LoadAssetAsync<ObjectTemplateAsset>("UI/a.prefab");
    auto b = ContentSystem::LoadAssetAsync<ObjectTemplateAsset>("UI/a.prefab");
    auto early = ContentSystem::LoadAssetAsync<ObjectTemplateAsset>("UI/a.prefab");
    ContentSystem::Release(early);  // released before it completed: still completes, failed
    ContentSystem::Pump();
    EXPECT_EQ(a->asset(), b->asset()) << "decoded once";
    EXPECT_EQ(early->status(), LoadStatus::Failed);
    // Three requests were made, but `early` has already given its reference back.
    EXPECT_EQ(content_->referenceCount("UI/a.prefab"), 2);
    EXPECT_EQ(AssetLoads::sharedCount(), 1u);

    ContentSystem::Release(a);
    // Releasing clears only this request's view of the asset; `b` still reads the same decoded
    // object on the next line.
    EXPECT_EQ(a->asset(), nullptr);
    EXPECT_EQ(b->asset()->root["v"], 1);
    ContentSystem::Release(b);
    EXPECT_EQ(content_->referenceCount("UI/a.prefab"), 0);
    EXPECT_EQ(AssetLoads::sharedCount(), 0u);

    LogCapture capture;
    // A second release of the same request is reported in the log and does not crash.
    ContentSystem::Release(b);
    EXPECT_TRUE(capture.Contains("already released"));
}

TEST_F(AssetLoadTest, ScenesLoadByAddressOnLaterFrames) {
    Engine engine;
    // Each Tick runs one pump, so the latencies below count engine frames.
    engine.AddFrameHook([] { ContentSystem::Pump(); });
    content_->Set("Scenes/Login.json", R"({"loadFrames": 1, "objects": [{"name": "LoginRoot"}]})",
                  2);
    // Valid JSON, but "objects" is a number and not a list, so the failure comes from reading the
    // scene and not from parsing.
    content_->Set("Scenes/Bad.json", R"({"objects": 3})");
    auto load = LoadSceneFromContentAsync("Scenes/Login.json", "LoginScene");
    LogCapture capture;
    auto bad = LoadSceneFromContentAsync("Scenes/Bad.json", "BadScene");
    auto missing = LoadSceneFromContentAsync("Scenes/None.json", "NoScene");
    int frames = 0;
    // Waits for `load` only; the other two must have failed by the time it is done. The limit of
    // 10 frames keeps a stuck load from hanging the test.
    while (!load->isDone() && frames < 10) {
        engine.Tick(0.02);
        ++frames;
    }
    ASSERT_EQ(load->status(), LoadStatus::Succeeded) << load->error();
    EXPECT_GE(frames, 2) << "the file arrives on the second frame, the scene after it";
    EXPECT_EQ(SceneManager::Instance().activeScene()->name(), "LoginScene");
    EXPECT_EQ(bad->status(), LoadStatus::Failed);
    EXPECT_EQ(bad->error(), "malformed scene file");
    EXPECT_NE(missing->error().find("no such asset"), std::string::npos);
    EXPECT_EQ(content_->referenceCount("Scenes/Login.json"), 0) << "the file is released";
    EXPECT_TRUE(capture.Contains("scene \"BadScene\": malformed scene file"));
}

TEST(BuiltInResourcesTest, DecodeTypedAssetsSynchronously) {
    TempFolder tmp("resources");
    std::string samples;
    Put16(samples, 16384);
    // The temporary stream closes at the end of the statement, so the file is complete before Load
    // reads it.
    std::ofstream(tmp / "click.wav", std::ios::binary) << Wav(1, 1, 100, 16, samples);
    std::ofstream(tmp / "broken.wav", std::ios::binary) << "RIFF";
    Resources::SetRoot(tmp.path());
    auto clip = Resources::Load<AudioClip>("click.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "click.wav");
    // One mono sample at 100 Hz lasts 0.01 seconds.
    EXPECT_DOUBLE_EQ(clip->length(), 0.01);
    LogCapture capture;
    EXPECT_EQ(Resources::Load<AudioClip>("broken.wav"), nullptr);
    EXPECT_TRUE(capture.Contains("cannot decode \"broken.wav\": not a RIFF/WAVE file"));
    // A path that climbs out of the root gives null.
    EXPECT_EQ(Resources::Load<Texture2D>("../x.png"), nullptr);
    // The root is static state, so it is reset to keep this test's folder from leaking into later
    // ones.
    Resources::SetRoot({});
}

}  // namespace
}  // namespace Platform::Content
