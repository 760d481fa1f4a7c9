#pragma once
// Dialogs placed under the popup layer (this manager's own rectangle). One queue of open and
// close commands, served in order by one routine, so a close requested while its popup is still
// loading waits until the popup has been shown. A newly loaded popup becomes the last child of
// the layer (above the earlier ones); showing an open popup again runs its OnShow with the new
// parameter and leaves it where it is. A type stays registered once shown; closing only gives
// its instance back.
#include <any>
#include <deque>
#include <string_view>

#include "shell/ui/windows/WindowRecord.h"

namespace UI {

class PopupUIManager : public Platform::Component {
  public:
    struct MsgParameter {
        bool isOpen = false;
        const Framework::Core::ClassInfo* type = nullptr;
        std::any paramter;
        Platform::Ref<SimpleModeUI> instance;  // a close by instance
    };

    PopupUIManager() = default;
    PopupUIManager(const PopupUIManager&) = delete;
    ~PopupUIManager() override;

    static PopupUIManager* Instance() { return s_instance; }

    template <typename T>
    void Show(std::any paramter = {}) {
        Show(WindowTypes::Of<T>(), std::move(paramter));
    }
    void Show(const Framework::Core::ClassInfo* type, std::any paramter = {});
    void Show(std::string_view className, std::any paramter = {});

    template <typename T>
    void CloseInstance() {
        CloseType(WindowTypes::Of<T>());
    }
    void CloseType(const Framework::Core::ClassInfo* type);
    void CloseType(std::string_view className);
    // Ignored for a null window, one whose object is inactive, or one of an unregistered type.
    void CloseInstance(SimpleModeUI* uiInstance);

    template <typename T>
    T* GetUI() const {
        return dynamic_cast<T*>(GetUI(Framework::Core::ClassRegistry::Global().Find<T>()));
    }
    SimpleModeUI* GetUI(const Framework::Core::ClassInfo* type) const;
    SimpleModeUI* GetUI(std::string_view className) const;
    template <typename T>
    bool IsShow() const {
        return IsShow(Framework::Core::ClassRegistry::Global().Find<T>());
    }
    bool IsShow(const Framework::Core::ClassInfo* type) const;
    template <typename T>
    void SetActive(bool isShow) {
        SetActive(Framework::Core::ClassRegistry::Global().Find<T>(), isShow);
    }
    void SetActive(const Framework::Core::ClassInfo* type, bool isShow);
    bool IsRegistered(const Framework::Core::ClassInfo* type) const {
        return type && currentUIMap_.Find(type) != nullptr;
    }

    // Every registered popup's instance back to its pool at once (no OnLeave), the map emptied;
    // queued commands stay.
    void Clear();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Platform::Routine RunShow();

    static inline PopupUIManager* s_instance = nullptr;
    std::deque<MsgParameter> cmdQueue_;
    WindowTable currentUIMap_;
};

}  // namespace UI
