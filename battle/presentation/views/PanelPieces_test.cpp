// The small shared pieces of the battle's and lobby's panels and views: the language text, the
// rank-gated button, the material swap of a whole view, the interface poses of a card and the
// late-frame world.
#include <gtest/gtest.h>

#include <vector>

#include "battle/presentation/views/CardPreviewAssets.h"
#include "battle/presentation/views/LateUpdateWorld.h"
#include "battle/presentation/views/PanelWidgets.h"
#include "containers/StringMap.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/LanguageTemplate.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render2d/SpriteLibrary.h"
#include "platform/render2d/TextMesh.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Battle::Presentation {
namespace {

using namespace Platform;

// ---- LanguageText ---------------------------------------------------------------------------

class LanguageTextTest : public ::testing::Test {
  protected:
    // The table is tab-separated with a header row. It is filled before each test body, and the
    // tests do not hand it to the components, which find the texts by themselves.
    LanguageTextTest() { language.ProcessCSV("ID\tKey\tText\n1\tabc\t商店\n2\tmail\t邮件\n"); }
    Engine engine;
    Config::ZhCNLanguageTemplate language;
};

TEST_F(LanguageTextTest, TheSceneKeyShowsWithoutTrailingSpaceAndAChangeShowsInTheSameFrame) {
    GameObject* go = GameObject::CreateUI("title");
    auto* text = go->AddComponent<Text>();
    // The placeholder proves that the first tick overwrites text already in the component.
    text->SetText("placeholder");
    auto* lang = go->AddComponent<LanguageText>();
    // The trailing space and tab must be ignored for the key to match "abc" in the table.
    lang->languageId = "abc \t";
    engine.Tick(0.016);
    EXPECT_EQ(text->text(), "商店");

    // SetLanguageId takes the number that StringMap gives for a key, not the key string or the
    // table's ID column.
    lang->SetLanguageId(Qk::StringMap::instance().GetKey("mail"));
    EXPECT_EQ(text->text(), "商店");  // late in the frame
    engine.Tick(0.016);
    EXPECT_EQ(text->text(), "邮件");
    // An id of -1 stands for no text: it empties the label instead of leaving the last text up.
    lang->SetLanguageId(-1);
    engine.Tick(0.016);
    EXPECT_EQ(text->text(), "");
}

TEST_F(LanguageTextTest, ATextMeshObjectShowsItThereAndABareObjectGetsAPlainText) {
    // This object has a TextMesh and the next one has no text component, so one tick covers both
    // ways of finding a target.
    GameObject* mesh = GameObject::Create("name");
    auto* tmp = mesh->AddComponent<TextMesh>();
    mesh->AddComponent<LanguageText>()->languageId = "abc";
    GameObject* bare = GameObject::CreateUI("bare");
    bare->AddComponent<LanguageText>()->languageId = "mail";
    engine.Tick(0.016);
    EXPECT_EQ(tmp->text(), "商店");
    // The existing TextMesh is used, so no second text component may appear beside it.
    EXPECT_EQ(mesh->GetComponent<Text>(), nullptr);
    ASSERT_NE(bare->GetComponent<Text>(), nullptr);
    EXPECT_EQ(bare->GetComponent<Text>()->text(), "邮件");
}

// ---- LevelUpBtnWatcher ----------------------------------------------------------------------

TEST(LevelUpBtnWatcher, TheButtonShowsOnlyFromTheRankScoreOnEachActivation) {
    Engine engine;
    LogicData::LogicDataManager* data = LogicData::LogicDataManager::Create();
    GameObject* button = GameObject::Create("LevelUpBtn");
    GameObject* panel = GameObject::Create("panel");
    // The panel is switched off before the watcher is added, so the watcher first becomes active
    // inside the loop, with its button and score already set.
    panel->SetActive(false);
    auto* watcher = panel->AddComponent<LevelUpBtnWatcher>();
    watcher->watchButton = button;
    watcher->mmrScore = 1200;
    // The limit is inclusive: 1199 hides the button and 1200 shows it. Results alternate, so each
    // case after the first must flip the state left by the one before.
    const std::pair<int, bool> cases[] = {{1199, false}, {1200, true}, {0, false}, {3000, true}};
    for (const auto& [mmr, shown] : cases) {
        SCOPED_TRACE(mmr);
        data->mainPlayer().statInfo.mmr = mmr;
        // No tick follows, so the watcher has to decide during the activation itself. The score
        // must therefore be written first.
        panel->SetActive(true);
        EXPECT_EQ(button->activeSelf(), shown);
        // Switching off again makes the next SetActive(true) a real activation; without it the
        // later scores would not be looked at.
        panel->SetActive(false);
    }
}

// ---- MaterialChangeProcessor ----------------------------------------------------------------

TEST(MaterialChangeProcessor, SwapsEveryRendererButTextsAndNamedOnesAndRestoresTheirMaterials) {
    Engine engine;
    GameObject* card = GameObject::Create("card");
    // The frame gets a material of its own while the role has none, so the restore is checked for
    // both a set and a null material.
    auto own = std::make_shared<Material>("Sprites/Default");
    auto* frame = card->AddComponent<SpriteRenderer>();
    frame->SetSharedMaterial(own);
    GameObject* art = GameObject::Create("Role");
    art->transform()->SetParent(card->transform(), false);
    art->SetActive(false);  // inactive parts swap too
    auto* role = art->AddComponent<SpriteRenderer>();
    // The filter passed below is "shadow", so this name checks that part of a name is enough to
    // leave a renderer out.
    GameObject* shadow = GameObject::Create("card_shadow");
    shadow->transform()->SetParent(card->transform(), false);
    auto* kept = shadow->AddComponent<SpriteRenderer>();
    GameObject* name = GameObject::Create("Name");
    name->transform()->SetParent(card->transform(), false);
    auto* text = name->AddComponent<TextMesh>();

    MaterialChangeProcessor swap(*card, {"shadow"});
    // Two are counted, the frame and the inactive role; the shadow is left out by name and the
    // TextMesh by type.
    EXPECT_EQ(swap.rendererCount(), 2u);
    auto gray = std::make_shared<Material>("UI/Default_Gray");
    swap.Apply(nullptr);  // no material: nothing changes
    EXPECT_EQ(frame->sharedMaterial(), own);
    swap.Apply(gray);
    EXPECT_EQ(frame->sharedMaterial(), gray);
    EXPECT_EQ(role->sharedMaterial(), gray);
    EXPECT_EQ(kept->sharedMaterial(), nullptr);
    EXPECT_EQ(text->sharedMaterial(), nullptr);
    swap.Revert();
    EXPECT_EQ(frame->sharedMaterial(), own);
    // Having had no material is remembered too: the role goes back to null and does not keep the
    // gray one.
    EXPECT_EQ(role->sharedMaterial(), nullptr);
}

// ---- CardPreviewIForUIInfo ------------------------------------------------------------------

TEST(CardPreviewIForUIInfo, NamedNodesTakeTheirInterfacePosesAndGetTheirSourcePosesBack) {
    Engine engine;
    std::string error;
    // The second "Role" entry has another position, to show which duplicate wins. The source entry
    // has only a name, so its pose must come from the defaults.
    auto info = CardPreviewIForUIInfo::Parse(R"({
        "nodeInfos": [{"nodeName": "Role", "localPos": [0, 1, 0], "localRotate": [0, 0, 90],
                       "localScale": [2, 2, 2]},
                      {"nodeName": "Role", "localPos": [9, 9, 9]}],
        "sourceInfos": [{"nodeName": "Role"}]})",
                                             error);
    ASSERT_TRUE(info) << error;
    GameObject* root = GameObject::Create("card");
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(root->transform(), false);
    body->transform()->SetLocalPosition({5, 0, 0});
    GameObject* roleNode = GameObject::Create("Role");
    // Role hangs below Body, not directly below the root, so the search by name has to go deeper
    // than the first level.
    roleNode->transform()->SetParent(body->transform(), false);
    Transform* role = roleNode->transform();

    info->ApplyToCardPreview(*root->transform());
    EXPECT_EQ(role->localPosition(), glm::vec3(0, 1, 0));  // the first entry of the name
    // The angle is compared with a tolerance, since going through a rotation and back to degrees
    // can round.
    EXPECT_NEAR(role->localEulerAngles().z, 90.0f, 1e-3);
    EXPECT_EQ(role->localScale(), glm::vec3(2));
    EXPECT_EQ(body->transform()->localPosition(), glm::vec3(5, 0, 0));  // no entry: kept
    info->RevertToCardPrevew(*root->transform());
    // The source entry gives no numbers, so position 0 and scale 1 are expected.
    EXPECT_EQ(role->localPosition(), glm::vec3(0));
    EXPECT_EQ(role->localScale(), glm::vec3(1));

    // Three inputs that must be refused: a top level that is not an object, an entry without
    // nodeName, and a scale with two numbers instead of three.
    for (const char* bad : {"[1]", R"({"nodeInfos": [{"localPos": [1, 2, 3]}]})",
                            R"({"sourceInfos": [{"nodeName": "a", "localScale": [1, 2]}]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(CardPreviewIForUIInfo::Parse(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

// ---- CardSpriteCollection -------------------------------------------------------------------

TEST(CardSpriteCollection, ACardTemplateListsItsBorderSprites) {
    Engine engine;
    // Sprite paths in the template are relative to this root, so it has to be set before the
    // template is parsed and instantiated.
    SpriteLibrary::SetRoot(CLIENT_CONTENT_DIR);
    std::string error;
    auto tmpl = UI::ObjectTemplate::Parse("Card/Test.prefab", R"({"name": "card", "components": [
        {"type": "Battle.CardSpriteCollection",
         "borderSprites": ["Art/Login/panel.png", "Art/Login/button_round.png"]}]})",
                                          error);
    ASSERT_TRUE(tmpl) << error;
    GameObject* card = tmpl->Instantiate();
    auto* borders = card->GetComponent<CardSpriteCollection>();
    ASSERT_NE(borders, nullptr);
    ASSERT_EQ(borders->borderSprites.size(), 2u);
    // A matching count is not enough: both entries must also refer to a sprite that was found.
    EXPECT_TRUE(borders->borderSprites[0] && borders->borderSprites[1]);
    // The root is static and would carry over into later tests, so it is cleared again.
    SpriteLibrary::SetRoot({});
}

// ---- LateUpdateWorld ------------------------------------------------------------------------

std::vector<std::string>& Seen() {
    // The world makes the probe systems itself and the test holds no pointer to them, so they
    // report through this shared log.
    static std::vector<std::string> seen;
    return seen;
}
// B is declared before A but given the later order, so a pass shows that the order numbers decide,
// not the declarations.
class LateProbeB : public LateUpdateSystem {
    void OnCreate() override { Seen().push_back("create:b"); }
    void RunUpdate() override { Seen().push_back("update:b"); }
};
class LateProbeA : public LateUpdateSystem {
    void OnCreate() override { Seen().push_back("create:a"); }
    void RunUpdate() override { Seen().push_back("update:a"); }
};

}  // namespace
}  // namespace Battle::Presentation

// Placed at global scope with full names, after both classes are defined and before the test that
// runs them.
QK_UPDATE_ORDER(Battle::Presentation::LateProbeB, 2);
QK_UPDATE_ORDER(Battle::Presentation::LateProbeA, 1);

namespace Battle::Presentation {
namespace {

TEST(LateUpdateWorld, ItsSystemsAreMadeInOrderWhenItStartsAndUpdatedLateInEachFrame) {
    Engine engine;
    // The log is static and outlives a single test, so old entries must go first.
    Seen().clear();
    LateUpdateWorld* world = LateUpdateWorld::Create();
    EXPECT_EQ(LateUpdateWorld::instance(), world);
    // Create only adds the component; the world appears when Start runs in the first tick.
    EXPECT_EQ(world->logicWorld(), nullptr);
    EXPECT_EQ(world->gameObject()->name(), "LateUpdateWorld");
    engine.Tick(0.016);
    ASSERT_NE(world->logicWorld(), nullptr);
    // One tick covers both start and late update: both systems are created, order 1 before order
    // 2, before either is updated.
    EXPECT_EQ(Seen(), (std::vector<std::string>{"create:a", "create:b", "update:a", "update:b"}));
    // Destroys at once, so the instance must be gone without another tick.
    DestroyImmediate(world->gameObject());
    EXPECT_EQ(LateUpdateWorld::instance(), nullptr);
}

}  // namespace
}  // namespace Battle::Presentation
