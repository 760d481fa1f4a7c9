/*
 * Turns a tip table row into a title, body, captions, visible buttons and actions on the shared
 * tip model, then asks the panel layer for the panel its style maps to. The model is filled first,
 * so the panel finds its content ready. The manager itself remembers only whether a tip is shown
 * and with which style, and closing uses that style to find the panel again. A click goes through
 * closing before its action runs.
 */
#include "lobby/dialogs/CommonTipsOpenManager.h"

#include "containers/GLog.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/GameUtility.h"
#include "shell/ui/windows/PopupUIManager.h"

namespace Lobby {

namespace {

struct StylePanel {
    std::string_view style, panel;
};
constexpr StylePanel kStyles[] = {
    {"CommonTip_001", "Lobby.CommonTipUI_001"},
    {"CommonTip_101", "Lobby.CommonTipUI_101"},
    {"CommonTip_102", "Lobby.CommonTipUI_102"},
    {"CommonTip_201", "Lobby.CommonTipUI_201"},
};

// Empty pieces are kept, so the result has one entry more than there are separators. For "no;yes"
// the first find gives 2 and yields "no", from becomes 3, and the next find fails, so the rest,
// "yes", is the last entry.
std::vector<std::string> SplitCaptions(std::string_view captions) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t at = captions.find(';', from);
        out.emplace_back(captions.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

}  // namespace

void ITipPanels::Show(std::string_view panelClass) {
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
        popups->Show(panelClass);
    else
        Qk::GLog::LogWarningFormat("CommonTipsOpenManager: no popup layer for {0}", panelClass);
}

void ITipPanels::Close(std::string_view panelClass) {
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance()) popups->CloseType(panelClass);
}

std::string_view CommonTipsOpenManager::PanelOfStyle(std::string_view style) {
    for (const StylePanel& s : kStyles)
        if (s.style == style) return s.panel;
    return {};
}

std::shared_ptr<CommonTipModel> CommonTipsOpenManager::model() const {
    return Framework::Core::ViewModelManager::Instance().GetViewModel<CommonTipModel>();
}

ITipPanels& CommonTipsOpenManager::panels() {
    static ITipPanels popupPanels;
    return panels_ ? *panels_ : popupPanels;
}

void CommonTipsOpenManager::SetPanels(std::shared_ptr<ITipPanels> panels) {
    panels_ = std::move(panels);
}

void CommonTipsOpenManager::Open(int nTipID, std::vector<Action> rBtnAction) {
    Open(nTipID, "", std::move(rBtnAction));
}

void CommonTipsOpenManager::Open(int nTipID, const std::string& rFormatStr,
                                 std::vector<Action> rBtnAction) {
    const auto* table = Config::CommonTipManager::instance();
    const Config::CommonTipConfig* row = table ? table->dataIdMap().Find(nTipID) : nullptr;
    if (!row) {
        Qk::GLog::LogErrorFormat("CommonTipsOpenManager: no tip row {0}", nTipID);
        return;
    }
    std::shared_ptr<CommonTipModel> tip = model();
    // "-1" blanks the title, "0" leaves whatever the model holds, and anything else is a language
    // key. With "0", a tip that replaces an open one therefore keeps the earlier title.
    if (row->ShowTypePara_1 == "-1")
        tip->SetCommonTitle("");
    else if (row->ShowTypePara_1 != "0")
        tip->SetCommonTitle(Config::GameUtility::GetLanguageByKey(row->ShowTypePara_1));
    const std::string argument[] = {rFormatStr};
    tip->SetCommonContent(Config::GameUtility::FormatText(
        Config::GameUtility::GetLanguageByKey(row->Content), argument));
    std::vector<std::string> captions;
    if (row->ShowTypePara_2 != "0") captions = SplitCaptions(row->ShowTypePara_2);
    tip->SetBtnShow(row->ShowType);
    tip->SetBtnName(captions);
    // The new tip's own actions: a tip that replaces an open one must not run the old one's.
    tip->SetBtnAction(std::move(rBtnAction));
    // The open panel is reused whatever style the new row names, and showTip_ keeps the old style
    // so that CloseTip closes the panel really on screen.
    if (isShowTip_) return;
    const std::string_view panel = PanelOfStyle(row->ShowStyle);
    if (panel.empty()) {
        Qk::GLog::LogErrorFormat("CommonTipsOpenManager: tip {0} has no panel of style {1}", nTipID,
                                 row->ShowStyle);
        return;
    }
    isShowTip_ = true;
    showTip_ = std::string(row->ShowStyle);
    panels().Show(panel);
}

void CommonTipsOpenManager::CloseTip() {
    // With no tip shown the style is empty and matches no panel, so nothing is asked to close, but
    // the model is still reset.
    const std::string_view panel = PanelOfStyle(showTip_);
    if (!panel.empty()) panels().Close(panel);
    isShowTip_ = false;
    showTip_.clear();
    model()->CloseTipUI();
}

void CommonTipsOpenManager::OnBtnClicked(int index) {
    const std::vector<Action>& actions = model()->BtnActions();
    // A copy, because the action may open another tip, which replaces the model's list while the
    // action is still running. An index outside the list leaves it empty, and the click just
    // closes.
    Action action;
    if (index >= 0 && static_cast<size_t>(index) < actions.size()) action = actions[index];
    CloseTip();
    if (action) action();
}

}  // namespace Lobby
