#pragma once
// Lobby functions that open with the player's level or rank score. A function's lock state comes
// from the function-unlock table and never falls below the highest state it ever reached, which
// is remembered in a stored record (under PlayerPrefsKey::FunctionRecord); a guarded panel opens
// only in state 2.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "shell/framework/ClassRegistry.h"
#include "shell/framework/FrameworkSingleton.h"

namespace Framework::Core {

enum class OpenUIType : std::int32_t { Fixed = 0, Popup = 1 };

// The highest lock state each function reached: function id (decimal) to state (decimal).
struct FunctionDataSave {
    std::map<std::string, std::string> FunctionData;
};

// What the manager reads and calls outside itself; app/ and test fixtures fill it.
struct FunctionUnlockEnvironment {
    std::function<int32_t()> level;              // the main player's level
    std::function<int32_t()> rankScore;          // the main player's rank score
    std::function<void(int32_t tipId)> openTip;  // the common tip dialog, no button actions
    // Opens the panel class (short name) through the fixed or popup window manager.
    std::function<void(OpenUIType, const std::string& panelClass, const std::any& parameter)> open;
};

class FunctionUIManager : public FrameworkSingleton<FunctionUIManager> {
    friend class FrameworkSingleton<FunctionUIManager>;
    FunctionUIManager() = default;

  public:
    void SetEnvironment(FunctionUnlockEnvironment environment) { env_ = std::move(environment); }

    // The function's lock state (0 hidden, 1 announced but locked, 2 open), stored in the record;
    // with `openTip`, a locked function whose deciding row names a tip shows it.
    int32_t UnlockType(int32_t functionId, bool openTip);
    // True for a panel that is not guarded, or whose function is open.
    [[nodiscard]] bool FunctionUnlock(std::string_view panelClass);
    // The function id guarding the panel class (short name), or 0.
    [[nodiscard]] static int32_t GuardOf(std::string_view panelClass);

    // Opens the panel when its function is open; nothing otherwise (the tip is the feedback).
    void OpenUI(std::string_view panelClass, OpenUIType type, const std::any& parameter = {});
    template <typename T>
    void OpenUI(OpenUIType type, const std::any& parameter = {}) {
        const ClassInfo* cls = ClassRegistry::Global().Find<T>();
        if (cls) OpenUI(cls->name(), type, parameter);
    }

    // The stored record: a text that does not parse is logged and taken as empty.
    void InitFunctionData();
    void SaveFunctionData() const;
    const FunctionDataSave& record() const { return mFunctionDataSave; }

  private:
    std::string RecordKey() const;

    FunctionDataSave mFunctionDataSave;
    FunctionUnlockEnvironment env_;
};

}  // namespace Framework::Core
