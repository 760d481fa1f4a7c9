#pragma once
// The battle's logic root: a component on its own object "BattleMainLogic", kept across scene
// loads, that owns the world of battle systems and the data root, and updates the world once per
// frame. Destroy frees both; nothing of the battle stays reachable through it afterwards.
#include <memory>
#include <string>

#include "battle/logic/BattleSystem.h"
#include "battle/logic/data/BattleDataManager.h"
#include "platform/core/Component.h"
#include "protocol/Messages.h"

namespace Battle::Presentation {
class BattleCardRoleSystem;
class BattleCommandPlaySystem;
class BattleEffectSystem;
class BattlePlayTimeControlSystem;
}  // namespace Battle::Presentation

namespace Battle {

// The four systems that other parts call directly, found once in each fresh world. Their classes
// belong to the presentation, which installs the lookup; without one (the model on its own)
// they stay none.
struct BattleNamedSystems {
    Presentation::BattleCardRoleSystem* roleResSystem = nullptr;
    Presentation::BattleCommandPlaySystem* commandSystem = nullptr;
    Presentation::BattleEffectSystem* effectSystem = nullptr;
    Presentation::BattlePlayTimeControlSystem* timeControlSystem = nullptr;
};

class BattleMainLogic : public Platform::Component {
  public:
    // A new object "BattleMainLogic" kept across scene loads, with the component.
    static BattleMainLogic* Create();

    // A fresh world (its systems' creation hooks run first), then the data root, then the
    // named systems looked up in the world.
    void Init(const std::string& roomId, int mapId);
    void InitBattleInfo(const msg::SCRspMatchSuccess& matchInfo);
    // Disposes the data root, destroys the world, then the object.
    void Destroy();

    BattleWorld* battleWorld() const { return battleWorld_.get(); }
    Data::BattleDataManager* dataManager() const { return dataManager_.get(); }
    // The first system of class S in the world; none without a world.
    template <typename S>
    S* GetSystem() const {
        return battleWorld_ ? battleWorld_->GetSystem<S>() : nullptr;
    }

    Presentation::BattleCardRoleSystem* roleResSystem() const { return named_.roleResSystem; }
    Presentation::BattleCommandPlaySystem* commandSystem() const { return named_.commandSystem; }
    Presentation::BattleEffectSystem* effectSystem() const { return named_.effectSystem; }
    Presentation::BattlePlayTimeControlSystem* timeControlSystem() const {
        return named_.timeControlSystem;
    }
    using NamedSystemLookup = BattleNamedSystems (*)(const BattleWorld& world);
    // Null: no lookup (the named systems stay none).
    static void SetNamedSystemLookup(NamedSystemLookup lookup) { s_namedLookup = lookup; }

    std::string TemproomId;
    std::string EnemyName;  // shown beside the room; nothing sets it

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<BattleWorld> battleWorld_;
    std::unique_ptr<Data::BattleDataManager> dataManager_;
    BattleNamedSystems named_;
    static inline NamedSystemLookup s_namedLookup = nullptr;
};

}  // namespace Battle
