#pragma once
// The client's one message box, opened by a numeric tip of the tip table: the row gives the panel
// style, title, body, buttons and captions; the caller gives one action per button and a text
// for the body's "{0}". One tip is on screen at a time: opening another while one shows writes
// the new texts, buttons and actions into the open panel.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/dialogs/CommonTipModel.h"
#include "shell/ShellHooks.h"
#include "shell/framework/FrameworkSingleton.h"

namespace Lobby {

// Opens and closes the style panels (the default goes through the popup manager by the panels'
// class names; tests record).
class ITipPanels {
  public:
    virtual ~ITipPanels() = default;
    virtual void Show(std::string_view panelClass);
    virtual void Close(std::string_view panelClass);
};

class CommonTipsOpenManager : public Framework::Core::FrameworkSingleton<CommonTipsOpenManager> {
    friend class Framework::Core::FrameworkSingleton<CommonTipsOpenManager>;
    CommonTipsOpenManager() = default;

  public:
    using Action = CommonTipModel::Action;

    // The panel class of a row's style, or empty for a style that is none of the four.
    [[nodiscard]] static std::string_view PanelOfStyle(std::string_view style);

    void Open(int nTipID, std::vector<Action> rBtnAction);
    void Open(int nTipID, const std::string& rFormatStr, std::vector<Action> rBtnAction);
    void CloseTip();
    // Button `index` (0 to 3): the tip closes, then that button's action runs (when there is
    // one), so a tip the action opens stays on screen.
    void OnBtnClicked(int index);

    bool IsShowTip() const { return isShowTip_; }
    const std::string& ShowTip() const { return showTip_; }

    // Null restores the popup-manager panels.
    void SetPanels(std::shared_ptr<ITipPanels> panels);

  private:
    std::shared_ptr<CommonTipModel> model() const;
    ITipPanels& panels();

    bool isShowTip_ = false;
    std::string showTip_;
    std::shared_ptr<ITipPanels> panels_;
};

// The shell's tip hook over the manager (the connection logic and the battle open tips so).
class CommonTipHook : public Game::ITipHook {
  public:
    void Open(int tipId, const std::string& formatText,
              std::vector<std::function<void()>> buttonActions) override {
        CommonTipsOpenManager::Instance().Open(tipId, formatText, std::move(buttonActions));
    }
    void CloseTip() override { CommonTipsOpenManager::Instance().CloseTip(); }
};

}  // namespace Lobby
