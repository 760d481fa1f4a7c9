// The card information base: the skill texts of a row, the open parameter, the layer move of a
// three-dimensional view and the drag tilt.
#include "battle/presentation/views/CardInfoUI.h"

#include <gtest/gtest.h>

#include "data/tables/CardTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/SkillTemplateManager.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/NamedLayers.h"
#include "platform/core/Transform.h"
#include "platform/ui/events/PointerEventData.h"
#include "shell/utility/GameUtility.h"

namespace Battle::Presentation {
namespace {

// Each test gets a fresh engine and two small tables that chain a skill number to its text: 5001
// leads to the key skill_desc_a and on to "[A]", 5 to skill_desc_b and "[B]". The engine is
// declared first, so it is destroyed after both tables.
class CardInfoBaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::InstallEngineServices(engine);
        skills.ProcessCSV(
            "ID\tDesc\n"
            "5001\tskill_desc_a\n"
            "5\tskill_desc_b\n");
        language.ProcessCSV(
            "ID\tKey\tText\n"
            "1\tskill_desc_a\t[A]\n"
            "2\tskill_desc_b\t[B]\n");
    }
    // The tilt target is registered through GameUtility and not through the fixture, so without
    // this the object passed to RotateInit in one test would stay registered for the next.
    void TearDown() override { UtilitySet::GameUtility::RotateDisable(); }

    Platform::Engine engine;
    Config::SkillTemplateManager skills;
    Config::ZhCNLanguageTemplate language;
};

TEST_F(CardInfoBaseTest, SkillTextsTakeEachSkillThatIsSetAndInTheTable) {
    struct Case {
        int32_t skill1, skill2;
        const char* text;
    };
    // 77 and 78 are set but absent from the skill table, so they drop out without taking the other
    // skill's text with them. The {5001, 5} row fixes the order: skill 1 comes first, with nothing
    // between the texts.
    const Case cases[] = {
        {0, 5, "[B]"}, {5001, 0, "[A]"}, {5001, 5, "[A][B]"},
        {0, 0, ""},    {77, 5, "[B]"},   {5001, 78, "[A]"},
    };
    for (const Case& c : cases) {
        Config::CardConfig row;
        row.SkillID_1 = c.skill1;
        row.SkillID_2 = c.skill2;
        EXPECT_EQ(CardInfoUI::SkillDescriptionOf(&row), c.text) << c.skill1 << "," << c.skill2;
    }
    EXPECT_EQ(CardInfoUI::SkillDescriptionOf(nullptr), "");
}

TEST_F(CardInfoBaseTest, AnOpenParameterOfAnotherTypeCountsAsNone) {
    Config::CardConfig row;
    const auto p = CardInfoUI::ParameterOf(std::any(CardInfoUI::Parameter{&row, 3, 4, false, 9}));
    EXPECT_EQ(p.config, &row);
    EXPECT_EQ(p.instanceId, 9);
    EXPECT_EQ(CardInfoUI::ParameterOf(std::any(42)).config, nullptr);
    EXPECT_EQ(CardInfoUI::ParameterOf(std::any()).config, nullptr);
}

// Three levels are needed here: a move that reached only the direct children would leave the
// grandchild on its old layer and fail.
TEST_F(CardInfoBaseTest, AttachMovesTheWholeTreeAndRevertsToTheSceneLayer) {
    auto* root = Platform::GameObject::Create("view");
    auto* child = Platform::GameObject::Create("child");
    child->transform()->SetParent(root->transform(), false);
    auto* grandChild = Platform::GameObject::Create("grandChild");
    grandChild->transform()->SetParent(child->transform(), false);
    InfoUIAttachComponent attach;
    attach.Apply3DObj(root, Platform::NamedLayers::kUI);
    for (auto* go : {root, child, grandChild}) EXPECT_EQ(go->layer(), Platform::NamedLayers::kUI);
    attach.Revert3DObj(root);
    for (auto* go : {root, child, grandChild}) EXPECT_EQ(go->layer(), attach.sceneLayer());
    EXPECT_EQ(attach.sceneLayer(), 0);  // "Default"
    attach.Apply3DObj(nullptr, 5);      // nothing to move, no fault
}

TEST_F(CardInfoBaseTest, NoCardViewNoDragTurn) {
    auto* go = Platform::GameObject::Create("panel");
    auto* panel = go->AddComponent<CardInfoUI>();
    auto* tilted = Platform::GameObject::Create("other");
    UtilitySet::GameUtility::RotateInit(tilted->transform());
    Platform::PointerEventData drag;
    drag.delta = {300.0f, 200.0f};
    panel->OnDrag(drag);
    EXPECT_FLOAT_EQ(tilted->transform()->localEulerAngles().x, 0.0f);
    EXPECT_FALSE(panel->isRotate());
}

}  // namespace
}  // namespace Battle::Presentation
