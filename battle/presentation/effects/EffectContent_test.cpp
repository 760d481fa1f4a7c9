// The battle's effect, king cut-in and HUD templates in content/: each one parses, instantiates
// without unresolved fields, and carries what playback expects of it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "battle/presentation/effects/EffectPreview.h"
#include "battle/presentation/effects/EffectTimelineClips.h"
#include "battle/presentation/hud/BattleMainUI.h"
#include "battle/presentation/views/ShaderDrivers.h"
#include "battle/presentation/views/SmallComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render2d/LineRenderer.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/graphics/Image.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Battle::Presentation {
namespace {

using Type = EffectPreview::EffectType;
using Attach = EffectPreview::AttachType;

// Gives each test its own engine, log capture and loaded templates, so the log counts cover just
// that test's content.
class ContentTemplates : public ::testing::Test {
  protected:
    // Does the same registration as BattleEffectSystem::OnCreate, before a test parses any
    // timeline.
    void SetUp() override { RegisterEffectTimelineTypes(); }
    // Loads a template from the content directory and instantiates it. A parse failure is recorded
    // with the address and returns null, so tests assert on the result before using it. A file
    // that cannot be opened is not reported separately: its text is simply empty when it reaches
    // the parser.
    Platform::GameObject* Make(const std::string& address) {
        std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/" + address);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto parsed = UI::ObjectTemplate::Parse(address, text.str(), error);
        EXPECT_NE(parsed, nullptr) << address << ": " << error;
        if (!parsed) return nullptr;
        Platform::GameObject* go = parsed->Instantiate();
        // Holds a reference to the template until the fixture ends, so it outlives the object made
        // from it.
        keep.push_back(parsed);
        return go;
    }
    Platform::Engine engine;
    Platform::LogCapture log;
    std::vector<std::shared_ptr<const UI::ObjectTemplate>> keep;
};

// Pins the settings that BattleEffectSystem branches on: the type decides whether the timeline is
// played, the attach type where the effect appears, and the invert flag how its end is detected. A
// changed prefab needs its row changed too.
TEST_F(ContentTemplates, EffectTemplatesCarryTheirKindAndTimeline) {
    struct Row {
        const char* address;
        Type type;
        Attach attach;
        bool invert;
        double duration;  // -1: no director
    } rows[] = {
        {"TimeLine/fx_ember_burst_cast.prefab", Type::NORMAL_TIME_LINE, Attach::NONE, false, 0.8},
        {"TimeLine/fx_ember_burst_fly.prefab", Type::TIME_LINE_FLY, Attach::NONE, false, 0.5},
        {"TimeLine/fx_tide_wave_hit.prefab", Type::NORMAL_TIME_LINE, Attach::NONE, true, 1.0},
        {"TimeLine/fx_grove_vine_fly.prefab", Type::NORMAL_TIME_LINE, Attach::NONE, false, 0.6},
        {"TimeLine/fx_buff_power_up.prefab", Type::NORMAL, Attach::NONE, false, -1},
        {"TimeLine/fx_ember_glow_hit.prefab", Type::NORMAL, Attach::NONE, false, -1},
        {"TimeLine/fx_screen_flash.prefab", Type::NORMAL_TIME_LINE, Attach::SCREEN_EFFECT, false,
         0.5},
        {"TimeLine/fx_zone_score.prefab", Type::NORMAL_TIME_LINE, Attach::WAR_ZONE_SCORE_NODE,
         false, 0.5}};
    for (const Row& row : rows) {
        Platform::GameObject* go = Make(row.address);
        ASSERT_NE(go, nullptr);
        auto* effect = go->GetComponent<EffectPreview>();
        ASSERT_NE(effect, nullptr) << row.address;
        EXPECT_EQ(effect->currentType, row.type) << row.address;
        EXPECT_EQ(effect->tinyAttachType, row.attach) << row.address;
        EXPECT_EQ(effect->isInvertPlay(), row.invert) << row.address;
        // A negative duration means the prefab must have no director at all. The other branch
        // dereferences the director, so a timeline row whose prefab lacks one crashes instead of
        // failing neatly.
        if (row.duration < 0)
            EXPECT_EQ(effect->director(), nullptr) << row.address;
        else
            EXPECT_DOUBLE_EQ(effect->director()->duration(), row.duration) << row.address;
    }
    // The fly effect also needs its asset reference resolved, which the table does not cover.
    EXPECT_NE(
        Make("TimeLine/fx_ember_burst_fly.prefab")->GetComponent<EffectFlyComponent>()->flyAsset(),
        nullptr);
    // Instantiation can succeed and still complain, so the test also requires a log without errors
    // or warnings.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);
}

TEST_F(ContentTemplates, KingCutInsHaveATimelineAndAWordChild) {
    for (const char* address :
         {"Spine2D/cast_ember_king.prefab", "Spine2D/cast_tide_queen.prefab"}) {
        Platform::GameObject* go = Make(address);
        ASSERT_NE(go, nullptr);
        // The argument true includes inactive children, so the director is found even if the
        // cut-in starts hidden.
        auto* director = go->GetComponentInChildren<TL::PlayableDirector>(true);
        ASSERT_NE(director, nullptr) << address;
        EXPECT_GT(director->duration(), 0.0);
        bool word = false;
        // The search starts at the director's object, so a "Word" elsewhere in the prefab would
        // not count. Once found, the flag stays true.
        for (auto* t : director->GetComponentsInChildren<Platform::Transform>(true))
            word = word || t->gameObject()->name() == "Word";
        EXPECT_TRUE(word) << address;
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

// Checks that the control references of the HUD are filled in by the layout. They are tested in
// groups, so a failure names the group and not the single control.
TEST_F(ContentTemplates, TheHudLayoutFillsEveryControl) {
    Platform::GameObject* go = Make("UI/Battle/BattleMainUI.prefab");
    ASSERT_NE(go, nullptr);
    auto* hud = go->GetComponent<BattleMainUI>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->uiEndTurn && hud->uiEndTrunText && hud->uiProgress && hud->uiEscape);
    EXPECT_TRUE(hud->uiTextRound && hud->uiTextEngery && hud->uiSnapScoreText);
    EXPECT_TRUE(hud->uiNextRoundTipWindow && hud->uiFinalTurn && hud->uiSkillArrow);
    EXPECT_EQ(hud->uiNextRoundTipWindow->transform()->childCount(), 3);  // variants at 1 and 2
    EXPECT_TRUE(hud->uiSelfKing && hud->uiEnemyKing && hud->uiLineStartNode);
    EXPECT_TRUE(hud->id_Room && hud->id_player && hud->id_enemy);
    // This one is asserted, not just expected, because the next line dereferences it.
    ASSERT_TRUE(hud->uiSkillGuideLine);
    EXPECT_FALSE(hud->uiSkillGuideLine->gameObject()->activeSelf());  // shown while dragging
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);
}

// The HUD's king-skill glow pulses and turns: its image draws with the material whose "_Alpha"
// the pulse sets (fading to 0.35 over 0.8 s and back), and it spins half a degree a frame.
TEST_F(ContentTemplates, TheKingSkillGlowPulsesAndTurns) {
    Platform::GameObject* go = Make("UI/Battle/BattleMainUI.prefab");
    ASSERT_NE(go, nullptr);
    Platform::Transform* glow = go->transform()->Find("SafeArea/SelfKing/SkillGlow");
    ASSERT_NE(glow, nullptr);
    auto* pulse = glow->gameObject()->GetComponent<HighLightShaderAlphaCtrl>();
    auto* image = glow->gameObject()->GetComponent<Platform::Image>();
    ASSERT_TRUE(pulse && image && glow->gameObject()->GetComponent<FX_Rotate>());
    ASSERT_TRUE(pulse->dissolvemat);
    // The glow is inactive along with its parent, and its components start running only once the
    // panel is active, so this must come before the material checks and the ticks.
    glow->parent()->gameObject()->SetActive(true);  // the king's panel, shown at battle start
    // Both must hold the same material object; with separate copies the pulse would change
    // "_Alpha" on one that the image does not draw.
    EXPECT_EQ(image->material(), pulse->dissolvemat);
    EXPECT_EQ(pulse->dissolvemat->shaderName(), "DusklineRP/UI/UIAlphaAdjust");
    engine.Tick(0.02);
    // The start angle is read after the first tick, so the turn measured at the end covers exactly
    // the 80 ticks of the two loops.
    const float z0 = glm::eulerAngles(glow->localRotation()).z;
    float lowest = 1.0f;
    for (int i = 0; i < 40; ++i) {  // 0.8 s: the fade down
        engine.Tick(0.02);
        // The minimum is tracked over the whole fade because the turning point need not fall on
        // the last of the 40 ticks.
        lowest = std::min(lowest, pulse->dissolvemat->GetFloat("_Alpha"));
    }
    // The upper bound proves that the fade gets near its 0.35 floor, and the lower one that it
    // does not pass it, with 0.001 allowed for float rounding.
    EXPECT_LT(lowest, 0.45f);
    EXPECT_GE(lowest, 0.35f - 1e-3f);
    for (int i = 0; i < 40; ++i) engine.Tick(0.02);  // and up again
    EXPECT_GT(pulse->dissolvemat->GetFloat("_Alpha"), 0.9f);
    const float turned = glm::degrees(glm::eulerAngles(glow->localRotation()).z - z0);
    // 80 ticks at half a degree make 40 degrees, negative for the direction of the turn. The
    // tolerance equals one tick's step.
    EXPECT_NEAR(turned, -0.5f * 80, 0.5f);
}

// The own snap's panel shows its spark 0.3 s after the panel itself.
TEST_F(ContentTemplates, TheSnapSparkAppearsLate) {
    Platform::GameObject* go = Make("UI/Battle/BattleMainUI.prefab");
    ASSERT_NE(go, nullptr);
    Platform::Transform* effect = go->transform()->Find("SafeArea/PlayerSnapEffect");
    ASSERT_NE(effect, nullptr);
    Platform::Transform* spark = effect->Find("Spark");
    ASSERT_TRUE(spark && spark->gameObject()->GetComponent<Delay>());
    // The delay runs from this activation, so the ticks below add up from zero.
    effect->gameObject()->SetActive(true);
    engine.Tick(0.1);
    EXPECT_FALSE(spark->gameObject()->activeSelf());
    engine.Tick(0.1);
    EXPECT_FALSE(spark->gameObject()->activeSelf());
    // The earlier ticks reached 0.2 s; this one makes 0.35 s and passes the 0.3 s delay. The extra
    // tick leaves a frame for the activation to take effect.
    engine.Tick(0.15);
    engine.Tick(0.1);
    EXPECT_TRUE(spark->gameObject()->activeSelf());
}

// The default card destruction leaves an ember card that dissolves: its sprite draws with the
// material whose "_DissolveFactor" climbs to 0.8 over the effect's 0.5 s.
TEST_F(ContentTemplates, TheDestroyedCardsEmberDissolves) {
    Platform::GameObject* go = Make("TimeLine/fx_destroy_default.prefab");
    ASSERT_NE(go, nullptr);
    Platform::Transform* ash = go->transform()->Find("Ash");
    ASSERT_NE(ash, nullptr);
    auto* dissolve = ash->gameObject()->GetComponent<DissolveEffectCtrl>();
    auto* sprite = ash->gameObject()->GetComponent<Platform::SpriteRenderer>();
    ASSERT_TRUE(dissolve && sprite && dissolve->dissolvemat);
    // As with the glow, the sprite must draw with the very material that the controller animates.
    EXPECT_EQ(sprite->sharedMaterial(), dissolve->dissolvemat);
    EXPECT_EQ(dissolve->dissolvemat->shaderName(), "DusklineRP/Effect/Dissolve");
    engine.Tick(0.02);
    // With the tick before the loop this makes 31 × 0.02 = 0.62 s, past the 0.5 s effect, so the
    // factor is read at its end value and not on the way up.
    for (int i = 0; i < 30; ++i) engine.Tick(0.02);
    EXPECT_NEAR(dissolve->dissolvemat->GetFloat("_DissolveFactor"), 0.8f, 0.05f);
}

}  // namespace
}  // namespace Battle::Presentation
