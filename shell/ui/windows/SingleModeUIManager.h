#pragma once
// The one window of its kind that is shown at a time: every request first takes the shown window
// away (its OnLeave to the end, the instance back to its pool), then shows the requested one; a
// request without a type shows nothing. Requesting the type that is shown makes it leave and show
// again, normally as the same pooled instance.
#include <any>
#include <deque>
#include <string_view>

#include "shell/ui/windows/WindowRecord.h"

namespace UI {

class SingleModeUIManager : public Platform::Component {
  public:
    struct MsgParameter {
        const Framework::Core::ClassInfo* type = nullptr;
        std::any paramter;
    };

    SingleModeUIManager() = default;
    SingleModeUIManager(const SingleModeUIManager&) = delete;
    ~SingleModeUIManager() override;

    static SingleModeUIManager* Instance() { return s_instance; }

    template <typename T>
    void SetCurrentShow(std::any paramter = {}) {
        SetCurrentShow(WindowTypes::Of<T>(), std::move(paramter));
    }
    void SetCurrentShow(const Framework::Core::ClassInfo* type, std::any paramter = {});
    void SetCurrentShow(std::string_view className, std::any paramter = {});
    void ClearCurrentShow();

    template <typename T>
    T* GetCurrentSingleUI() const {
        return dynamic_cast<T*>(currentWindow());
    }
    SimpleModeUI* currentWindow() const { return currentUI_ ? currentUI_->ui.get() : nullptr; }

    // Every registered window's instance back at once (no OnLeave), the map emptied, no current.
    void Clear();

  protected:
    void Awake() override;

  private:
    Platform::Routine RunShow();

    static inline SingleModeUIManager* s_instance = nullptr;
    WindowRecordPtr currentUI_;
    std::deque<MsgParameter> cmdQueue_;
    WindowTable currentUIMap_;
};

}  // namespace UI
