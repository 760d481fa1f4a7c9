/*
 * Feeds button clicks and a periodic tick into one dispatcher, which holds records until RunUpdate
 * drains it. OnCreate subscribes to the click event if one is installed and publishes the instance
 * that QueueGameEvent uses; OnDestroy withdraws both. RunUpdate queues its tick before draining,
 * so the tick goes out in that same update.
 */
#include "data/player/GameEventCenterSystem.h"

#include "containers/StringMap.h"
#include "data/player/LobbySeams.h"
#include "platform/time/Time.h"

namespace LogicData {

GameEventCenterSystem* GameEventCenterSystem::s_instance = nullptr;

void GameEventCenterSystem::OnCreate() {
    LogicSystem::OnCreate();
    dispatcher_.OnCreate();
    if (IGlobalButtonClickEvent* click = LobbySeams::buttonClickEvent()) {
        // The handler captures this, so the token is kept for removing it when the centre is
        // destroyed.
        clickToken_ = click->Add([this](const std::string& name) { OnDefButtonClick(name); });
        subscribed_ = true;
    }
    s_instance = this;
    time_ = 0.0f;
}

void GameEventCenterSystem::OnDestroy() {
    // Clears the pointer only if it is still this centre, leaving a later one published.
    if (s_instance == this) s_instance = nullptr;
    if (subscribed_) {
        // The event the centre subscribed to, if it is still the installed one.
        if (IGlobalButtonClickEvent* click = LobbySeams::buttonClickEvent())
            click->Remove(clickToken_);
        subscribed_ = false;
    }
    LogicSystem::OnDestroy();
    dispatcher_.OnDestroy();
}

void GameEventCenterSystem::OnDefButtonClick(const std::string& btnName) {
    dispatcher_.DispatchArgument(GameEvents::SingleParaEvent<int>{
        GameEvents::EEventType::CLICK_GAME_OBJECT, Qk::StringMap::instance().GetKey(btnName)});
}

void GameEventCenterSystem::RunUpdate() {
    time_ += Platform::Time::deltaTime();
    if (time_ >= CHECK_TIME) {
        time_ = 0.0f;  // the surplus is dropped: at most one tick per frame
        dispatcher_.DispatchArgument(
            GameEvents::SingleParaEvent<int>{GameEvents::EEventType::UI_OPEN_OR_CLOSE, 0});
    }
    dispatcher_.OnUpdate();
}

}  // namespace LogicData
