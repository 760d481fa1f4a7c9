/*
 * Decides whether a lobby panel may open, by mapping its class name to a function id and
 * evaluating that function's lock state. Each evaluation reloads the stored record, takes the
 * higher of the table's state and the stored one, and writes the result back before any tip is
 * shown. Opening a panel goes through the same path, so even a refused attempt updates the record.
 */
#include "shell/FunctionUIManager.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "containers/GLog.h"
#include "data/tables/RankTemplateManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/utility/PlayerPrefsKey.h"

namespace Framework::Core {

using Qk::GLog;

namespace {
struct Guard {
    std::string_view panel;
    int32_t function;
};
constexpr Guard kGuards[] = {
    {"ActivityCheckInUI_1", 21101},
    {"ActivityUI", 21102},
    {"BattlePassUI", 21002},
    {"TaskUI", 20803},
    {"ShopUI", 20901},
    {"CardPackOpenUI", 20301},
    {"MailUI", 30301},
    {"CollectionUI", 20302},
};

// The whole text must be a number: "2" parses, while "", "x" and "2x" fail.
bool ParseState(const std::string& text, int32_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

int32_t FunctionUIManager::GuardOf(std::string_view panelClass) {
    for (const Guard& g : kGuards)
        if (g.panel == panelClass) return g.function;
    return 0;
}

// The record's key is formed once, like the other per-player keys (with the identifier held when
// the names were first needed: none in the running client, so every account shares it).
std::string FunctionUIManager::RecordKey() const {
    return UtilitySet::PlayerPrefsKey::FunctionRecord();
}

void FunctionUIManager::InitFunctionData() {
    mFunctionDataSave = {};
    const std::string text = Platform::PlayerPrefs::GetString(RecordKey());
    if (text.empty()) return;
    // A damaged record loses nothing that matters: the states are computed again from the table,
    // and the record is written anew by the next evaluation.
    auto json = nlohmann::json::parse(text, nullptr, false);
    // Parsing is told not to throw; malformed text gives a discarded value, which is not an object
    // and so ends in the reset below.
    const auto* data =
        json.is_object() && json.contains("FunctionData") ? &json["FunctionData"] : nullptr;
    if (!data || !data->is_object()) {
        GLog::LogError("FunctionRecord unreadable, reset: " + RecordKey());
        return;
    }
    for (auto& [key, value] : data->items()) {
        int32_t state = 0;
        // States are stored as decimal strings, so a JSON number 2 is skipped just like "x". A
        // skipped entry is missing from the next save.
        if (!value.is_string() || !ParseState(value.get<std::string>(), state)) {
            GLog::LogError("FunctionRecord entry unreadable, skipped: " + key);
            continue;
        }
        mFunctionDataSave.FunctionData[key] = value.get<std::string>();
    }
}

void FunctionUIManager::SaveFunctionData() const {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (auto& [key, value] : mFunctionDataSave.FunctionData) data[key] = value;
    nlohmann::ordered_json root;
    root["FunctionData"] = std::move(data);
    Platform::PlayerPrefs::SetString(RecordKey(), root.dump());
}

int32_t FunctionUIManager::UnlockType(int32_t functionId, bool openTip) {
    InitFunctionData();
    const int32_t level = env_.level ? env_.level() : 0;
    const int32_t rankScore = env_.rankScore ? env_.rankScore() : 0;
    Config::FunctionUnlockManager::Unlock unlock;
    if (auto* table = Config::FunctionUnlockManager::instance())
        unlock = table->GetFunctionState(functionId, level, rankScore);
    int32_t state = static_cast<int32_t>(unlock.state);
    const std::string key = std::to_string(functionId);
    // The record can only raise the state: with 2 from the table and "1" stored the result is 2,
    // and with 0 and "1" it is 1.
    if (auto it = mFunctionDataSave.FunctionData.find(key);
        it != mFunctionDataSave.FunctionData.end()) {
        int32_t stored = 0;
        if (ParseState(it->second, stored) && stored > state) state = stored;
    }
    mFunctionDataSave.FunctionData[key] = std::to_string(state);
    SaveFunctionData();
    // The state may come from the record while the row comes from the table at the current level.
    // A stored 1 with no matching row therefore shows no tip.
    if (openTip && unlock.row && state == 1 && unlock.row->CommonTipID > 0 && env_.openTip)
        env_.openTip(unlock.row->CommonTipID);
    return state;
}

bool FunctionUIManager::FunctionUnlock(std::string_view panelClass) {
    const int32_t function = GuardOf(panelClass);
    // Id 0 means unguarded and skips the evaluation, so the record stays untouched.
    return function == 0 || UnlockType(function, true) == 2;
}

void FunctionUIManager::OpenUI(std::string_view panelClass, OpenUIType type,
                               const std::any& parameter) {
    // Other window types are dropped before the lock check, so they cause neither a tip nor a
    // record write.
    if (type != OpenUIType::Fixed && type != OpenUIType::Popup) return;
    if (!FunctionUnlock(panelClass)) return;
    if (env_.open) env_.open(type, std::string(panelClass), parameter);
}

}  // namespace Framework::Core
