// Class-registry entries of the battle scene root and its records, so the "BattleScene" file can
// set them by name.
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Battle::Presentation::Registrations {

using UI::ComponentClass;
using UI::FieldTypes;

// A plain record that is set as a value inside the scene root, so it carries no component mark.
// The strings are the names the scene file uses: a member can be renamed freely, but a changed
// string no longer matches existing files.
CLIENT_CLASS(BattleGlobalParama, "Battle.BattleGlobalParama", void) {
    c.Property("cardNumberInWarScale", &BattleGlobalParama::cardNumberInWarScale);
    c.Property("cardAddPowerColor", &BattleGlobalParama::cardAddPowerColor);
    c.Property("cardSubPowerColor", &BattleGlobalParama::cardSubPowerColor);
    c.Property("cardGrayNumberColor", &BattleGlobalParama::cardGrayNumberColor);
    c.Property("cardStiffness", &BattleGlobalParama::cardStiffness);
    c.Property("cardDamping", &BattleGlobalParama::cardDamping);
    c.Property("battleResUrl", &BattleGlobalParama::battleResUrl);
    // Must not be negative: the time control takes a negative time01 as not read yet and would ask
    // for the values again at each reveal.
    c.Property("timeScaleCheckTime01", &BattleGlobalParama::timeScaleCheckTime01);
    c.Property("timeScaleCheckTime02", &BattleGlobalParama::timeScaleCheckTime02);
    // The slowdown starts at the maximum and only approaches this value. With time01 = 1 and
    // time02 = 4 the factor ends at 0.25 cubed, so 1/64 of the range is still left when the fast
    // forward begins.
    c.Property("timeScaleMinValue", &BattleGlobalParama::timeScaleMinValue);
    c.Property("timeScaleMaxValue", &BattleGlobalParama::timeScaleMaxValue);
}
CLIENT_CLASS(BattleCommonEffectConfig, "Battle.BattleCommonEffectConfig", void) {
    c.Property("id", &BattleCommonEffectConfig::id);
    c.Property("effectPreviewUrl", &BattleCommonEffectConfig::effectPreviewUrl);
}
CLIENT_CLASS(BattleMainScene, "Battle.BattleMainScene", void) {
    // Marks the class as a component, which the two records above are not.
    c.Mark(ComponentClass::Of<BattleMainScene>());
    c.Property("zonePreviewArray", &BattleMainScene::zonePreviewArray);
    c.Property("handArea", &BattleMainScene::handArea);
    c.Property("winOrLosePanel", &BattleMainScene::winOrLosePanel);
    c.Property("globalParama", &BattleMainScene::globalParama);
    c.Property("destroyCardEffects", &BattleMainScene::destroyCardEffects);
    c.Property("discardCardEffects", &BattleMainScene::discardCardEffects);
    c.Property("removeCardEffects", &BattleMainScene::removeCardEffects);
    // BattleSceneContext::Bind copies this reference into ViewContext when it runs, so it has to
    // be set by then; a later change does not reach the views.
    c.Property("cardRoot", &BattleMainScene::cardRoot);
    c.Property("effectRoot", &BattleMainScene::effectRoot);
    c.Property("handAreaPoint", &BattleMainScene::handAreaPoint);
    c.Property("selfGetCardPoint", &BattleMainScene::selfGetCardPoint);
    c.Property("enemyGetCardPoint", &BattleMainScene::enemyGetCardPoint);
    c.Property("enemyDiscardCardPoint", &BattleMainScene::enemyDiscardCardPoint);
    c.Property("enemyHandCardPoint", &BattleMainScene::enemyHandCardPoint);
    c.Property("selfDeckPoint", &BattleMainScene::selfDeckPoint);
    c.Property("enemyDeckPoint", &BattleMainScene::enemyDeckPoint);
    c.Property("custom1Point", &BattleMainScene::custom1Point);
    c.Property("screenEffectPoint", &BattleMainScene::screenEffectPoint);
    c.Property("selfPlayerPoint", &BattleMainScene::selfPlayerPoint);
    c.Property("enemyPlayerPoint", &BattleMainScene::enemyPlayerPoint);
    // Eight of the anchors above have a second entry ending in ScenePoint; handAreaPoint,
    // selfPlayerPoint and enemyPlayerPoint have none. The two entries of a pair are separate
    // properties, each with its own name in the file.
    c.Property("selfGetCardScenePoint", &BattleMainScene::selfGetCardScenePoint);
    c.Property("enemyGetCardScenePoint", &BattleMainScene::enemyGetCardScenePoint);
    c.Property("enemyDiscardCardScenePoint", &BattleMainScene::enemyDiscardCardScenePoint);
    c.Property("enemyHandCardScenePoint", &BattleMainScene::enemyHandCardScenePoint);
    c.Property("selfDeckScenePoint", &BattleMainScene::selfDeckScenePoint);
    c.Property("enemyDeckScenePoint", &BattleMainScene::enemyDeckScenePoint);
    c.Property("custom1ScenePoint", &BattleMainScene::custom1ScenePoint);
    c.Property("screenEffectScenePoint", &BattleMainScene::screenEffectScenePoint);
}

// The lambda is called at once to initialise the constant, so the field types are registered
// during static initialisation without anyone calling in. The value itself is never read.
[[maybe_unused]] const bool kSceneFieldTypes = [] {
    FieldTypes::RegisterRecord<BattleGlobalParama>();
    FieldTypes::RegisterRecord<BattleCommonEffectConfig>();
    // The array form is a field type of its own and needs this entry besides the single record's.
    FieldTypes::RegisterArray<BattleCommonEffectConfig>();
    return true;
}();

}  // namespace Battle::Presentation::Registrations

namespace Battle::Presentation::detail {
// Empty because only the reference to it matters. A linker may leave out an object file of a
// static library that nothing refers to, and the registrations above, which run as static
// initialisers, would go with it.
void LinkSceneRegistrations() {}
}  // namespace Battle::Presentation::detail
