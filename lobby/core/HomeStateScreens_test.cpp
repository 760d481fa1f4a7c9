// The lobby state with the client's own lobby scene: the main camera's rotation is reset on
// entry, and leaving closes every fixed window.
#include <gtest/gtest.h>

#include "lobby/core/HomeState.h"
#include "lobby/screens/MatchWaitUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

TEST(HomeStateScreensTest, EntryResetsTheMainCameraRotation) {
    ::Testing::LobbyFixture lobby;
    ASSERT_TRUE(lobby.Login());
    Platform::GameObject* camera = Platform::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Platform::Camera>();
    Platform::DontDestroyOnLoad(camera);
    camera->transform()->SetLocalEulerAngles({20.0f, 5.0f, 0.0f});
    ASSERT_TRUE(lobby.EnterHome());
    const glm::quat r = camera->transform()->rotation();
    EXPECT_NEAR(r.w, 1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(glm::vec3(r.x, r.y, r.z)), 0.0f, 1e-6f);
}

TEST(HomeStateScreensTest, LeavingTheLobbyClosesEveryFixedWindow) {
    ::Testing::LobbyFixture lobby;
    ASSERT_TRUE(lobby.Login());
    ASSERT_TRUE(lobby.EnterHome());
    UI::FixedUIManager* fixed = UI::FixedUIManager::Instance();
    ASSERT_NE(fixed, nullptr);
    fixed->AddCurrentShow(MatchWaitUI::kWindowName);  // any window with a template serves
    ASSERT_TRUE(lobby.h.TickUntil([&] { return fixed->GetInstance<MatchWaitUI>() != nullptr; }));
    ASSERT_TRUE(lobby.Enter(Game::StateType::BATTLE));
    lobby.Frames(5);
    EXPECT_EQ(fixed->GetInstance<MatchWaitUI>(), nullptr);
    EXPECT_EQ(UI::UIRoot::FindWindow(MatchWaitUI::kWindowName), nullptr);
}

}  // namespace
}  // namespace Lobby
