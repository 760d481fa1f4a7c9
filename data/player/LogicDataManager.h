#pragma once
// The root of the player's own data: an engine component on an object of its own that is kept
// across scene loads. It owns the logic world (task removal ticks, position easing, the global
// event centre, updated in that order once per frame), the player record, the owned items and the
// task list, all for the life of the process. Everything reaches them through s_instance.
#include <memory>

#include "data/player/GameEventCenterSystem.h"
#include "data/player/ItemDataManager.h"
#include "data/player/LerpPosManager.h"
#include "data/player/LogicSystem.h"
#include "data/player/PlayerData.h"
#include "data/player/TaskItemDataManager.h"
#include "platform/core/Component.h"

namespace LogicData {

// Runs the task list's removal tick while the root exists.
class LogicDataSystem final : public LogicSystem {
  protected:
    void RunUpdate() override;
};

class LogicDataManager final : public Platform::Component {
  public:
    // The one root; null until Create has returned.
    static LogicDataManager* s_instance;

    // Creates the root on a new object "logicDataManager" kept across scene loads and publishes
    // it. A second call returns the existing root.
    static LogicDataManager* Create();

    LogicWorld& logicWorld() { return *logicWorld_; }
    // The player record itself, not a copy: writers change it in place.
    PlayerData& mainPlayer() { return mainPlayer_; }
    ItemDataManager& itemDataManager() { return *itemDataManager_; }
    TaskItemDataManager& taskItemManager() { return *taskItemManager_; }

    // The return to the login screen: the record goes back to its initial state, then the task
    // list and the owned items are cleared; the root and its managers stay the same objects.
    void ResetForRestart();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<LogicWorld> logicWorld_;
    PlayerData mainPlayer_;
    std::unique_ptr<ItemDataManager> itemDataManager_;
    std::unique_ptr<TaskItemDataManager> taskItemManager_;
};

}  // namespace LogicData

QK_UPDATE_ORDER(LogicData::LogicDataSystem, LogicData::LogicSystem::LOGIC);
