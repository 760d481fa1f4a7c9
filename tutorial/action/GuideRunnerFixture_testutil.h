#pragma once
// A hand-driven engine with what the guide runner needs around it: the game root with the guide
// switch on, the player-data root (its event centre delivers the clicks), the interface root,
// a small guide action table and a trigger matcher. Frames are 0.25 s unless a test says.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "containers/StringMap.h"
#include "data/player/GameEventCenterSystem.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/TutorialTriggerTemplateManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/ui/windows/UIRoot.h"
#include "tutorial/TutorialActionSystem.h"
#include "tutorial/TutorialTriggerSystem.h"

namespace Tutorial::Testing {

inline const char* kActionHeader =
    "ID\tActionType\tCheckType\tActionPara_1\tActionPara_2\tActionPara_3\tActionPara_4\t"
    "NextActionCondition\tNextActionConditionPara\tNextActionID\tIsGuideMark\tGuideName\t"
    "GuideTag\tGuideType\tLastID\n";

// One action row: id, type, check type, three parameters, condition, its parameter, next id,
// mark, guide name.
inline std::string ActionRow(int id, int type, int check, const std::string& p1,
                             const std::string& p2, const std::string& p3, int condition,
                             const std::string& conditionPara, int next, int mark = 0,
                             const std::string& guideName = "") {
    return std::to_string(id) + "\t" + std::to_string(type) + "\t" + std::to_string(check) + "\t" +
           p1 + "\t" + p2 + "\t" + p3 + "\t\t" + std::to_string(condition) + "\t" + conditionPara +
           "\t" + std::to_string(next) + "\t" + std::to_string(mark) + "\t" + guideName +
           "\t7\t3\t" + std::to_string(id - 1) + "\n";
}

class GuideRunnerFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 0.25;

    void SetUp() override {
        Platform::Application::ResetForTests();
        Game::ShellHooks::Reset();
        Platform::Analytics::ResetForTests();
        Platform::Analytics::Start("guide-tests", "", "", "test", "");
        data = LogicData::LogicDataManager::Create();
        data->mainPlayer().nickName = "tester";
        data->mainPlayer().playerId = "p-42";
        UI::UIRoot::Create();
        auto* go = Platform::GameObject::Create("GameRoot");
        root = go->AddComponent<Game::GameRoot>();
        root->isRunGuide = true;
    }
    void TearDown() override {
        runner.Stop();
        Platform::Analytics::ResetForTests();
    }

    // The action table from rows made with ActionRow.
    void Actions(const std::string& rows) { actions.ProcessCSV(std::string(kActionHeader) + rows); }
    void Start() { runner.Init(triggers); }
    long Tick(double dt = kFrame) {
        engine.Tick(dt);
        return Platform::Time::frameCount();
    }
    // A click on a named object, delivered by the event centre in the next frame.
    static void Click(const std::string& name) {
        LogicData::QueueGameEvent(GameEvents::SingleParaEvent<int>{
            GameEvents::EEventType::CLICK_GAME_OBJECT, Qk::StringMap::instance().GetKey(name)});
    }
    bool Ran(const std::string& line) const { return log.Has(Platform::LogLevel::Error, line); }
    size_t Count(const std::string& line) const {
        size_t n = 0;
        for (const auto& e : log.entries())
            if (e.text == line) ++n;
        return n;
    }
    // An open panel of that name under the fixed-window layer.
    static Platform::GameObject* OpenPanel(const std::string& name) {
        auto* panel = Platform::GameObject::CreateUI(name);
        panel->transform()->SetParent(UI::UIRoot::Layer(UI::UIRoot::kFixedLayer), false);
        return panel;
    }

    Platform::Engine engine;
    Platform::LogCapture log;
    Config::TutorialActionTemplateManager actions;
    LogicData::LogicDataManager* data = nullptr;
    Game::GameRoot* root = nullptr;
    TutorialTriggerSystem triggers;
    TutorialActionSystem runner;
};

}  // namespace Tutorial::Testing
