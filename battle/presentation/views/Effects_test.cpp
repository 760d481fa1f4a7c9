// Camera blurs, the blurred background, the shader drivers and the small template components.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/presentation/views/CameraEffects.h"
#include "battle/presentation/views/RTQuadSystem.h"
#include "battle/presentation/views/ShaderDrivers.h"
#include "battle/presentation/views/SmallComponents.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/NamedLayers.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/ui/controls/Toggle.h"
#include "shell/GameRoot.h"

namespace Battle::Presentation {
namespace {

using Platform::GameObject;
using Platform::Graphics::blitLog;

// GoogleTest builds a new fixture for each test, so no test shares its engine_ with another. The
// blit and render logs belong to the platform and not to the fixture, which is why SetUp has to
// clear them.
class EffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The expected sizes of the blur tests are derived from this resolution.
        Platform::Screen::SetResolution(1080, 1920);
        Platform::Graphics::ClearLogs();
    }
    // Adds T to a new object while it is inactive, so settings are in place before Awake.
    template <typename T, typename Setup>
    T* Add(const char* name, Setup setup) {
        // The component is returned after activation, so callers get it already awake and with its
        // settings applied.
        auto* go = GameObject::Create(name);
        go->SetActive(false);
        auto* c = go->AddComponent<T>();
        setup(*c);
        go->SetActive(true);
        return c;
    }
    Platform::Camera* MakeCamera(const char* name, const char* tag) {
        auto* go = GameObject::Create(name);
        go->SetTag(tag);
        return go->AddComponent<Platform::Camera>();
    }
    // The spread of every pass of `pass`, in draw order.
    static std::vector<float> Spreads(int pass) {
        // Plain copies do not show up under pass 0: the Blur case without iterations draws one
        // blit and still expects this list to be empty.
        std::vector<float> out;
        for (const auto& b : blitLog())
            if (b.pass == pass) out.push_back(b.values.GetFloat(kDownSampleValue));
        return out;
    }
    Platform::Engine engine_;
};

// ---- blurs ------------------------------------------------------------------------------------

struct BlurCase {
    // The label becomes part of the test's name, so it must be unique and consist of letters,
    // digits or underscores.
    const char* label;
    bool virtualEffect;
    int iterations;
    // With a spread of 3 and two down-samplings the value is 3 / 4 = 0.75, 4 being the factor by
    // which each side shrinks.
    std::vector<float> downSampleSpread;  // pass 0
    // Both components start from the same 0.75. Blur adds 1 per iteration, which gives 1.75 and
    // 2.75; VirtualEffectScr adds 3, which gives 3.75 and 6.75.
    std::vector<float> iterationSpreads;  // pass 1 (pass 2 the same)
    // Three iterations make 8: one down-sampling, two passes for each iteration and the final
    // copy.
    size_t blits;
};

// One test body serves both blur components, so their differences stand side by side in the table
// of cases.
class BlurSpreadTest : public EffectsTest, public ::testing::WithParamInterface<BlurCase> {};

TEST_P(BlurSpreadTest, PassesAndSpreads) {
    const BlurCase& c = GetParam();
    auto* camera = MakeCamera("camera", "MainCamera");
    // Both branches use the same down-sampling and spread, so any difference in the expected
    // numbers comes from the component and the iteration count.
    if (c.virtualEffect) {
        auto* v = camera->gameObject()->AddComponent<VirtualEffectScr>();
        v->CurShader = "Hidden/VirtualBlur";
        v->DownSampleNum = 2;
        v->BlurSpreadSize = 3.0f;
        v->BlurIterations = c.iterations;
    } else {
        auto* b = camera->gameObject()->AddComponent<Blur>();
        b->_blurShader = "Hidden/Blur";
        b->_downSample = 2;
        b->_blurSpreadSize = 3.0f;
        b->_blurIterations = c.iterations;
    }
    // Rendering by hand puts exactly one frame into the log; no Tick is involved.
    Platform::RenderCameraByHand(*camera);

    // Comparing floats for equality works here because all the values are multiples of 0.25, which
    // binary floats hold exactly.
    EXPECT_EQ(Spreads(0), c.downSampleSpread);
    EXPECT_EQ(Spreads(1), c.iterationSpreads);
    EXPECT_EQ(Spreads(2), c.iterationSpreads);
    // The count is asserted because the lines below index into the log, which would be invalid if
    // it were empty.
    ASSERT_EQ(blitLog().size(), c.blits);
    if (!c.downSampleSpread.empty()) {
        // Shifting by 2 gives 270 by 480. Cases without a down-sampling pass are left out, since
        // their first blit is the copy to the screen.
        EXPECT_EQ(blitLog()[0].destinationWidth, 1080 >> 2);
        EXPECT_EQ(blitLog()[0].destinationHeight, 1920 >> 2);
    }
    EXPECT_TRUE(blitLog().back().shaderName.empty());  // the last step is a copy
    EXPECT_EQ(blitLog().back().destinationId, 0u);     // to the screen
    // Each temporary texture taken during the frame must have been given back, or the count would
    // grow with every frame.
    EXPECT_EQ(Platform::TemporaryRenderTextures::inUse(), 0);
}

// The cases with 0 iterations show where the two differ: Blur goes straight to the copy, one blit,
// while VirtualEffectScr still down-samples first, two blits.
INSTANTIATE_TEST_SUITE_P(
    Blurs, BlurSpreadTest,
    ::testing::Values(BlurCase{"Blur3", false, 3, {0.75f}, {0.75f, 1.75f, 2.75f}, 8},
                      BlurCase{"Virtual3", true, 3, {0.75f}, {0.75f, 3.75f, 6.75f}, 8},
                      BlurCase{"BlurNoIterationCopies", false, 0, {}, {}, 1},
                      BlurCase{"VirtualNoIterationDownSamples", true, 0, {0.75f}, {}, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EffectsTest, BlurWithoutShaderCopiesAndForgetsItsMaterialWhenDisabled) {
    auto* camera = MakeCamera("camera", "MainCamera");
    auto* blur = camera->gameObject()->AddComponent<Blur>();
    Platform::RenderCameraByHand(*camera);
    // With no shader name the picture must still reach the screen, so a single copy without a
    // shader is expected.
    ASSERT_EQ(blitLog().size(), 1u);
    EXPECT_TRUE(blitLog()[0].shaderName.empty());

    blur->_blurShader = "Hidden/Blur";
    Platform::RenderCameraByHand(*camera);
    // The material appears only once a shader name is set and a frame is rendered. Asserting it
    // here makes the null after disabling meaningful.
    ASSERT_NE(blur->BlurMat(), nullptr);
    blur->SetEnabled(false);
    EXPECT_EQ(blur->BlurMat(), nullptr);
}

TEST_F(EffectsTest, GreyEffectDrawsThroughItsShaderWithItsSizes) {
    auto* camera = MakeCamera("camera", "MainCamera");
    auto* grey = camera->gameObject()->AddComponent<CameraGrayEffectScr>();
    // ShaderName is left alone, so the shader expected below is the component's default. The two
    // sizes differ, so a mix-up of the two shader values would show.
    grey->graySize = 0.5f;
    grey->grayGraphSize = 2.0f;
    Platform::RenderCameraByHand(*camera);
    ASSERT_EQ(blitLog().size(), 1u);
    EXPECT_EQ(blitLog()[0].shaderName, "Unlit/CameraGray");
    EXPECT_FLOAT_EQ(blitLog()[0].values.GetFloat("_GraySize"), 0.5f);
    EXPECT_FLOAT_EQ(blitLog()[0].values.GetFloat("_GrayGraphSize"), 2.0f);
}

// ---- blurred background -----------------------------------------------------------------------

TEST_F(EffectsTest, BothBlursAreOnExactlyWhileAPanelIsAttached) {
    auto* mainCamera = MakeCamera("main", "MainCamera");
    auto* mainBlur = mainCamera->gameObject()->AddComponent<Blur>();
    auto* uiCamera = MakeCamera("ui", std::string(Platform::kUICameraTag).c_str());
    // Both blurs are added enabled, so it takes the manager to switch them off in the first frame.
    auto* uiBlur = uiCamera->gameObject()->AddComponent<Blur>();
    auto* attach = GameObject::Create("topAttach");
    auto* manager = GameObject::Create("blur manager")->AddComponent<BackgroundBlurManager>();
    manager->topAttach = attach->transform();
    // The instance is expected before any frame has run, so it is set as the component wakes.
    EXPECT_EQ(BackgroundBlurManager::s_instance, manager);
    engine_.Tick(0.02);
    // The manager has found both cameras' blurs by itself; nothing passed them in.
    ASSERT_EQ(manager->blurArray().size(), 2u);
    EXPECT_FALSE(mainBlur->enabled());
    EXPECT_FALSE(uiBlur->enabled());

    // A panel whose canvas attacher would move it elsewhere.
    auto* panel = GameObject::Create("panel");
    // The panel is built while inactive so that the attacher and the blur component are both
    // present when it wakes. Otherwise the attacher could move the panel before the blur component
    // switches it off.
    panel->SetActive(false);
    panel->SetLayer(Platform::NamedLayers::kUI);
    auto* attacher = panel->AddComponent<DynamicCanvasAutoAttach>();
    panel->AddComponent<UIBackgroundBlur>();
    panel->SetActive(true);
    // No Tick lies between activation and these checks, so the attacher must be off and the layer
    // changed during SetActive itself.
    EXPECT_FALSE(attacher->enabled());
    EXPECT_EQ(panel->layer(), Platform::NamedLayers::kTopCamera);
    // Two frames are allowed for the panel to reach its new parent and for the blurs to follow.
    engine_.Tick(0.02);
    engine_.Tick(0.02);
    EXPECT_EQ(panel->transform()->parent(), attach->transform());
    EXPECT_TRUE(mainBlur->enabled());
    EXPECT_TRUE(uiBlur->enabled());

    // A second panel, then both gone: off with the last.
    auto* second = GameObject::Create("second");
    second->AddComponent<UIBackgroundBlur>();
    engine_.Tick(0.02);
    engine_.Tick(0.02);
    EXPECT_EQ(attach->transform()->childCount(), 2);
    // Deactivation must give the panel its earlier layer back, which is checked before the object
    // is destroyed.
    panel->SetActive(false);
    EXPECT_EQ(panel->layer(), Platform::NamedLayers::kUI);
    Platform::DestroyImmediate(panel);
    engine_.Tick(0.02);
    // One panel is still attached, so the blurs have to stay on.
    EXPECT_TRUE(mainBlur->enabled());
    Platform::DestroyImmediate(second);
    engine_.Tick(0.02);
    // With the last child gone a single frame is enough to switch both off.
    EXPECT_FALSE(mainBlur->enabled());
    EXPECT_FALSE(uiBlur->enabled());
}

// ---- shader drivers ---------------------------------------------------------------------------

struct AlphaCase {
    const char* label;
    // -1 means no waiting, while 0 still waits for one step.
    float delayTime;
    // True makes the fade run back from the end value; false makes it jump to the start value and
    // fall again.
    bool isComplete;
    std::vector<float> alphas;  // "_Alpha" after each step of 0.25 s
};

// The cases share one fade from 1 to 0 and differ only in delay and in the way the loop restarts.
class AlphaLoopTest : public EffectsTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(AlphaLoopTest, FadesAndLoops) {
    const AlphaCase& c = GetParam();
    auto material = std::make_shared<Platform::Material>("FX/HighLight");
    auto* ctrl = Add<HighLightShaderAlphaCtrl>("highlight", [&](HighLightShaderAlphaCtrl& h) {
        h.StartAlpha = 1.0f;
        h.EndAlpha = 0.0f;
        // One second in steps of 0.25 changes the alpha by 0.25 per step, which floats hold
        // exactly, so the lists can be compared for equality.
        h.timeLong = 1.0f;
        h.delayTime = c.delayTime;
        h.loopPlay = true;
        h.IsComplete = c.isComplete;
        h.dissolvemat = material;
    });
    std::vector<float> seen;
    for (size_t i = 0; i < c.alphas.size(); ++i) {
        // Step is called directly, so each reading belongs to exactly one step of known length.
        // The first fading step shows the start value and the time moves on from there.
        ctrl->Step(0.25f);
        seen.push_back(material->GetFloat("_Alpha"));
    }
    EXPECT_EQ(seen, c.alphas);
    ctrl->SetEnabled(false);
    // Each case stops at 0.75, so a value of 1 can only come from disabling the component.
    EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), 1.0f);
}

// In BackAndForth the five readings from 1 to 0 are followed by a second 0, the step in which the
// ends swap, and then the rise. DelayZero reads 0 in its first, waiting step; after the fade its
// waiting step already shows the start value, hence the two readings of 1 in a row.
INSTANTIATE_TEST_SUITE_P(
    Alpha, AlphaLoopTest,
    ::testing::Values(
        // Down, the loop step (the ends swap), then up.
        AlphaCase{"BackAndForth",
                  -1.0f,
                  true,
                  {1, 0.75f, 0.5f, 0.25f, 0, 0, 0.25f, 0.5f, 0.75f, 1, 1, 0.75f}},
        // Down, then straight back to the start.
        AlphaCase{"JumpBack", -1.0f, false, {1, 0.75f, 0.5f, 0.25f, 0, 1, 0.75f}},
        // Delay 0: one step of waiting before the first fade and before each later cycle.
        AlphaCase{"DelayZero", 0.0f, false, {0, 1, 0.75f, 0.5f, 0.25f, 0, 1, 1, 0.75f}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EffectsTest, ReflectionFollowsRotationThroughThePropertyBlock) {
    auto* go = GameObject::Create("reflect");
    auto* renderer = go->AddComponent<Platform::SpriteRenderer>();
    renderer->SetSprite(Platform::Sprite::Create(Platform::Texture2D::Create(200, 100)));
    go->AddComponent<ReflectImage>();
    // The two angles differ, so swapped axes would be noticed: the x offset is expected near
    // 0.643, from 40 degrees, and the y offset near 0.342, from 20 degrees.
    go->transform()->SetRotation(glm::quat(glm::radians(glm::vec3(20.0f, 40.0f, 0.0f))));
    engine_.Tick(0.02);
    // The values are read from the renderer's own block and not from a material, which other
    // renderers could share.
    const auto& block = renderer->propertyBlock();
    EXPECT_NEAR(block.GetVector("_HalfSpriteSize").x, 1.0f, 1e-4f);  // 200 px at 100 per unit
    EXPECT_NEAR(block.GetVector("_HalfSpriteSize").y, 0.5f, 1e-4f);
    const glm::vec4 offset = block.GetVector("_UVOffset");
    EXPECT_NEAR(offset.x, std::sin(glm::radians(40.0f)), 1e-3f);  // sin of the y angle
    EXPECT_NEAR(offset.y, std::sin(glm::radians(20.0f)), 1e-3f);  // sin of the x angle
}

TEST_F(EffectsTest, DissolveReachesAboutPointEightInTwoSecondsAndStays) {
    auto material = std::make_shared<Platform::Material>("FX/Dissolve");
    auto* ctrl = Add<DissolveEffectCtrl>("dissolve", [&](DissolveEffectCtrl& d) {
        d.time = 2.0f;
        d.dissolvemat = material;
    });
    for (int i = 0; i < 10; ++i) engine_.Tick(0.1);
    // Half of the two seconds gives half of 0.8. One tick is worth 0.04, so the tolerance of 0.05
    // allows for one frame more or less.
    EXPECT_NEAR(material->GetFloat("_DissolveFactor"), 0.4f, 0.05f);
    // Eleven ticks, not ten, carry the total safely past two seconds in spite of rounding in 0.1.
    for (int i = 0; i < 11; ++i) engine_.Tick(0.1);
    EXPECT_NEAR(material->GetFloat("_DissolveFactor"), 0.8f, 0.05f);
    const float reached = material->GetFloat("_DissolveFactor");
    for (int i = 0; i < 20; ++i) engine_.Tick(0.1);
    // Two further seconds must not move the factor, so it is held at its end and does not wrap
    // around.
    EXPECT_FLOAT_EQ(material->GetFloat("_DissolveFactor"), reached);
    EXPECT_LE(reached, DissolveEffectCtrl::kMaxFactor + 1e-5f);
    ctrl->SetEnabled(false);
    // Disabling clears the factor on the material, which is shared and would otherwise stay
    // dissolved.
    EXPECT_FLOAT_EQ(material->GetFloat("_DissolveFactor"), 0.0f);
}

TEST_F(EffectsTest, DissolveOfZeroLengthEndsAtOnceWithoutNaN) {
    auto material = std::make_shared<Platform::Material>("FX/Dissolve");
    Add<DissolveEffectCtrl>("dissolve", [&](DissolveEffectCtrl& d) {
        d.time = 0.0f;
        d.dissolvemat = material;
    });
    engine_.Tick(0.1);
    // The comparison also fails for NaN, which equals nothing, so a division by the zero length
    // could not slip through.
    EXPECT_FLOAT_EQ(material->GetFloat("_DissolveFactor"), DissolveEffectCtrl::kMaxFactor);
}

// ---- small components -------------------------------------------------------------------------

TEST_F(EffectsTest, SpineControlPlaysTheResultAnimationShowsItsPictureAndKeepsItForOtherValues) {
    auto data = std::make_shared<Platform::SkeletonData>();
    data->AddAnimation("Vectory", 1.0f);
    data->AddAnimation("Defeat", 1.0f);
    auto* go = GameObject::Create("result");
    go->AddComponent<Platform::SkeletonAnimation>()->SetSkeletonData(data);
    auto* spine = go->AddComponent<SpineControl>();
    auto* anim = go->GetComponent<Platform::SkeletonAnimation>();
    // The pictures of the two animations (the skeleton draws nothing itself).
    GameObject* win = GameObject::Create("Vectory");
    GameObject* lose = GameObject::Create("Defeat");
    // The pictures carry the names of the animations and start hidden, so one that is visible
    // later was shown by the component.
    for (GameObject* pose : {win, lose}) {
        pose->transform()->SetParent(go->transform());
        pose->SetActive(false);
    }
    engine_.Tick(0.02);
    // The component finds the skeleton on its own object; the test never assigns it.
    ASSERT_EQ(spine->mSkeletonAnimation.get(), anim);

    // The order of the rows matters. 1 and 2 choose an animation, while 0, 3 and -1 keep the one
    // chosen by an earlier row, so 0 is tried after Defeat, and 3 and -1 after Vectory.
    const std::vector<std::pair<int, std::string>> rows = {{1, "Vectory"}, {2, "Defeat"},
                                                           {0, "Defeat"},  {1, "Vectory"},
                                                           {3, "Vectory"}, {-1, "Vectory"}};
    for (const auto& [value, expected] : rows) {
        spine->SetSpineAnimation(value);
        // The value itself is kept even when it selects no animation.
        EXPECT_EQ(spine->SpineAnimation(), value);
        EXPECT_EQ(anim->currentAnimationName(), expected) << "value " << value;
        EXPECT_EQ(win->activeSelf(), expected == "Vectory") << "value " << value;
        EXPECT_EQ(lose->activeSelf(), expected == "Defeat") << "value " << value;
        // The entry is asserted first because the next line dereferences it.
        ASSERT_NE(anim->state().GetCurrent(0), nullptr);
        EXPECT_FALSE(anim->state().GetCurrent(0)->loop);
    }

    // The reset freezes the pose at completion and unsubscribes itself.
    spine->SubscribeReset();
    // 60 ticks of 0.02 make 1.2 seconds, enough for the animation of one second to complete and
    // trigger the reset.
    for (int i = 0; i < 60; ++i) engine_.Tick(0.02);
    EXPECT_FLOAT_EQ(anim->timeScale, 0.0f);
    // The time scale has to be raised by hand, or the next animation would stand still and never
    // complete. It then completes as well, and a scale still at 1 shows that the reset did not run
    // again.
    anim->timeScale = 1.0f;
    spine->SetSpineAnimation(2);
    for (int i = 0; i < 60; ++i) engine_.Tick(0.02);
    EXPECT_FLOAT_EQ(anim->timeScale, 1.0f);
}

TEST_F(EffectsTest, AutoHideEffectHidesAfterItsTimeAndRestartsWhenEnabledAgain) {
    auto* hide = GameObject::Create("fx")->AddComponent<AutoHideEffect>();
    for (int round = 0; round < 2; ++round) {
        // Three ticks make 0.75 seconds, short of the default of one second, and the fourth
        // reaches it exactly, since quarters add up without rounding.
        for (int i = 0; i < 3; ++i) engine_.Tick(0.25);
        EXPECT_TRUE(hide->gameObject()->activeSelf()) << "round " << round;
        engine_.Tick(0.25);
        EXPECT_FALSE(hide->gameObject()->activeSelf()) << "round " << round;
        // The second round starts here; the timer must be back at 0 at once, before any frame.
        hide->gameObject()->SetActive(true);
        EXPECT_FLOAT_EQ(hide->currentTime(), 0.0f);
    }
}

TEST_F(EffectsTest, DelayHidesTheObjectAndShowsItAgainLater) {
    auto* go = GameObject::Create("delayed");
    auto* child = GameObject::Create("child");
    child->transform()->SetParent(go->transform(), false);
    // Deactivating first means delayTime is already 0.5 when the component wakes.
    go->SetActive(false);
    go->AddComponent<Delay>()->delayTime = 0.5f;
    go->SetActive(true);
    engine_.Tick(0.1);
    EXPECT_FALSE(go->activeSelf());
    // activeSelf ignores the parents, so this shows that the child was switched off itself and not
    // merely hidden along with its parent.
    EXPECT_FALSE(child->activeSelf());
    // Six more ticks add 0.6 seconds, safely more than the delay of 0.5.
    for (int i = 0; i < 6; ++i) engine_.Tick(0.1);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(EffectsTest, TogglePlaySoundPlaysWhenSwitchedOffAsWellAsOn) {
    auto* go = GameObject::CreateUI("toggle");
    auto* toggle = go->AddComponent<Platform::Toggle>();
    auto* sound = go->AddComponent<TogglePlaySound>();
    auto* source = GameObject::Create("click")->AddComponent<Platform::AudioSource>();
    source->SetClip(std::make_shared<const Platform::AudioClip>("click", 1.0));
    sound->clip = source;
    // One frame lets the component start before the toggle is switched.
    engine_.Tick(0.02);
    // Both values are worked out before the loop begins. The toggle goes to the opposite of its
    // starting state and then back, so each pass is a real change whatever the default is.
    for (bool on : {!toggle->isOn(), toggle->isOn()}) {
        // Stopping first ensures that a playing source was started by this switch and not by the
        // one before.
        source->Stop();
        toggle->SetIsOn(on);
        EXPECT_TRUE(source->isPlaying()) << "switched " << (on ? "on" : "off");
    }
}

TEST_F(EffectsTest, AttachersJoinTheRootsCanvasAndCamera) {
    auto* rootGo = GameObject::Create("GameRoot");
    auto* root = rootGo->AddComponent<Game::GameRoot>();
    auto* canvas = GameObject::CreateUI("dynamic canvas");
    root->dynamicCanvas = canvas->rectTransform();
    // The camera has no special tag, so it can only be found through the root's uiCamera.
    auto* uiCamera = MakeCamera("ui camera", "Untagged");
    root->uiCamera = uiCamera;

    auto* panel = GameObject::CreateUI("panel");
    // A position away from the origin lets a parent change be told apart from an object that was
    // merely left in place.
    panel->transform()->SetLocalPosition({5.0f, 5.0f, 5.0f});
    panel->AddComponent<DynamicCanvasAutoAttach>();
    // No Tick runs in this test, so the attachers must do their work as soon as they are added.
    EXPECT_EQ(panel->transform()->parent(), canvas->transform());
    EXPECT_EQ(panel->rectTransform()->anchorMax(), glm::vec2(1.0f));

    auto* fx = GameObject::Create("fx");
    fx->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
    fx->AddComponent<UICameraAttached>();
    EXPECT_EQ(fx->transform()->parent(), uiCamera->transform());
    // The old offset must be dropped, so the object sits exactly at the camera.
    EXPECT_EQ(fx->transform()->localPosition(), glm::vec3(0.0f));
    Platform::DestroyImmediate(rootGo);
}

TEST_F(EffectsTest, SpinsTurnByFrameTimeOrByFrame) {
    auto* byTime = GameObject::Create("eff")->AddComponent<Eff_Rotation>();  // 90 degrees/s on x
    auto* byFrame = GameObject::Create("fx")->AddComponent<FX_Rotate>();
    byFrame->m_Angles = {0.0f, 0.0f, 10.0f};
    // Four ticks of 0.25 seconds at 90 degrees per second give 90. The per-frame spin gives 4
    // times 10, that is 40; scaled by time it would reach only 10.
    for (int i = 0; i < 4; ++i) engine_.Tick(0.25);
    EXPECT_NEAR(byTime->transform()->localEulerAngles().x, 90.0f, 0.1f);
    EXPECT_NEAR(byFrame->transform()->localEulerAngles().z, 40.0f, 0.1f);
}

// ---- render to quad ---------------------------------------------------------------------------

TEST_F(EffectsTest, RenderToQuadRendersEachSourceIntoItsTextureUntilRemoved) {
    auto* mainCamera = MakeCamera("main", "MainCamera");
    mainCamera->SetFieldOfView(50.0f);
    auto* quad = GameObject::Create("quad template");
    GameObject::Create("plane")->transform()->SetParent(quad->transform(), false);
    // The renderer sits on a child of the template and not on its root.
    quad->transform()->GetChild(0)->gameObject()->AddComponent<Platform::MeshRenderer>();
    quad->SetActive(false);
    auto* systemGo = GameObject::Create("rt system");
    // The system is assembled while inactive, so its camera, quad template and height are in place
    // before it wakes.
    systemGo->SetActive(false);
    systemGo->AddComponent<Platform::Camera>();
    auto* rt = systemGo->AddComponent<CardRTSystem>();
    rt->quadTemplate = quad->transform();
    rt->quadHeight = 2.0f;
    systemGo->SetActive(true);
    EXPECT_EQ(CardRTSystem::s_instance, rt);
    engine_.Tick(0.02);
    // After the first frame both pools are at their preheated size, which the counts further down
    // are measured against.
    EXPECT_EQ(rt->idleTextures(), RTQuadSystemBase::kPreheatTextures);
    EXPECT_EQ(rt->idleQuads(), RTQuadSystemBase::kPreheatQuads);

    auto* card = GameObject::Create("card");
    card->SetLayer(Platform::NamedLayers::kTopCard);
    auto* part = GameObject::Create("part");
    part->transform()->SetParent(card->transform(), false);
    card->transform()->SetPosition({1.0f, 2.0f, 3.0f});
    // The flag decides about the quad: false shows the source on one, true produces only the
    // texture. Two sources are added, but only one quad leaves the pool.
    const uint64_t handle = rt->AddToRT(card, false);
    const uint64_t textureOnly = rt->AddToRT(GameObject::Create("only"), true);
    // The whole subtree of the source is moved to the hidden layer, not just the object that was
    // passed in.
    EXPECT_EQ(part->layer(), Platform::NamedLayers::kHidden);
    EXPECT_EQ(rt->idleQuads(), RTQuadSystemBase::kPreheatQuads - 1);

    // Earlier renders are dropped, so the log holds this one frame only.
    Platform::Graphics::ClearLogs();
    engine_.Tick(0.02);
    const auto& renders = Platform::Graphics::cameraRenderLog();
    // One render per source is expected, in the order of adding; the count is asserted before the
    // entries are indexed.
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders[0].targetId, rt->GetRT(handle)->id());
    EXPECT_EQ(renders[1].targetId, rt->GetRT(textureOnly)->id());
    // The mask admits a single layer. A source must therefore be on that layer during its own
    // render, and the next check finds it hidden again afterwards.
    EXPECT_EQ(renders[0].cullingMask, 1 << Platform::NamedLayers::kRTHandle);
    EXPECT_EQ(part->layer(), Platform::NamedLayers::kHidden);
    auto* shown = GameObject::Find("card");  // the quad is named after its source
    ASSERT_NE(shown, nullptr);
    // The system's camera stays disabled, so its renders come from explicit calls and not from the
    // normal frame.
    EXPECT_FALSE(systemGo->GetComponent<Platform::Camera>()->enabled());

    rt->RemoveRT(handle);
    // Removal gives the subtree the card's layer back and makes the handle invalid, so a lookup
    // returns null from then on.
    EXPECT_EQ(part->layer(), Platform::NamedLayers::kTopCard);
    EXPECT_EQ(rt->GetRT(handle), nullptr);
    rt->RemoveRT(handle);  // twice: ignored
    Platform::Graphics::ClearLogs();
    engine_.Tick(0.02);
    // Only the texture-only source is left to render, and the returned quad fills the pool up to
    // its preheated size again.
    EXPECT_EQ(Platform::Graphics::cameraRenderLog().size(), 1u);
    EXPECT_EQ(rt->idleQuads(), RTQuadSystemBase::kPreheatQuads);
}

}  // namespace
}  // namespace Battle::Presentation
