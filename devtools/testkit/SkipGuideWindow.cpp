/*
 * Start lays out the window and reads the stored key, which fixes both the question shown and what
 * a "yes" will do. OnGUI then counts taps on an invisible corner button, opens the window once
 * there are enough, and clears the count after a pause. WindowContent draws the two answers and
 * acts on them. The tap count and the visible flag are separate, so a count that runs out does not
 * close an open window.
 */
#include "devtools/testkit/SkipGuideWindow.h"

#include "containers/GLog.h"
#include "platform/app/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "shell/GameRoot.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace DevTools {

using Platform::PlayerPrefs;

void SkipGuideWindow::Start() {
    const auto w = static_cast<float>(Platform::Screen::width());
    const auto h = static_cast<float>(Platform::Screen::height());
    // The window is centred across and its bottom edge lies on the middle of the screen. On 1080 x
    // 1920 it is 756 x 288 at x = 540 - 378 = 162 and y = 960 - 288 = 672.
    __windowWidth = w * 0.7f;
    __windowHeight = h * 0.15f;
    __tipWindowRect = {w * 0.5f - __windowWidth * 0.5f, h * 0.5f - __windowHeight, __windowWidth,
                       __windowHeight};
    // Only the key's presence counts, not its value, which is why restoring the tutorial deletes
    // the key instead of storing 0.
    const bool skipped = PlayerPrefs::HasKey(USER_KEY);
    __clickMode = skipped ? 1 : 0;
    if (Game::GameRoot* root = Game::GameRoot::s_instance()) root->isRunGuide = !skipped;
    __tipContent = std::string(skipped ? "是否要恢复新手引导?" : "是否要跳过新手引导?") +
                   "\n(需要重新启动游戏)\n";
    __buttonWidth = w * 0.3f;
    __buttonHeight = 1.5f * static_cast<float>(fontSize);
    __isClickCount = 0;
    __currentElapseTime = 0.0f;
    __emptyStyle = Platform::GUIStyle{};
    // An invisible style draws nothing, yet the button using it still takes taps.
    __emptyStyle.visible = false;
}

void SkipGuideWindow::OnGUI() {
    // Made once, on the first call. The styles are copies, so the skin itself stays unchanged, and
    // a fontSize set later no longer reaches them.
    if (!__stylesMade) {
        __stylesMade = true;
        __buttonStyle = Platform::GUI::skin().button;
        __buttonStyle.textColor = Platform::Colors::white;
        __buttonStyle.fontSize = fontSize;
        __labelStyle = Platform::GUI::skin().window;
        __labelStyle.textColor = Platform::Colors::white;
        __labelStyle.alignment = Platform::TextAnchor::MiddleCenter;
        __labelStyle.fontSize = fontSize;
    }
    const auto w = static_cast<float>(Platform::Screen::width());
    const auto h = static_cast<float>(Platform::Screen::height());
    // The "percent" fields are fractions of the screen: 0.2 and 0.1 on 1080 x 1920 give a corner
    // of 216 x 192.
    if (Platform::GUI::Button({0, 0, clickRangeXPercent * w, clickRangeYPercent * h}, "",
                              __emptyStyle)) {
        ++__isClickCount;
        if (__isClickCount >= maxClickCount) __isShowTip = true;
        // Each tap restarts the clock, so the pause is measured from the last tap: with a limit of
        // 1 second, taps at 0, 0.9 and 1.8 all add up.
        __currentElapseTime = Platform::Time::time();
        Qk::GLog::LogError("点击了一次 目前累积点击：" + std::to_string(__isClickCount));
    }
    if (__isShowTip)
        __tipWindowRect = Platform::GUI::Window(
            0, __tipWindowRect, [this](int id) { WindowContent(id); }, __tipContent, __labelStyle);
    if (__isClickCount > 0 && Platform::Time::time() - __currentElapseTime >= timeClickToZero) {
        __isClickCount = 0;
        Qk::GLog::LogError("重置点击");
    }
}

void SkipGuideWindow::WindowContent(int) {
    // Positions are relative to the window, not the screen. With a height of 288 and buttons 60
    // high, y is 228, which is 900 on a screen where the window starts at 672.
    const Platform::Rect yes{0, __windowHeight - __buttonHeight, __buttonWidth, __buttonHeight};
    const Platform::Rect no{__windowWidth - __buttonWidth, __windowHeight - __buttonHeight,
                            __buttonWidth, __buttonHeight};
    if (Platform::GUI::Button(yes, "是", __buttonStyle)) {
        if (__clickMode == 1)
            PlayerPrefs::DeleteKey(USER_KEY);
        else
            PlayerPrefs::SetInt(USER_KEY, 1);
        // Written through before the quit, so the switch survives it.
        if (!PlayerPrefs::Save()) Qk::GLog::LogError("SkipGuideWindow: preferences not saved");
        Platform::Application::Quit();
        __isShowTip = false;
    }
    if (Platform::GUI::Button(no, "否", __buttonStyle)) {
        // Without this, one more tap before the count times out would reach the limit again and
        // reopen the window.
        __isClickCount = 0;
        __isShowTip = false;
    }
}

CLIENT_CLASS(SkipGuideWindow, "DevTools.SkipGuideWindow", void) {
    c.Mark(UI::ComponentClass::Of<SkipGuideWindow>());
    c.Property("fontSize", &SkipGuideWindow::fontSize);
    c.Property("maxClickCount", &SkipGuideWindow::maxClickCount);
    c.Property("timeClickToZero", &SkipGuideWindow::timeClickToZero);
    c.Property("clickRangeXPercent", &SkipGuideWindow::clickRangeXPercent);
    c.Property("clickRangeYPercent", &SkipGuideWindow::clickRangeYPercent);
}

}  // namespace DevTools
