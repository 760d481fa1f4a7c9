#pragma once
// Test support of the tutorial's tests (header only): the text of a shipped file and table, and
// the client's battle screen made from its shipped template.
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/GameObject.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Tutorial::TestContent {

// The text of content/<address>, as the content folder holds it ("" when missing).
inline std::string ContentText(const std::string& address) {
    std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/" + address, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of content/Config/<file>, as the table loader would read it ("" when missing).
inline std::string ConfigText(const std::string& file) {
    return ContentText("Config/" + file);
}

inline constexpr const char* kBattleScreenTemplate = "UI/Battle/BattleMainUI.prefab";

// A new battle screen from the client's shipped template (the guide's named children under it);
// null when the template is missing or does not parse, with the reason in `error`.
inline Platform::GameObject* MakeBattleScreen(std::string& error) {
    auto tpl =
        UI::ObjectTemplate::Parse(kBattleScreenTemplate, ContentText(kBattleScreenTemplate), error);
    return tpl ? tpl->Instantiate() : nullptr;
}

}  // namespace Tutorial::TestContent
