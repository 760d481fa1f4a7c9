// The visual probes in driven frames: the sprite number one frame after start, the render-texture
// probe's texture size, camera field and distance, the spring pulse, the hand-arc insertion, the
// logged sprite facts and vertex colours, and the timeline probe's exposed reference.
#include "devtools/testkit/VisualProbes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/SpriteNumber.h"
#include "devtools/testkit/TestTrack.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/graphics/Image.h"

namespace DevTools {
namespace {

using Platform::GameObject;

// GoogleTest builds a fresh fixture for each test, so each one starts on its own engine that has
// run no frames.
class VisualProbes : public ::testing::Test {
  protected:
    void Frames(int n) {
        // A fixed step makes timing independent of the machine: 60 ticks are one second of engine
        // time.
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60.0f);
    }
    Platform::Engine engine;
};

TEST_F(VisualProbes, TestTrackShowsItsNumberOneFrameAfterStart) {
    auto* res = GameObject::Create("res")->AddComponent<Battle::Presentation::SpriteNumberRes>();
    for (int i = 0; i < 11; ++i)
        res->numberRes.push_back(Platform::Sprite::Create(Platform::Texture2D::Create(4, 4)));
    auto* numberGo = GameObject::Create("number");
    GameObject::Create("digit")->transform()->SetParent(numberGo->transform(), false);
    numberGo->transform()->GetChild(0)->gameObject()->AddComponent<Platform::SpriteRenderer>();
    auto* number = numberGo->AddComponent<Battle::Presentation::SpriteNumber>();
    number->res = res;
    auto* probe = GameObject::Create("track")->AddComponent<TestTrack>();
    probe->spNum = number;
    Frames(1);  // started: the number waits a frame
    EXPECT_NE(number->number(), 231242);
    Frames(1);
    EXPECT_EQ(number->number(), 231242);
    // 231242 has six digits, so six are shown.
    EXPECT_EQ(number->shown().size(), 6u);
}

TEST_F(VisualProbes, TestRTRendersTheColliderExtentOnceIntoATextureShownByTheImage) {
    auto* cameraGo = GameObject::Create("camera");
    // TestRT takes its camera from Camera::main(), so the test tags one for that lookup.
    cameraGo->SetTag("MainCamera");
    auto* camera = cameraGo->AddComponent<Platform::Camera>();
    auto* target = GameObject::Create("target");
    target->AddComponent<Platform::BoxCollider>()->SetSize({3.2f, 1.8f, 1.0f});
    auto* image = GameObject::Create("image")->AddComponent<Platform::RawImage>();
    // The render log is reached through static calls, not through the fixture's engine; clearing
    // it lets the count below stand for this probe alone.
    Platform::Graphics::ClearLogs();
    auto* probe = GameObject::Create("rt")->AddComponent<TestRT>();
    // Fields can be filled after AddComponent because Start waits for the first tick.
    probe->gameObj = target;
    probe->uiShow = image;
    Frames(1);
    ASSERT_NE(probe->texture(), nullptr);
    EXPECT_EQ(probe->texture()->width(), 320);
    EXPECT_EQ(probe->texture()->height(), 180);
    EXPECT_EQ(image->texture(), probe->texture());
    EXPECT_EQ(camera->targetTexture(), probe->texture());
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 30.0f);
    EXPECT_NEAR(camera->aspect(), 3.2f / 1.8f, 1e-3f);
    // (size.y / 2) / tan 15°, behind the origin along the camera's forward axis.
    const float distance = 0.9f / std::tan(15.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(TestRT::CameraDistance({3.2f, 1.8f, 1.0f}), distance, 1e-4f);
    EXPECT_NEAR(glm::length(cameraGo->transform()->position()), distance, 1e-3f);
    // A length equal to the distance and a dot product of minus that distance together leave one
    // place: straight behind the origin, with no sideways offset.
    EXPECT_NEAR(glm::dot(cameraGo->transform()->position(), cameraGo->transform()->forward()),
                -distance, 1e-3f);
    // The one entry is the render made by hand; the frame itself adds none.
    EXPECT_EQ(Platform::Graphics::cameraRenderLog().size(), 1u);
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(TestRT::TextureSize({0.015f, 2.0f, 0.0f}), glm::ivec2(1, 200));  // whole pixels
    // Compared as a difference, so textures held elsewhere do not matter. DestroyImmediate runs
    // OnDestroy within the call, so no frame is needed before the checks.
    const int inUse = Platform::TemporaryRenderTextures::inUse();
    Platform::DestroyImmediate(probe->gameObject());
    EXPECT_EQ(Platform::TemporaryRenderTextures::inUse(), inUse - 1);
    EXPECT_EQ(image->texture(), nullptr);
}

TEST_F(VisualProbes, TestRTWithoutColliderOrCameraLogsAndRendersNothing) {
    Platform::LogCapture log;
    auto* probe = GameObject::Create("rt")->AddComponent<TestRT>();
    // Both requirements are missing here: the target has no collider and the test makes no camera.
    // Start must return before it takes a texture.
    probe->gameObj = GameObject::Create("bare");
    Frames(1);
    EXPECT_EQ(probe->texture(), nullptr);
    EXPECT_TRUE(log.Contains("TestRT: no box collider or no main camera"));
}

TEST_F(VisualProbes, DragTestPulsesFromScaleOneWithinItsBounds) {
    auto* probe = GameObject::Create("drag")->AddComponent<DragTest>();
    probe->minScale = 0.8f;
    probe->maxScale = 1.3f;
    // OnTest must discard this scale: the pulse is expected to settle at 1, not at 2.
    probe->transform()->SetLocalScale(glm::vec3(2.0f));
    Frames(1);
    EXPECT_FALSE(probe->pulsing());
    probe->OnTest();
    EXPECT_TRUE(probe->pulsing());
    // Both start outside the expected range, so the first sample replaces them. 120 frames are two
    // seconds, in which the default stiffness and damping must bring the scale within 0.05 of one.
    float lowest = 10.0f, highest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const float s = probe->transform()->localScale().x;
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    EXPECT_GE(lowest, 0.8f - 1e-5f);
    EXPECT_GT(highest, 1.0f);                                      // it pulsed
    EXPECT_NEAR(probe->transform()->localScale().x, 1.0f, 0.05f);  // and settles back at one
}

TEST_F(VisualProbes, TestPutsACopyIntoTheArcsFirstSlotAndLogsItsSprite) {
    Platform::LogCapture log;
    auto* arcGo = GameObject::Create("arc");
    arcGo->AddComponent<Platform::BoxCollider>()->SetSize({6.0f, 1.0f, 1.0f});
    auto* arc = arcGo->AddComponent<Battle::Presentation::ArcSquareArea>();
    auto* probe = GameObject::Create("test")->AddComponent<DevTools::Test>();
    probe->prefab = GameObject::Create("card");
    probe->area = arc;
    probe->OnTestClick();
    // The second copy also enters at index 0 and pushes the first to index 1; instance then refers
    // to the second.
    probe->OnTestClick();
    ASSERT_EQ(arc->slots().size(), 2u);
    EXPECT_EQ(arc->IndexOf(probe->instance->transform()), 0);  // the newest goes first

    // The rectangle begins at 16 of 64 pixels and is 32 wide, so u runs from 16/64 = 0.25 to 48/64
    // = 0.75. It covers the full height, so v runs from 0 to 1.
    probe->mainTexture = Platform::Sprite::Create(Platform::Texture2D::Create(64, 32),
                                                  Platform::Rect{16, 0, 32, 32});
    probe->LogSpriteRects();
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "rect 16 0 32 32"));
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "uv 0.25 0"));
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "uv 0.75 1"));
}

TEST_F(VisualProbes, TestLogsTheFrameInsideAndAfterItsNestedRoutine) {
    Platform::LogCapture log;
    auto* probe = GameObject::Create("test")->AddComponent<DevTools::Test>();
    // Brings the frame count to 1 before the routine starts. StartRoutine runs it at once up to
    // its first wait, which logs "1 1"; the next tick resumes it and logs "1 2".
    Frames(1);
    probe->StartRoutine(probe->LogFrames());
    Frames(2);
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "1 1"));
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "1 2"));
}

TEST_F(VisualProbes, TestLoadsTheWarZonePictureThroughTheContentSystem) {
    Platform::InstallEngineServices(engine);
    Platform::Content::ContentSystem::SetProvider(
        std::make_shared<Platform::Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
    auto* probe = GameObject::Create("test")->AddComponent<DevTools::Test>();
    auto load = probe->StartRoutine(probe->LoadWarZonePicture());
    // The number of frames a load takes is not fixed; the limit of 20 turns one that never ends
    // into a failed check instead of a hang.
    for (int i = 0; i < 20 && !load.isDone(); ++i) Frames(1);
    EXPECT_TRUE(load.isDone());
    EXPECT_TRUE(probe->loaded());
    // The provider is set through a static call and would outlast the fixture, so it is taken out
    // again for later tests.
    Platform::Content::ContentSystem::SetProvider(nullptr);
}

TEST_F(VisualProbes, TestPhysicalLogsEachVertexColourWithItsIndex) {
    Platform::LogCapture log;
    auto* probe = GameObject::Create("mesh")->AddComponent<TestPhysical>();
    // Indexes count from 0 in list order, and whole values print without a decimal point.
    probe->vertexColors = {Platform::Color{1, 0, 0, 1}, Platform::Color{0, 0.5f, 1, 1}};
    Frames(1);
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "0 RGBA(1, 0, 0, 1)"));
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "1 RGBA(0, 0.5, 1, 1)"));
}

TEST_F(VisualProbes, TestTrackAssetResolvesItsLightAgainstThePlayingDirector) {
    // Parsing finds the clip type by its name, so it must be registered first.
    TestTrackAsset::Register();
    std::string error;
    auto timeline = Platform::Timeline::TimelineAsset::Parse(
        R"({"tracks": [{"type": "Platform.PlayableTrack", "name": "Probe", "clips": [
            {"start": 0, "duration": 1,
             "asset": {"type": "DevTools.TestTrackAsset", "light": "light"}}]}]})",
        &error);
    ASSERT_NE(timeline, nullptr) << error;
    // The cast succeeds only if parsing used the registered factory and so made a real
    // TestTrackAsset.
    auto asset = std::dynamic_pointer_cast<TestTrackAsset>(timeline->tracks[0]->clips[0].asset);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->light.exposedName, "light");

    auto* directorGo = GameObject::Create("director");
    auto* director = directorGo->AddComponent<Platform::Timeline::PlayableDirector>();
    auto* fallback = GameObject::Create("fallback");
    asset->light.defaultValue = fallback;
    // No table: the default; then the table's object; a destroyed one resolves to none.
    EXPECT_EQ(static_cast<TestTrackBe&>(*asset->CreatePlayable(*director, directorGo)).root.get(),
              fallback);
    auto* lamp = GameObject::Create("lamp");
    // The same asset is used throughout: CreatePlayable resolves on every call, so a table added
    // later takes effect for the next playable.
    directorGo->AddComponent<Platform::Timeline::ExposedPropertyTable>()->SetReferenceValue("light",
                                                                                            lamp);
    // The temporary behaviour lives until the end of the whole expression, so root can still be
    // read through the reference.
    EXPECT_EQ(static_cast<TestTrackBe&>(*asset->CreatePlayable(*director, directorGo)).root.get(),
              lamp);
    Platform::DestroyImmediate(lamp);
    // The table still has an entry for "light", so the destroyed object gives null and not the
    // fallback.
    EXPECT_EQ(static_cast<TestTrackBe&>(*asset->CreatePlayable(*director, directorGo)).root.get(),
              nullptr);
}

}  // namespace
}  // namespace DevTools
