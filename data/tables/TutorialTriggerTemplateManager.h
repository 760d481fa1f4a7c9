/*
 * Holds the row layouts of both tables, the managers that load them and small readers for parsed
 * parameters. Columns() ties column names to members; after a row is filled, its manager's
 * OnPostProcess derives the lower-case typed members from the raw ones. Once the rows are in,
 * OnCompleteAll does the work that needs the whole table. Code using a row reads its typed
 * parameters through FirstInt, FirstFloat or FirstText, which also cope with a parameter that was
 * not parsed.
 */
#pragma once
// The tutorial's trigger table (which game event with which parameters fires which action) and
// action table (what each action does and which action follows). Parameter texts are parsed once
// at load into typed values by the row's event or action kind.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "containers/RuntimeValue.h"
#include "data/tables/ConfigManagerBase.h"

namespace Config {

using Qk::RuntimeValue;

// The first integer of a parsed parameter, when it has one.
inline bool FirstInt(const RuntimeValue& v, int32_t& out) {
    // Two cases count as no value: nothing was parsed, or the list is empty. In both, out is left
    // untouched, so a caller's default survives. For "0|2" the result is 0.
    if (!v.intValue || v.intValue->empty()) return false;
    out = v.intValue->front();
    return true;
}
// Same contract as FirstInt: out is written only when the function returns true.
inline bool FirstFloat(const RuntimeValue& v, float& out) {
    if (!v.fValue || v.fValue->empty()) return false;
    out = v.fValue->front();
    return true;
}
// The pointer leads into v itself, so it must not outlive v or be kept across a change to it;
// calling this on a temporary leaves it dangling.
inline const std::string* FirstText(const RuntimeValue& v) {
    return v.strValue && !v.strValue->empty() ? &v.strValue->front() : nullptr;
}

// One trigger row: the raw columns come first, followed by the members derived from them at load.
struct TutorialTriggerConfig {
    // The fixed int32_t type makes it legal to hold numbers that are not listed, so a switch over
    // this enum needs a default branch.
    enum class EEventType : int32_t {
        BATTLE_LOADING = 101001,
        BATTLE_START = 101002,
        BATTLE_SELF_GET_HAND_CARD = 104001,
        BATTLE_BEFORE_ROUND_START = 101003,
        BATTLE_CARD_REVAL_COMPLETE = 104002,
        BATTLE_WAR_ZONE_ANIMATION_PLAY_COMPLETE = 102001,
        BATTLE_ROUND_START = 101004,
        BATTLE_CARD_PLACE_WAR_ZONE = 104003,
        BATTLE_GAME_RESULT_PLAY_COMPLETE = 101005,
        BATTLE_GAME_END = 101006,
        USER_LOGIN_COMPLETE = 201001,
        CLICK_GAME_OBJECT = 308001,
        BATTLE_CARD_REVERT_TO_HAND = 104004,
        BATTLE_GUIDE_LAST_ROUND_LOSE = 101007,
        ENTER_HOME_STATE = 308002,
        CLICK_ROUND_END_CHECK = 101008,
        UI_OPEN_OR_CLOSE = 308003,
        MMR_CHANGED = 207001,
        ITEMS_CHANGED = 203001,
        PLAYER_LEVEL_CHANGED = 201002,
        TASK_ITEM_CHANGED = 208001,
        PLAYER_CLICK_SNAP = 101009,
    };

    int32_t ID = 0;
    int32_t SeriesID = 0;
    int32_t EventType = 0;
    // These views own no characters; the text they refer to must stay alive as long as they are
    // read.
    std::string_view EventPara_1;
    std::string_view EventPara_2;
    int32_t ActionID = 0;
    int32_t InitState = 0;
    // Starts as 0, which is none of the listed kinds, until OnPostProcess casts EventType.
    EEventType eEventType{};
    // Test whether a value is present rather than looking at its type: an unparsed parameter
    // already reports INT as its type.
    RuntimeValue eventParam1;
    RuntimeValue eventParam2;
    // False when a parameter the event kind needs failed to parse: such a trigger matches no event.
    bool eventParamsValid = true;

    static const ColumnTable<TutorialTriggerConfig>& Columns() {
        using R = TutorialTriggerConfig;
        // Built on the first call and shared from then on. The derived members are listed too, but
        // OnPostProcess overwrites eEventType and eventParamsValid whatever the text held.
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("SeriesID", &R::SeriesID)
                                            .Int("EventType", &R::EventType)
                                            .Text("EventPara_1", &R::EventPara_1)
                                            .Text("EventPara_2", &R::EventPara_2)
                                            .Int("ActionID", &R::ActionID)
                                            .Int("InitState", &R::InitState)
                                            .Enum<&R::eEventType>("eEventType")
                                            .Unsupported("eventParam1")
                                            .Unsupported("eventParam2")
                                            .Bool("eventParamsValid", &R::eventParamsValid);
        return t;
    }
};

// Adds a lookup by series to the lookup by ID inherited from the base. The index is filled in
// OnCompleteAll, so it is empty before the first load finishes.
class TutorialTriggerTemplateManager final
    : public ConfigManagerBase<TutorialTriggerConfig, TutorialTriggerTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "TutorialTriggerTemplateManager";

    // Trigger identifiers of each series, in table order; a series without rows has no entry.
    const std::unordered_map<int32_t, std::vector<int32_t>>& seriesIdMap() const {
        return seriesIdMap_;
    }
    // The triggers of one series, or nullptr.
    [[nodiscard]] const std::vector<int32_t>* FindSeries(int32_t seriesId) const {
        // Uses find because operator[] would insert an empty series and is not available on a
        // const map. The returned pointer is good until the index is rebuilt.
        auto it = seriesIdMap_.find(seriesId);
        return it == seriesIdMap_.end() ? nullptr : &it->second;
    }

  protected:
    // Throws when a needed parameter is absent or does not parse, after marking the row invalid.
    void OnPostProcess(TutorialTriggerConfig& data) override;
    void OnCompleteAll() override;

  private:
    // Holds identifiers, not rows, so a caller goes on to dataIdMap() for the data. Rows with
    // faulty parameters are listed as well.
    std::unordered_map<int32_t, std::vector<int32_t>> seriesIdMap_;
};

// One action row. Unlike a trigger it has no validity flag, so readers must check each parameter
// for a value before using it.
struct TutorialActionConfig {
    // Numbered separately from the trigger kinds, and the two overlap: 104001 is BATTLE_CARD_CHAT
    // here but BATTLE_SELF_GET_HAND_CARD there. A raw number means nothing without its table.
    enum class EActionType : int32_t {
        OPEN_TRIGGER = 1,
        CLOSE_TRIGGER = 2,
        REQ_SERVER_RUN = 3,
        CLIENT_OPEN_TRIGGER_WITH_ID = 4,
        CLIENT_CLOSE_TRIGGER_WITH_ID = 5,
        SET_BATTLE_SCENE_INFO = 100001,
        SET_BATTLE_MAIN_UI_INFO = 100002,
        BATTLE_PLAYER_CHAT = 305001,
        BATTLE_CARD_CHAT = 104001,
        BATTLE_HAND_CARD_TO_WARZONE_GUIDE = 308001,
        SET_TOP_SCENE = 308002,
        SET_TOP_UI = 308003,
        BATTLE_MATCH = 206001,
        SKIP_BATTLE_AWEAR_UI = 100003,
        SHOW_OBTAIN_CARD_ITEM_UI = 203001,
        SET_HOME_MAIN = 200001,
        SET_HOME_CARD_UI_INFO = 200002,
        SET_COMMON_UI_INFO = 200003,
        SET_UI_TO_GUIDE_TOP = 308004,
        CHANGE_CURRENT_USED_DECK_TO_FIRST_POS = 204001,
        CHANGE_STRATEGIST_TO_FIRST_POS = 204002,
        TASK_WINDOW_CHANGE_TO_PAGE = 208001,
    };
    // TIME_DELAY takes a float and CLICK_UI_OBJECT takes text; the other two take no parameter.
    enum class ECondition : int32_t {
        NONE = 0,
        TIME_DELAY = 1,
        MOUSE_CLICK = 2,
        CLICK_UI_OBJECT = 3
    };

    int32_t ID = 0;
    int32_t ActionType = 0;
    // The value 1 lets a positive NextActionID survive loading; any other value clears it.
    int32_t CheckType = 0;
    std::string_view ActionPara_1;
    std::string_view ActionPara_2;
    std::string_view ActionPara_3;
    std::string_view ActionPara_4;
    int32_t NextActionCondition = 0;
    std::string_view NextActionConditionPara;
    // After loading, a positive value is found only on rows with CheckType 1.
    int32_t NextActionID = 0;
    int32_t IsGuideMark = 0;
    std::string_view GuideName;
    int32_t GuideTag = 0;
    int32_t GuideType = 0;
    int32_t LastID = 0;
    EActionType eActionType{};
    RuntimeValue actionParam1;
    RuntimeValue actionParam2;
    RuntimeValue actionParam3;
    ECondition eNextCondition{};
    // Parsed from NextActionConditionPara. It stays without a value when the condition needs none
    // or when an action parameter failed first.
    RuntimeValue nextActionConditionPara;

    static const ColumnTable<TutorialActionConfig>& Columns() {
        using R = TutorialActionConfig;
        static const ColumnTable<R> t =
            ColumnTable<R>()
                .Int("ID", &R::ID)
                .Int("ActionType", &R::ActionType)
                .Int("CheckType", &R::CheckType)
                .Text("ActionPara_1", &R::ActionPara_1)
                .Text("ActionPara_2", &R::ActionPara_2)
                .Text("ActionPara_3", &R::ActionPara_3)
                .Text("ActionPara_4", &R::ActionPara_4)
                .Int("NextActionCondition", &R::NextActionCondition)
                .Text("NextActionConditionPara", &R::NextActionConditionPara)
                .Int("NextActionID", &R::NextActionID)
                .Int("IsGuideMark", &R::IsGuideMark)
                .Text("GuideName", &R::GuideName)
                .Int("GuideTag", &R::GuideTag)
                .Int("GuideType", &R::GuideType)
                .Int("LastID", &R::LastID)
                .Enum<&R::eActionType>("eActionType")
                .Unsupported("actionParam1")
                .Unsupported("actionParam2")
                .Unsupported("actionParam3")
                .Enum<&R::eNextCondition>("eNextCondition")
                .Unsupported("nextActionConditionPara");
        return t;
    }
};

// Has no index of its own; its whole-table step only edits NextActionID in the rows.
class TutorialActionTemplateManager final
    : public ConfigManagerBase<TutorialActionConfig, TutorialActionTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "TutorialActionTemplateManager";

  protected:
    // Does not let a parse error out: it logs the row's ID and returns, in contrast to the trigger
    // manager.
    void OnPostProcess(TutorialActionConfig& data) override;
    void OnCompleteAll() override;

  private:
    // Parses the first text as strings and the second as integers, and throws if either fails.
    void ParseNodesAndFlag(TutorialActionConfig& data);
};

}  // namespace Config
