/*
 * Runs single visual parts from components that share no state with one another. Test and DragTest
 * do nothing until one of their methods is called, while TestPhysical, TestTrack and TestRT begin
 * in Start. Work that spans frames is written as a routine, or as a step in Update. TestRT borrows
 * a pooled texture, which it takes in Start and gives back in OnDestroy.
 */
#include "devtools/testkit/VisualProbes.h"

#include <cmath>

#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CardAnimation.h"
#include "battle/presentation/views/SpriteNumber.h"
#include "containers/GLog.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/time/Time.h"
#include "platform/ui/graphics/Image.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace DevTools {

using Qk::GLog;

// ---- Test ---------------------------------------------------------------------------------------

void Test::OnTestClick() {
    auto* arc = area.get();
    if (!prefab || !arc) {
        GLog::LogError("Test: no template or no hand area");
        return;
    }
    Platform::GameObject* go = Platform::Instantiate(prefab.get());
    go->SetActive(true);
    // Only the newest copy is remembered; earlier ones stay in the arc. Inserting at index 0 puts
    // the new copy before them.
    instance = go;
    arc->AddSquare(go->transform(), 0);
}

void Test::LogSpriteRects() const {
    const Platform::Sprite* sprite = mainTexture.get();
    if (!sprite) {
        GLog::LogError("Test: no sprite");
        return;
    }
    const Platform::Rect& r = sprite->rect();
    GLog::LogErrorFormat("rect {0} {1} {2} {3}", r.x, r.y, r.width, r.height);
    // The sprite is its texture's rect: the texture rectangle is the same, its offset zero.
    GLog::LogErrorFormat("textureRect {0} {1} {2} {3}", r.x, r.y, r.width, r.height);
    GLog::LogErrorFormat("textureRectOffset {0} {1}", 0, 0);
    for (const glm::vec2& uv : sprite->uv()) GLog::LogErrorFormat("uv {0} {1}", uv.x, uv.y);
}

Platform::Routine Test::LoadWarZonePicture() {
    auto request =
        Platform::Content::ContentSystem::LoadAssetAsync<Platform::Texture2D>(kWarZonePicture);
    co_await request;
    // Written on every run, so a failed reload turns an earlier success back to false.
    loaded_ = request && request->succeeded() && request->asset();
    if (!loaded_) GLog::LogErrorFormat("Test: {0} did not load", kWarZonePicture);
}

Platform::Routine Test::LogFrames() {
    auto nested = []() -> Platform::Routine {
        GLog::LogErrorFormat("1 {0}", Platform::Time::frameCount());
        co_await Platform::NextFrame();
    };
    // The outer routine resumes only after the nested one has ended. Started in frame 1, this logs
    // "1 1" and then "1 2"; the leading 1 is fixed text.
    co_await nested();
    GLog::LogErrorFormat("1 {0}", Platform::Time::frameCount());
}

// ---- DragTest -----------------------------------------------------------------------------------

DragTest::DragTest() = default;
// Defined here, where ScoreScaleAnimation is complete: the header only declares it, and unique_ptr
// needs the full type to delete the pulse.
DragTest::~DragTest() = default;

void DragTest::OnTest() {
    transform()->SetLocalScale(glm::vec3(1.0f));
    // Assigning a new pulse destroys the one before, so repeated calls restart the motion instead
    // of stacking it. The scale is reset first, so the pulse is built on a transform at one.
    pulse_ = std::make_unique<Battle::Presentation::ScoreScaleAnimation>(
        transform(), stiffness, damping, minScale, maxScale);
    pulse_->SetEnable(true);
}

bool DragTest::pulsing() const {
    return pulse_ && pulse_->isEnabled();
}

void DragTest::Update() {
    if (pulse_) pulse_->Step(Platform::Time::deltaTime());
}

// ---- TestPhysical -------------------------------------------------------------------------------

void TestPhysical::Start() {
    for (size_t i = 0; i < vertexColors.size(); ++i) {
        const Platform::Color& c = vertexColors[i];
        GLog::LogErrorFormat("{0} RGBA({1}, {2}, {3}, {4})", i, c.r, c.g, c.b, c.a);
    }
}

// ---- TestTrack ----------------------------------------------------------------------------------

void TestTrack::Start() {
    StartRoutine(ShowNextFrame());
}

Platform::Routine TestTrack::ShowNextFrame() {
    // The reference is read after the wait, so one set or cleared during that frame still counts.
    co_await Platform::NextFrame();
    if (auto* number = spNum.get())
        number->SetNumber(kShownNumber);
    else
        GLog::LogError("TestTrack: no sprite number");
}

// ---- TestRT -------------------------------------------------------------------------------------

glm::ivec2 TestRT::TextureSize(glm::vec3 size) {
    // The casts drop the fraction: 0.015 units give 1.5 and so 1 pixel, and less than 0.01 gives
    // 0. Depth is ignored.
    return {static_cast<int>(size.x * kPixelsPerUnit), static_cast<int>(size.y * kPixelsPerUnit)};
}

float TestRT::CameraDistance(glm::vec3 size) {
    const float halfFov = glm::radians(kFieldOfView * 0.5f);
    // Half the height over the tangent of half the vertical angle: for a height of 1.8, 0.9 / tan
    // 15° is about 3.36, the distance at which the view is exactly 1.8 high.
    return (size.y * 0.5f) / std::tan(halfFov);
}

void TestRT::Start() {
    auto* target = gameObj.get();
    auto* box = target ? target->GetComponent<Platform::BoxCollider>() : nullptr;
    Platform::Camera* camera = Platform::Camera::main();
    if (!box || !camera) {
        GLog::LogError("TestRT: no box collider or no main camera");
        return;
    }
    const glm::vec3 size = box->size();
    const glm::ivec2 pixels = TextureSize(size);
    texture_ = Platform::TemporaryRenderTextures::Get(pixels.x, pixels.y, 24);
    // The texture's own size gives the camera the aspect size.x / size.y.
    camera->SetTargetTexture(texture_);
    camera->SetFieldOfView(kFieldOfView);
    Platform::Transform* at = camera->transform();
    // The camera keeps its rotation and backs away from the origin; the target's own position is
    // not read.
    at->SetPosition(-at->forward() * CameraDistance(size));
    Platform::RenderCameraByHand(*camera);
    // Disabled after the one render, so later frames do not draw into the texture again.
    camera->SetEnabled(false);
    if (auto* image = uiShow.get()) image->SetTexture(texture_);
}

void TestRT::OnDestroy() {
    if (!texture_) return;
    // An image given another texture since then keeps it. Ours is detached before the release,
    // since the pool may hand it out again.
    if (auto* image = uiShow.get(); image && image->texture() == texture_)
        image->SetTexture(nullptr);
    Platform::TemporaryRenderTextures::Release(texture_);
    texture_.reset();
}

// ---- registrations ------------------------------------------------------------------------------

CLIENT_CLASS(Test, "DevTools.Test", void) {
    c.Mark(UI::ComponentClass::Of<Test>());
    c.Property("prefab", &Test::prefab);
    c.Method("OnTestClick", &Test::OnTestClick);
}
CLIENT_CLASS(DragTest, "DevTools.DragTest", void) {
    c.Mark(UI::ComponentClass::Of<DragTest>());
    c.Property("stiffness", &DragTest::stiffness);
    c.Property("damping", &DragTest::damping);
    c.Property("minScale", &DragTest::minScale);
    c.Property("maxScale", &DragTest::maxScale);
    c.Method("OnTest", &DragTest::OnTest);
}
CLIENT_CLASS(TestPhysical, "DevTools.TestPhysical", void) {
    c.Mark(UI::ComponentClass::Of<TestPhysical>());
}
CLIENT_CLASS(TestTrack, "DevTools.TestTrack", void) {
    c.Mark(UI::ComponentClass::Of<TestTrack>());
}
CLIENT_CLASS(TestRT, "DevTools.TestRT", void) {
    c.Mark(UI::ComponentClass::Of<TestRT>());
    c.Property("gameObj", &TestRT::gameObj);
}

}  // namespace DevTools
