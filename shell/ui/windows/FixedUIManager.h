#pragma once
// Full screens and information panels: several open at once, one per window type. Show requests
// and leave requests have a queue each, served by two independent routines: a show waits for its
// window's instance (frame by frame while the template loads) and runs its OnShow to the end
// before the next show; a leave removes the type at once (it may then be shown again), runs
// OnLeave to the end and gives the instance back to its pool. A new instance goes under
// the fixed layer of the interface root, whose canvas draws it and takes its pointer input.
//
// A type shown while it is registered is refused with the exception-level line
// "The UI Has Exit!" followed by its full name. A template that fails to load drops its request
// with one error line; the requests behind it go on.
#include <any>
#include <deque>
#include <string_view>

#include "shell/ui/windows/WindowRecord.h"

namespace UI {

class FixedUIManager : public Platform::Component {
  public:
    struct MsgParameter {
        const Framework::Core::ClassInfo* type = nullptr;
        std::any paramter;
    };

    FixedUIManager() = default;
    FixedUIManager(const FixedUIManager&) = delete;
    ~FixedUIManager() override;

    static FixedUIManager* Instance() { return s_instance; }

    template <typename T>
    void AddCurrentShow(std::any paramter = {}) {
        AddCurrentShow(WindowTypes::Of<T>(), std::move(paramter));
    }
    void AddCurrentShow(const Framework::Core::ClassInfo* type, std::any paramter = {});
    void AddCurrentShow(std::string_view className, std::any paramter = {});

    template <typename T>
    void ClearCurrentShow() {
        ClearCurrentShow(WindowTypes::Of<T>());
    }
    void ClearCurrentShow(const Framework::Core::ClassInfo* type);
    void ClearCurrentShow(std::string_view className);

    template <typename T>
    T* GetInstance() const {
        return dynamic_cast<T*>(GetInstance(Framework::Core::ClassRegistry::Global().Find<T>()));
    }
    SimpleModeUI* GetInstance(const Framework::Core::ClassInfo* type) const;
    SimpleModeUI* GetInstance(std::string_view className) const;
    bool IsRegistered(const Framework::Core::ClassInfo* type) const {
        return type && currentUIMap_.Find(type) != nullptr;
    }

    // A leave request for every registered type, in registration order.
    void Clear();

  protected:
    void Awake() override;

  private:
    Platform::Routine RunShow();
    Platform::Routine RunLeave();

    static inline FixedUIManager* s_instance = nullptr;
    std::deque<MsgParameter> showQueue_;
    std::deque<MsgParameter> leaveQueue_;
    WindowTable currentUIMap_;
};

}  // namespace UI
