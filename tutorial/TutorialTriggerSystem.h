#pragma once
// The tutorial's trigger matcher: holds the open trigger rows filed by the event they wait for,
// tests every game event that reaches it against those rows and queues the action of each row
// that passes. The server decides which series are open (the guide list at login, guide syncs
// later); with the guide switch off nothing is filed and nothing is subscribed.
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "containers/EventDispatcher.h"
#include "data/player/GameEvents.h"
#include "data/tables/TutorialTriggerTemplateManager.h"
#include "protocol/Messages.h"

namespace Tutorial {

class TutorialActionQueue;
}
namespace Platform {
class GameObject;
}
namespace LogicData {
class GameEventCenterSystem;
}
namespace Tutorial {

class TutorialTriggerSystem final
    : public Qk::IEventHandler<GameEvents::SingleParaEvent<int>>,
      public Qk::IEventHandler<GameEvents::SingleParaEvent2<uint64_t, int>> {
  public:
    using EEventType = Config::TutorialTriggerConfig::EEventType;
    using OneValueEvent = GameEvents::SingleParaEvent<int>;
    using TwoValueEvent = GameEvents::SingleParaEvent2<uint64_t, int>;

    // A card whose presence in its zone's own list doubles a card's power in the win check.
    static constexpr int32_t SHIPO_ID = 400901;
    // A card whose presence in a zone's own list doubles that zone's score in the win check.
    static constexpr int32_t STRATEGIST_CARD_ID = 510101;
    // The opponent's zone scores the win check assumes, in zone order.
    static constexpr std::array<int32_t, 3> s_enemyScores{11, 1, 16};

    // One open trigger row; the flags serve only UI_OPEN_OR_CLOSE rows.
    struct Node {
        const Config::TutorialTriggerConfig* config = nullptr;
        bool isSendComplete = false;
        int32_t lastState = 0;
    };
    using NodeList = std::vector<Node>;

    TutorialTriggerSystem() = default;
    TutorialTriggerSystem(const TutorialTriggerSystem&) = delete;
    TutorialTriggerSystem& operator=(const TutorialTriggerSystem&) = delete;
    ~TutorialTriggerSystem() override;

    // Resets, opens every series of the list and subscribes whenever the guide switch is on (so
    // series opened later by a guide sync receive events even after an empty list).
    void Init(TutorialActionQueue& actionSystem, const msg::GuideList& guideList);
    // Removes both handlers from the event centre (the tutorial system is being dropped). Must run
    // outside the centre's delivery.
    void Unsubscribe();

    void OpenTrigger(int32_t seriesId);
    void CloseTrigger(int32_t seriesId);
    void OpenTriggerId(int32_t id);
    void CloseTriggerId(int32_t id);

    void OnRun(OneValueEvent event) override;
    void OnRun(TwoValueEvent event) override;

    // The card's power, doubled when its zone's own side holds SHIPO_ID (the card itself counts).
    [[nodiscard]] static int32_t GetCardPower(uint64_t cardHandle);
    // Whether the own side would win two or more zones with the card just placed staying there.
    [[nodiscard]] static bool CheckSelfWin(uint64_t cardHandle);

    // Read by tests and diagnostics: the open rows under one list key, or null.
    [[nodiscard]] const NodeList* NodesOf(EEventType listKey) const;
    [[nodiscard]] bool subscribed() const { return subscribed_; }
    [[nodiscard]] bool empty() const { return singlePaMap_.empty() && twoPaMap_.empty(); }
    // The series of the rows open now, each once, in ascending order.
    [[nodiscard]] std::vector<int> OpenSeries() const;

    // How UI tracking finds a panel by name: the action runner's interface search, unless a test
    // puts a stand-in here.
    using UIFinder = Platform::GameObject* (*)(std::string_view uiName);
    static inline UIFinder s_findUI = nullptr;

  private:
    using NodeMap = std::unordered_map<EEventType, NodeList>;

    // 104003 and 101007 rows live in the two-value map, every other row in the one-value map.
    [[nodiscard]] NodeMap& GetMap(EEventType type);
    // The list key of a row: 101007 rows are filed under 104003 (checked on every placed card).
    [[nodiscard]] static EEventType GetEventType(const Config::TutorialTriggerConfig& config);
    void PushTrigger(const Config::TutorialTriggerConfig& config);
    // False when the row's list does not exist.
    bool RemoveTrigger(const Config::TutorialTriggerConfig& config);
    void Subscribe();

    // One row's test for a one-value event; true when its action is queued.
    [[nodiscard]] bool Matches(const Config::TutorialTriggerConfig& config, int32_t value) const;
    void TrackUI(Node& node);
    void Fire(const Config::TutorialTriggerConfig& config);

    NodeMap singlePaMap_;
    NodeMap twoPaMap_;
    TutorialActionQueue* actionSystem_ = nullptr;
    LogicData::GameEventCenterSystem* subscribedCentre_ = nullptr;
    bool subscribed_ = false;
};

}  // namespace Tutorial
