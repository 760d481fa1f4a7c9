#pragma once
// A hidden switch for the tutorial: a run of quick taps in the top-left corner shows a window
// asking to skip the tutorial (or to restore it when it is skipped); "是" stores the choice,
// saves the preferences and quits, so the choice applies at the next start. Scenes place it.
#include <string>

#include "platform/core/Rect.h"
#include "platform/imgui/ImmediateGUI.h"

namespace DevTools {

class SkipGuideWindow : public Platform::GUIBehaviour {
  public:
    static constexpr const char* USER_KEY = "SkipGuide";

    int fontSize = 40;
    int maxClickCount = 5;
    float timeClickToZero = 1.0f;
    float clickRangeXPercent = 0.2f;
    float clickRangeYPercent = 0.1f;

    void OnGUI() override;

    // Read by tests.
    bool isShowTip() const { return __isShowTip; }
    int clickCount() const { return __isClickCount; }
    const std::string& tipContent() const { return __tipContent; }
    const Platform::Rect& tipWindowRect() const { return __tipWindowRect; }

  protected:
    void Start() override;

  private:
    void WindowContent(int id);

    int __isClickCount = 0;
    bool __isShowTip = false;
    int __clickMode = 0;
    std::string __tipContent;
    Platform::Rect __tipWindowRect;
    float __windowWidth = 0.0f, __windowHeight = 0.0f;
    float __buttonWidth = 0.0f, __buttonHeight = 0.0f;
    float __currentElapseTime = 0.0f;
    bool __stylesMade = false;
    Platform::GUIStyle __buttonStyle, __labelStyle, __emptyStyle;
};

}  // namespace DevTools
