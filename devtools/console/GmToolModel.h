#pragma once
// The developer console's view models: the server's command list, the rows shown (filtered by
// the text field and sorted by command), the console's rights and the text panel's state. The
// filter and the sort never read the process locale: letters are folded as ASCII, and a case
// difference only breaks ties, lower case first, so every machine shows the same order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Messages.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace DevTools {

// One row: the server's entry and the client's description ("gm_note_" + command).
class CommandCell : public Framework::Core::ViewModel {
  public:
    msg::GMInfo Info;
    std::string Desc;
    const std::string& Command() const { return Info.cmd(); }
};

using CommandList = Framework::Core::ObservableList<std::shared_ptr<CommandCell>>;

// Alphabetical with letters folded, case breaking ties (lower first), then bytes: <0, 0, >0.
[[nodiscard]] int CompareCommands(std::string_view a, std::string_view b);
// Whether `text` contains `part`, ASCII letters compared without case.
[[nodiscard]] bool ContainsIgnoreCase(std::string_view text, std::string_view part);

class GmToolModel : public Framework::Core::ViewModel {
  public:
    // The registry's instance.
    [[nodiscard]] static std::shared_ptr<GmToolModel> Get();

    const std::vector<std::shared_ptr<CommandCell>>& AllCommands() const { return all_; }
    const std::shared_ptr<CommandList>& ShowCommandList() const { return shown_; }

    bool GMEnable() const { return gmEnable_; }
    void SetGMEnable(bool value);
    bool GMTextEnable() const { return textEnable_; }
    void SetGMTextEnable(bool value);
    const std::string& GmChangeText() const { return mGmChangeText; }
    // Stores the text, filters the list with it, announces the change.
    void SetGmChangeText(std::string value);

    // Rebuilds the list from the server's answer (the filter text is not applied).
    void GMConmmandsInit(const msg::GMList& gmlistRspMsg);
    // The filter: commands containing the text, or all when none does (or the text is empty).
    void OnGMConmmandsChanged(const std::string& rValue);

  private:
    void ShowSorted(const std::vector<std::shared_ptr<CommandCell>>& rows);

    std::vector<std::shared_ptr<CommandCell>> all_;
    std::shared_ptr<CommandList> shown_ = std::make_shared<CommandList>();
    bool gmEnable_ = false;
    bool textEnable_ = false;
    std::string mGmChangeText;
};

}  // namespace DevTools
