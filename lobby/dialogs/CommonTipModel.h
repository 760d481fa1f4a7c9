#pragma once
// The tip dialog's view model: title, body, four button captions with their visibility, and one
// action per button. Every settable property announces its change by its own name.
#include <functional>
#include <string>
#include <vector>

#include "shell/ui/viewmodel/ViewModel.h"

namespace Lobby {

class CommonTipModel : public Framework::Core::ViewModel {
  public:
    using Action = std::function<void()>;
    static constexpr int kButtonCount = 4;

    const std::string& CommonTitle() const { return title_; }
    void SetCommonTitle(std::string value);
    const std::string& CommonContent() const { return content_; }
    void SetCommonContent(std::string value);

    // Buttons 0..3 (first to fourth).
    const std::string& BtnName(int index) const { return names_[index]; }
    void SetBtnName(int index, std::string value);
    bool BtnShow(int index) const { return shows_[index]; }
    void SetBtnShowFlag(int index, bool value);

    // Every flag false, then the buttons the layout code shows: 204 the fourth, third and second,
    // 203 the third and second, 20202 the second; the first always.
    void SetBtnShow(int rShowType);
    // With one to four captions, that many captions in order; otherwise none.
    void SetBtnName(const std::vector<std::string>& rBtnName);
    // The tip's actions: button i runs entry i.
    void SetBtnAction(std::vector<Action> rBtnAction);
    const std::vector<Action>& BtnActions() const { return actions_; }
    // Back to empty: actions, body, title, the flags (fourth to first), the captions.
    void CloseTipUI();

  private:
    std::string title_, content_;
    std::string names_[kButtonCount];
    bool shows_[kButtonCount] = {};
    std::vector<Action> actions_;
};

}  // namespace Lobby
