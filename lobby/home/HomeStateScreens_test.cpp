// The lobby state with the client's own lobby scene: the main camera's rotation is reset on
// entry, leaving closes every fixed window, and the first entry's requests that a lost
// connection dropped go out after the re-login.
#include <gtest/gtest.h>

#include "lobby/core/HomeState.h"
#include "lobby/home/MatchWaitUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "shell/net/GameConnector.h"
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

// The connection drops between the login and the lobby's first entry: the lobby data requests
// cannot be sent then, and the entry that follows the re-login sends each of them once.
TEST(HomeStateScreensTest, FirstEntryRequestsDroppedWhileDisconnectedGoOutAfterTheRelogin) {
    ::Testing::LobbyFixture lobby;
    ASSERT_TRUE(lobby.Login());
    lobby.server.OnRequest(msg::REQ_LOGIN, {::Testing::ServerReply::Of(msg::RSP_LOGIN)});
    Net::GameConnector* connector = lobby.h.root->connector();
    lobby.server.DropConnection();
    ASSERT_TRUE(lobby.h.PumpUntil([&] { return connector->isReconnecting(); }));
    ASSERT_TRUE(lobby.EnterHome());
    const msg::CSMsgID firstEntry[] = {msg::REQ_EXTRA_DATAS,       msg::REQ_GET_DECKS,
                                       msg::REQ_ACT_STATE,         msg::REQ_BATTLE_PASS_INFO,
                                       msg::REQ_SEASON_AWARD_INFO, msg::REQ_SHOP_LIST};
    for (const msg::CSMsgID id : firstEntry) EXPECT_EQ(lobby.server.requestCount(id), 0u) << id;

    // The reconnection logs in again and enters the lobby again.
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_LOGIN, 1));
    ASSERT_TRUE(lobby.h.PumpUntil([&] {
        return lobby.server.requestCount(msg::REQ_SHOP_LIST) >= 1 &&
               lobby.h.root->pendingStateChanges() == 0;
    }));
    lobby.Frames(5);
    ASSERT_TRUE(lobby.Settle());
    for (const msg::CSMsgID id : firstEntry) EXPECT_EQ(lobby.server.requestCount(id), 1u) << id;
    EXPECT_TRUE(lobby.log.Contains("sending again 6 lobby data requests"));

    // Later entries send none of them again.
    ASSERT_TRUE(lobby.Enter(Game::StateType::BATTLE));
    ASSERT_TRUE(lobby.EnterHome());
    ASSERT_TRUE(lobby.Settle());
    for (const msg::CSMsgID id : firstEntry) EXPECT_EQ(lobby.server.requestCount(id), 1u) << id;
}

}  // namespace
}  // namespace Lobby
