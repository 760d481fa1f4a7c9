/*
 * Connects the tip prefabs to the tip logic by registered names. A button click reaches a handler
 * of CommonTipView, which passes the button's position to CommonTipsOpenManager, where the click
 * is handled. The panel classes add no behaviour of their own and differ in the prefab they load.
 * CaptionText is registered as a converter, so a binding can translate a caption on its way to the
 * screen.
 */
#include "lobby/dialogs/CommonTipPanels.h"

#include "data/tables/GameUtility.h"
#include "data/tables/LanguageTemplate.h"
#include "lobby/dialogs/CommonTipsOpenManager.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace Lobby {

Framework::Core::TaskPtr CommonTipView::OnInitialize() {
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    // The model is fetched at once, without waiting for the base class's task. That task is
    // returned unchanged, so the caller still waits for the base setup.
    model_ = Framework::Core::ViewModelManager::Instance().GetViewModel<CommonTipModel>();
    return done;
}

void CommonTipView::OnFirstBtn_Clicked(const Framework::Core::EventArg&) {
    // Positions count from 0, as the indexes of captions, flags and actions in CommonTipModel do.
    CommonTipsOpenManager::Instance().OnBtnClicked(0);
}
void CommonTipView::OnSecondBtn_Clicked(const Framework::Core::EventArg&) {
    CommonTipsOpenManager::Instance().OnBtnClicked(1);
}
void CommonTipView::OnThirdBtn_Clicked(const Framework::Core::EventArg&) {
    CommonTipsOpenManager::Instance().OnBtnClicked(2);
}
void CommonTipView::OnFourthBtn_Clicked(const Framework::Core::EventArg&) {
    CommonTipsOpenManager::Instance().OnBtnClicked(3);
}

CLIENT_CLASS(CommonTipView, "Lobby.CommonTipView", Framework::Core::ViewController) {
    // The string is the name by which the handler is found, so it must keep matching the name used
    // in the prefabs even if the C++ method is renamed.
    c.Method("OnFirstBtn_Clicked", &CommonTipView::OnFirstBtn_Clicked);
    c.Method("OnSecondBtn_Clicked", &CommonTipView::OnSecondBtn_Clicked);
    c.Method("OnThirdBtn_Clicked", &CommonTipView::OnThirdBtn_Clicked);
    c.Method("OnFourthBtn_Clicked", &CommonTipView::OnFourthBtn_Clicked);
}

// The shared base names no prefab; the four classes below each name their own.
CLIENT_CLASS(CommonTipUIBase, "Lobby.CommonTipUIBase", UI::OneFramePanel) {}
CLIENT_CLASS(CommonTipUI_001, "Lobby.CommonTipUI_001", CommonTipUIBase) {
    c.Mark(UI::ComponentClass::Of<CommonTipUI_001>());
    c.Mark(UI::UIResConfigAttribute{"UI/Common/CommonTip_001.prefab"});
}
CLIENT_CLASS(CommonTipUI_101, "Lobby.CommonTipUI_101", CommonTipUIBase) {
    c.Mark(UI::ComponentClass::Of<CommonTipUI_101>());
    c.Mark(UI::UIResConfigAttribute{"UI/Common/CommonTip_101.prefab"});
}
CLIENT_CLASS(CommonTipUI_102, "Lobby.CommonTipUI_102", CommonTipUIBase) {
    c.Mark(UI::ComponentClass::Of<CommonTipUI_102>());
    c.Mark(UI::UIResConfigAttribute{"UI/Common/CommonTip_102.prefab"});
}
CLIENT_CLASS(CommonTipUI_201, "Lobby.CommonTipUI_201", CommonTipUIBase) {
    c.Mark(UI::ComponentClass::Of<CommonTipUI_201>());
    c.Mark(UI::UIResConfigAttribute{"UI/Common/CommonTip_201.prefab"});
}

}  // namespace Lobby

namespace Lobby {

// The tip templates' caption converter: a caption that is a language key shows its text in the
// current language; any other caption shows as it stands (the table may hold either).
std::string CaptionText(const std::string& caption) {
    // Stays null when the table is missing or has no such key, and both cases end in the same
    // fallback.
    const std::string* text = nullptr;
    // Every language other than Traditional Chinese reads the Simplified Chinese table.
    if (Config::GameUtility::currentLanguageIndex() == Config::LanguageIndex::TRADITIONALCHINESE) {
        if (const auto* table = Config::ZhTCLanguageTemplate::instance())
            text = table->GetTextByKey(caption);
    } else if (const auto* table = Config::ZhCNLanguageTemplate::instance()) {
        text = table->GetTextByKey(caption);
    }
    // With the row skill_b and text [B], the caption "skill_b" shows as "[B]", while "OK" without
    // a row shows as "OK". A key that lacks a text therefore appears on the button as the key
    // itself.
    return text ? *text : caption;
}

CLIENT_CLASS(LobbyConvertor, "Lobby.LobbyConvertor", void) {
    // The mark is what offers the function to data bindings as a converter; registering the method
    // alone does not say so.
    c.StaticMethod("CaptionText", &CaptionText)
        .Mark(Framework::Core::DataBindingConvertAttribute{});
}

// Referenced by the lobby's install so that the registrations above are linked into the client.
void LinkTipPanels() {}

}  // namespace Lobby
