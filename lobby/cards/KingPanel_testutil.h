#pragma once
// Test helper of the king panel tests (included by tests only): the lobby's king panel opened as
// the card bag opens it.
#include "data/tables/KingTemplateManager.h"
#include "lobby/cards/KingInfoPanels.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "testing/LobbyFixture.h"

namespace Lobby {

// Opens HomeKingInfoUI as a fixed window for `king`'s row, lets the frames pass that load its
// view, and returns the open panel (none when it did not open).
inline HomeKingInfoUI* ShowHomeKingInfo(::Testing::LobbyFixture& client,
                                        const Config::KingConfig* king) {
    UI::FixedUIManager::Instance()->AddCurrentShow(HomeKingInfoUI::kWindowName,
                                                   KingParameter{king});
    client.Frames(12);
    return dynamic_cast<HomeKingInfoUI*>(UI::UIRoot::FindWindow(HomeKingInfoUI::kWindowName));
}

}  // namespace Lobby
