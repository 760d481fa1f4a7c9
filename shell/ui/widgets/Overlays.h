#pragma once
// Overlays shown above every screen: a short message that fades out (Toast) and the wait panel
// that appears only when something pending lasts (UIWait). Each publishes itself as the static
// instance when created.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"

namespace Framework::UI {

class Toast : public Platform::Component {
  public:
    static Toast* Instance() { return instance_.get(); }

    Platform::Ref<Platform::Image> TipBG;
    Platform::Ref<Platform::Text> TipText;
    Platform::Ref<Platform::CanvasGroup> TipGroup;

    // Shows the text and fades it out over rTimeLength seconds; a running toast restarts.
    void Show(const std::string& rTextTip, float rTimeLength);
    [[nodiscard]] bool isShowing() const { return running_.isRunning(); }

  protected:
    void Awake() override;

  private:
    Platform::Routine Fade(float timeLength);
    static inline Platform::Ref<Toast> instance_;
    Platform::RoutineHandle running_;
};

class UIWait : public Platform::Component {
  public:
    static UIWait* Instance() { return instance_.get(); }

    Platform::Ref<Platform::GameObject> WaitPanelGO;
    Platform::Ref<Platform::Text> TxtWaitTips;
    float MinWaitTime = 1.0f;
    float CurWaitTime = 0.0f;
    std::vector<std::string> WaitItems;

    // Adds the name (once); with bImmediately the panel shows at once.
    void StartWait(const std::string& rWaitName, bool bImmediately);
    void EndWait(const std::string& rWaitName);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void ShowPanel(bool on);
    static inline Platform::Ref<UIWait> instance_;
};

}  // namespace Framework::UI
