/*
 * Turns the raw columns of tutorial trigger and action rows into enum values and typed parameters,
 * then finishes each table as a whole. For a single row, OnPostProcess casts the numeric kind and
 * lets it choose which texts go through ParseParam. OnCompleteAll works across rows: it groups
 * triggers by series, or clears follow-up links of actions. The two managers treat a bad parameter
 * differently: the trigger side flags the row and rethrows, while the action side logs and carries
 * on.
 */
#include "data/tables/TutorialTriggerTemplateManager.h"

#include <stdexcept>

#include "containers/GLog.h"
#include "platform/text/CompositeFormat.h"

namespace Config {

namespace {

using Kind = RuntimeValue::Type;

// A parameter text the row's kind needs; an absent (empty) text fails like one that does not parse.
RuntimeValue ParseParam(std::string_view text, Kind kind) {
    // Only a zero-length text is refused here; blanks go on to the parser, so " 3 " still yields
    // the integer 3.
    if (text.empty()) throw std::invalid_argument("the parameter text is absent");
    return RuntimeValue::CreateFromString(text, kind);
}

}  // namespace

void TutorialTriggerTemplateManager::OnPostProcess(TutorialTriggerConfig& data) {
    using E = TutorialTriggerConfig::EEventType;
    // The enum has a fixed underlying type, so an unlisted number such as 999 survives the cast
    // and reaches the default branch.
    data.eEventType = static_cast<E>(data.EventType);
    data.eventParamsValid = true;  // derived: a same-named column in the text does not count
    try {
        switch (data.eEventType) {
            case E::BATTLE_LOADING:
            case E::BATTLE_START:
            case E::BATTLE_SELF_GET_HAND_CARD:
            case E::BATTLE_BEFORE_ROUND_START:
            case E::BATTLE_CARD_REVAL_COMPLETE:
            case E::BATTLE_WAR_ZONE_ANIMATION_PLAY_COMPLETE:
            case E::BATTLE_ROUND_START:
            case E::BATTLE_GAME_RESULT_PLAY_COMPLETE:
            case E::BATTLE_CARD_REVERT_TO_HAND:
            case E::BATTLE_GUIDE_LAST_ROUND_LOSE:
            case E::CLICK_ROUND_END_CHECK:
            case E::MMR_CHANGED:
            case E::ITEMS_CHANGED:
            case E::PLAYER_LEVEL_CHANGED:
                data.eventParam1 = ParseParam(data.EventPara_1, Kind::INT);
                break;
            case E::BATTLE_CARD_PLACE_WAR_ZONE:
            case E::TASK_ITEM_CHANGED:
                data.eventParam1 = ParseParam(data.EventPara_1, Kind::INT);
                // The parameters are assigned one after the other, so a failure here leaves the
                // first in place: "300101" with "x" keeps 300101 and then throws.
                data.eventParam2 = ParseParam(data.EventPara_2, Kind::INT);
                break;
            case E::UI_OPEN_OR_CLOSE:
                data.eventParam1 = ParseParam(data.EventPara_1, Kind::INT);
                data.eventParam2 = ParseParam(data.EventPara_2, Kind::STRING);
                break;
            case E::CLICK_GAME_OBJECT:
                data.eventParam1 = ParseParam(data.EventPara_1, Kind::STRING);
                break;
            // BATTLE_GAME_END, USER_LOGIN_COMPLETE, ENTER_HOME_STATE, PLAYER_CLICK_SNAP and
            // unlisted numbers end here; their texts are ignored and the row stays valid.
            default:
                break;  // no parameters
        }
    } catch (...) {
        // The flag must be set before the rethrow, because the row stays in the table and this is
        // how later readers recognise it.
        data.eventParamsValid = false;
        throw;  // logged by the table base with the row's key
    }
}

void TutorialTriggerTemplateManager::OnCompleteAll() {
    // Without the clear, a second load would append its keys to those of the first.
    seriesIdMap_.clear();
    for (const auto& [key, row] : dataIdMap()) seriesIdMap_[row.SeriesID].push_back(key);
}

// Shared by four SET_ kinds. The first text may be a list: "NodeA|NodeB" becomes two strings. A
// failure propagates to the try block in OnPostProcess.
void TutorialActionTemplateManager::ParseNodesAndFlag(TutorialActionConfig& data) {
    data.actionParam1 = ParseParam(data.ActionPara_1, Kind::STRING);
    data.actionParam2 = ParseParam(data.ActionPara_2, Kind::INT);
}

void TutorialActionTemplateManager::OnPostProcess(TutorialActionConfig& data) {
    using A = TutorialActionConfig::EActionType;
    using C = TutorialActionConfig::ECondition;
    // Both casts come before the try block, so a row with faulty parameters still carries its kind
    // and condition.
    data.eNextCondition = static_cast<C>(data.NextActionCondition);
    data.eActionType = static_cast<A>(data.ActionType);
    // One try block spans both switches: when an action parameter fails, the condition's parameter
    // is not parsed either and keeps its default.
    try {
        switch (data.eActionType) {
            case A::OPEN_TRIGGER:
            case A::CLOSE_TRIGGER:
            case A::REQ_SERVER_RUN:
            case A::CLIENT_OPEN_TRIGGER_WITH_ID:
            case A::CLIENT_CLOSE_TRIGGER_WITH_ID:
            case A::SHOW_OBTAIN_CARD_ITEM_UI:
            case A::TASK_WINDOW_CHANGE_TO_PAGE:
                data.actionParam1 = ParseParam(data.ActionPara_1, Kind::INT);
                break;
            case A::SET_BATTLE_SCENE_INFO:
            case A::SET_BATTLE_MAIN_UI_INFO:
            case A::SET_HOME_MAIN:
            case A::SET_HOME_CARD_UI_INFO:
                ParseNodesAndFlag(data);
                break;
            case A::BATTLE_PLAYER_CHAT:
            case A::BATTLE_CARD_CHAT:
                data.actionParam1 = ParseParam(data.ActionPara_1, Kind::STRING);
                data.actionParam2 = ParseParam(data.ActionPara_2, Kind::INT);
                data.actionParam3 = ParseParam(data.ActionPara_3, Kind::FLOAT);
                break;
            case A::BATTLE_HAND_CARD_TO_WARZONE_GUIDE:
                data.actionParam1 = ParseParam(data.ActionPara_1, Kind::INT);
                data.actionParam2 = ParseParam(data.ActionPara_2, Kind::INT);
                break;
            case A::SET_TOP_SCENE:
            case A::SET_TOP_UI:
                data.actionParam1 = ParseParam(data.ActionPara_1, Kind::STRING);
                data.actionParam2 = ParseParam(data.ActionPara_2, Kind::INT);
                break;
            case A::SET_COMMON_UI_INFO:
                data.actionParam1 = ParseParam(data.ActionPara_1, Kind::STRING);
                data.actionParam2 = ParseParam(data.ActionPara_2, Kind::STRING);
                data.actionParam3 = ParseParam(data.ActionPara_3, Kind::INT);
                break;
            case A::SET_UI_TO_GUIDE_TOP:
                data.actionParam1 = ParseParam(data.ActionPara_1, Kind::STRING);
                break;
            // BATTLE_MATCH, SKIP_BATTLE_AWEAR_UI, the two CHANGE_ kinds and unlisted numbers take
            // nothing.
            default:
                break;  // no parameters
        }
        switch (data.eNextCondition) {
            case C::TIME_DELAY:
                // Target and source differ only in the case of the first letter: the typed value
                // is filled from the text column.
                data.nextActionConditionPara =
                    ParseParam(data.NextActionConditionPara, Kind::FLOAT);
                break;
            case C::CLICK_UI_OBJECT:
                data.nextActionConditionPara =
                    ParseParam(data.NextActionConditionPara, Kind::STRING);
                break;
            // NONE and MOUSE_CLICK need no parameter, so a text in that column is ignored.
            default:
                break;
        }
    } catch (const std::exception&) {
        // The exception ends here, so the row keeps whatever was parsed before the failure, and
        // this line is its only trace.
        Qk::GLog::LogError(Platform::Format("ActionTemplate {0} error", data.ID));
    }
}

// Works through mutableRows because rows are changed in place. A row with CheckType 0 and next
// action 1002 ends with 0, while a negative link such as -1 is left alone.
void TutorialActionTemplateManager::OnCompleteAll() {
    // Only rows that ask for it (CheckType 1) keep their link to a next action.
    for (auto& entry : mutableRows())
        if (entry.row.NextActionID > 0 && entry.row.CheckType != 1) entry.row.NextActionID = 0;
}

}  // namespace Config
