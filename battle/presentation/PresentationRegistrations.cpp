// Class-registry entries of the battle presentation's components (effects, the HUD and its king
// cast panels, the card input), the timeline director and the path component, so that effect,
// cut-in, HUD and card templates can make them by name and set their fields.
#include "battle/presentation/effects/EffectPreview.h"
#include "battle/presentation/effects/EffectTimelineClips.h"
#include "battle/presentation/hud/BattleMainUI.h"
#include "battle/presentation/hud/KingPortraitInput.h"
#include "battle/presentation/input/CardInput.h"
#include "platform/render2d/LineRenderer.h"
#include "platform/timeline/PathMagic.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/widgets/GraphicWidgets.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace Battle::Presentation::Registrations {

using UI::ComponentClass;
using Director = Platform::Timeline::PlayableDirector;

// The quoted class name and property names are what templates use, so they are a contract with
// data: a C++ member can be renamed freely as long as its string stays. `Director` is only a local
// alias that keeps the member pointers short.
CLIENT_CLASS_NAMED(PlayableDirector, Director, "Platform.PlayableDirector", void) {
    // Each class entry in this file carries this mark with its own type; when copying an entry,
    // change the type here together with the one in the macro's arguments.
    c.Mark(ComponentClass::Of<Director>());
    c.Property("timelineJson", &Director::timelineJson);
    c.Property("playOnAwake", &Director::playOnAwake);
    c.Property("extrapolationMode", &Director::extrapolationMode);
}
CLIENT_CLASS_NAMED(PathMagic, Platform::PathMagic, "Platform.PathMagic", void) {
    c.Mark(ComponentClass::Of<Platform::PathMagic>());
    c.Property("duration", &Platform::PathMagic::duration);
    c.Property("playOnStart", &Platform::PathMagic::playOnStart);
}
// The enums nested in this class, EffectType and AttachType, are registered separately in kEnums
// below.
CLIENT_CLASS_NAMED(EffectPreview, EffectPreview, "Battle.EffectPreview", void) {
    c.Mark(ComponentClass::Of<EffectPreview>());
    c.Property("currentType", &EffectPreview::currentType);
    c.Property("tinyAttachType", &EffectPreview::tinyAttachType);
    c.Property("isKeepWorld", &EffectPreview::isKeepWorld);
}
CLIENT_CLASS_NAMED(TimeLineInvertPlay, TimeLineInvertPlay, "Battle.TimeLineInvertPlay", void) {
    c.Mark(ComponentClass::Of<TimeLineInvertPlay>());
    c.Property("playCompleteTime", &TimeLineInvertPlay::playCompleteTime);
}
CLIENT_CLASS_NAMED(EffectPlayTime, EffectPlayTime, "Battle.EffectPlayTime", void) {
    c.Mark(ComponentClass::Of<EffectPlayTime>());
    c.Property("playTime", &EffectPlayTime::playTime);
}
// No properties are listed, so this entry lets a template place the component but gives it no
// field to set.
CLIENT_CLASS_NAMED(EffectFlyComponent, EffectFlyComponent, "Battle.EffectFlyComponent", void) {
    c.Mark(ComponentClass::Of<EffectFlyComponent>());
}

// Also without properties: whatever the input needs at run time has to come from code, not from
// the template.
CLIENT_CLASS_NAMED(CardInput, CardInput, "Battle.CardInput", void) {
    c.Mark(ComponentClass::Of<CardInput>());
}

CLIENT_CLASS_NAMED(KingPortraitInput, KingPortraitInput, "Battle.KingPortraitInput", void) {
    c.Mark(ComponentClass::Of<KingPortraitInput>());
    c.Property("isSelf", &KingPortraitInput::isSelf);
}

// Each string repeats its member's spelling exactly, odd ones such as "uiTextEngery" and
// "uiEndTrunText" included. Correcting a string alone would stop it matching a template that sets
// the field under the present name. A new HUD field that templates should fill needs its own line
// here, and if it refers to a component type not used so far, also a RegisterReference line in
// kEnums.
CLIENT_CLASS_NAMED(BattleMainUI, BattleMainUI, "Battle.BattleMainUI", void) {
    c.Mark(ComponentClass::Of<BattleMainUI>());
    c.Property("uiTextEngery", &BattleMainUI::uiTextEngery);
    c.Property("uiTextRound", &BattleMainUI::uiTextRound);
    c.Property("uiEndTrunText", &BattleMainUI::uiEndTrunText);
    c.Property("uiNormalTurnText", &BattleMainUI::uiNormalTurnText);
    c.Property("uiNextRoundText", &BattleMainUI::uiNextRoundText);
    c.Property("uiSnapScoreText", &BattleMainUI::uiSnapScoreText);
    c.Property("uiEnemyName", &BattleMainUI::uiEnemyName);
    c.Property("uiProgress", &BattleMainUI::uiProgress);
    c.Property("uiEndTurn", &BattleMainUI::uiEndTurn);
    c.Property("uiEscape", &BattleMainUI::uiEscape);
    c.Property("uiFinalTurn", &BattleMainUI::uiFinalTurn);
    // The object given here needs at least three children: the ports' test reads a non-empty label
    // under child 1 and under child 2, the two variants of the tip.
    c.Property("uiNextRoundTipWindow", &BattleMainUI::uiNextRoundTipWindow);
    c.Property("nextRoundSnapEffect", &BattleMainUI::nextRoundSnapEffect);
    c.Property("uiSelfKingNode", &BattleMainUI::uiSelfKingNode);
    c.Property("uiEnemyKingNode", &BattleMainUI::uiEnemyKingNode);
    c.Property("uiSkillArrow", &BattleMainUI::uiSkillArrow);
    // This effect answers the player's snap and snapKeepEffect the double snap. The ports' test
    // expects both to be inactive in the layout, to become active on the report, and to be
    // inactive again three seconds later.
    c.Property("playerSnapEffect", &BattleMainUI::playerSnapEffect);
    c.Property("snapKeepEffect", &BattleMainUI::snapKeepEffect);
    c.Property("uiEnterHomeWindow", &BattleMainUI::uiEnterHomeWindow);
    c.Property("uiEnemyAviableNode", &BattleMainUI::uiEnemyAviableNode);
    c.Property("uiEnemySkillUseCompleteNode", &BattleMainUI::uiEnemySkillUseCompleteNode);
    c.Property("uiSelfKingAviableNode", &BattleMainUI::uiSelfKingAviableNode);
    c.Property("uiSelfKingUseCompleteNode", &BattleMainUI::uiSelfKingUseCompleteNode);
    c.Property("uiSelfSkillPlayAnimNode", &BattleMainUI::uiSelfSkillPlayAnimNode);
    c.Property("uiSkillEffectAvaible", &BattleMainUI::uiSkillEffectAvaible);
    c.Property("uiSelfKing", &BattleMainUI::uiSelfKing);
    c.Property("uiEnemyKing", &BattleMainUI::uiEnemyKing);
    c.Property("id_Room", &BattleMainUI::id_Room);
    c.Property("id_player", &BattleMainUI::id_player);
    c.Property("id_enemy", &BattleMainUI::id_enemy);
    c.Property("uiSkillGuideLine", &BattleMainUI::uiSkillGuideLine);
    c.Property("uiLineStartNode", &BattleMainUI::uiLineStartNode);
    c.Property("uiFastForwardWindow", &BattleMainUI::uiFastForwardWindow);
    c.Property("uiDeveloperWindow", &BattleMainUI::uiDeveloperWindow);
}

// The king cast panels: windows without behaviour of their own.
#define KING_CAST_PANEL(Class)                                                    \
    CLIENT_CLASS_NAMED(Class, Class, "Battle." #Class, UI::SimpleModeUI) {        \
        c.Mark(ComponentClass::Of<Class>());                                      \
        c.Mark(UI::UIResConfigAttribute{"UI/Battle/KingCast/" #Class ".prefab"}); \
    }
// The macro builds both strings from the class name. This line registers
// "Battle.KingTimeLineUI_ShenZhou1" with the prefab
// "UI/Battle/KingCast/KingTimeLineUI_ShenZhou1.prefab", so renaming the class also changes the
// name templates use and the path of its prefab. Unlike the entries above, which pass void, these
// name UI::SimpleModeUI as the last argument.
KING_CAST_PANEL(KingTimeLineUI_ShenZhou1)
KING_CAST_PANEL(KingTimeLineUI_ShiLeYuan1)
KING_CAST_PANEL(KingTimeLineUI_SuoLuoMen1)
KING_CAST_PANEL(KingTimeLineUI_XiuLuoDao1)
#undef KING_CAST_PANEL

[[maybe_unused]] const bool kEnums = [] {
    // The lambda runs once, while the program's static objects are initialised, and the constant
    // exists only to trigger it. That happens only if this object file is linked; from a static
    // library a linker leaves out a file that nothing refers to, which is why the empty function
    // at the end matters. The order relative to static objects in other source files is not fixed,
    // so nothing here should depend on them. These first calls cover component types that fields
    // refer to.
    UI::FieldTypes::RegisterReference<Platform::Text>();
    UI::FieldTypes::RegisterReference<Platform::Slider>();
    UI::FieldTypes::RegisterReference<Platform::Button>();
    UI::FieldTypes::RegisterReference<Platform::Image>();
    UI::FieldTypes::RegisterReference<Framework::UI::ImageReplace>();  // the card popup's art
    UI::FieldTypes::RegisterReference<Platform::LineRenderer>();
    // Enum types are registered by a separate call from references; a template field of a new enum
    // type needs a line here.
    UI::FieldTypes::RegisterEnum<Platform::Timeline::DirectorWrapMode>();
    UI::FieldTypes::RegisterEnum<EffectPreview::EffectType>();
    UI::FieldTypes::RegisterEnum<EffectPreview::AttachType>();
    // The value carries no meaning; it only gives the constant something to be initialised with.
    return true;
}();

}  // namespace Battle::Presentation::Registrations

namespace Battle::Presentation::detail {
// Referenced by RegisterEffectTimelineTypes so that these entries are linked.
void LinkEffectRegistrations() {}
}  // namespace Battle::Presentation::detail
