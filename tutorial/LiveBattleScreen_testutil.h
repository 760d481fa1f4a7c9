#pragma once
// The guide's tests on a live battle board (header only): the client's battle scene filled with
// the board's sample model and settled on a portrait screen, with the client's battle screen from
// its shipped template as the scene's main screen (the guide's named children are under it).
#include <string>

#include <gtest/gtest.h>

#include "battle/presentation/BattleMainScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/render/Screen.h"
#include "testing/battle/BattleBoard.h"
#include "tutorial/GuideContent_testutil.h"

namespace Tutorial::TestContent {

// Loads and fills `board`, lets it settle for 30 frames and gives its scene the battle screen.
// The screen; null, with a test failure, when the scene or the template did not load.
inline Platform::GameObject* OpenBattleScreenOn(::Battle::Testing::BattleBoard& board) {
    Platform::Screen::SetResolution(1080, 1920);
    if (!board.Load()) {
        ADD_FAILURE() << "the battle scene did not load";
        return nullptr;
    }
    board.FillModel();
    for (int i = 0; i < 30; ++i) board.Tick();
    std::string error;
    Platform::GameObject* screen = MakeBattleScreen(error);
    if (!screen) {
        ADD_FAILURE() << "the battle screen template: " << error;
        return nullptr;
    }
    board.scene()->mainUI = screen->transform();
    return screen;
}

// The object called `name` anywhere below `screen`; null when there is none.
inline Platform::GameObject* NamedBelow(const Platform::GameObject* screen, const char* name) {
    Platform::Transform* found =
        Platform::SceneObjectExtension::FindChildDeep(screen->transform(), name);
    return found ? found->gameObject() : nullptr;
}

}  // namespace Tutorial::TestContent
