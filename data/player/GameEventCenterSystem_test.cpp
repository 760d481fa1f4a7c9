// The global event centre: deferred delivery, the 0.1 s tick and the named-button click relay.
#include "data/player/GameEventCenterSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "containers/StringMap.h"
#include "data/player/fixtures/RecordingLobbySeams.h"

namespace LogicData {
namespace {

using ::testing::ElementsAre;
using E = GameEvents::EEventType;
using Event = GameEvents::SingleParaEvent<int>;

// Adds a recorder of int events to the player data world. It attaches after the base setup and
// detaches before the base teardown, so its registration stays within the world's lifetime.
class EventCentre : public Fixtures::PlayerDataWorld {
  protected:
    void SetUp() override {
        PlayerDataWorld::SetUp();
        events.Attach();
    }
    void TearDown() override {
        events.Detach();
        PlayerDataWorld::TearDown();
    }
    // "<kind>:<value>@<frame>" of each delivery.
    std::vector<std::string> Seen() const {
        std::vector<std::string> out;
        for (const auto& d : events.deliveries)
            out.push_back(std::to_string(int(d.value.eEventType)) + ":" +
                          std::to_string(d.value.eventPara) + "@" + std::to_string(d.frame));
        return out;
    }
    Fixtures::EventRecorder<Event> events;
};

TEST_F(EventCentre, EventsQueuedInAFrameReachTheirHandlersOnceAtTheNextUpdate) {
    // A zero step adds nothing to the centre's clock, so no periodic tick mixes with the events
    // under test.
    engine.Tick(0.0);  // frame 1
    QueueGameEvent(Event{E::MMR_CHANGED, 1});
    QueueGameEvent(Event{E::MMR_CHANGED, 2});
    EXPECT_TRUE(events.deliveries.empty());
    // The first of these two updates delivers both records in frame 2; the second would expose a
    // repeated delivery.
    engine.Tick(0.0);
    engine.Tick(0.0);
    EXPECT_THAT(Seen(), ElementsAre("207001:1@2", "207001:2@2"));

    // A value of a type nobody listens to is not kept for a later listener.
    QueueGameEvent(GameEvents::SingleParaEvent2<uint64_t, int>{E::MMR_CHANGED, 7, 8});
    // Listens for a different record type than the fixture's recorder and attaches only after the
    // value was queued.
    Fixtures::EventRecorder<GameEvents::SingleParaEvent2<uint64_t, int>> late;
    late.Attach();
    engine.Tick(0.0);
    EXPECT_TRUE(late.deliveries.empty());
    late.Detach();
}

TEST_F(EventCentre, TicksEveryTenthOfASecondAtMostOncePerFrame) {
    struct Case {
        double dt;
        int frames;
        std::vector<long> tickFrames;
    };
    // A step of 0.25 passes 0.1 in each frame yet gives one tick, not two. Steps of 0.0625 reach
    // 0.125 on every second frame, and steps of 0.03125 on every fourth. These steps are exact in
    // binary, so rounding cannot shift the frame.
    for (const Case& c :
         {Case{0.25, 3, {1, 2, 3}}, Case{0.0625, 5, {2, 4}}, Case{0.03125, 8, {4, 8}}}) {
        SCOPED_TRACE(c.dt);
        events.deliveries.clear();
        // Frames are counted from here, so the expected numbers do not depend on earlier cases.
        const long start = Platform::Time::frameCount();
        for (int i = 0; i < c.frames; ++i) engine.Tick(c.dt);
        std::vector<long> ticks;
        for (const auto& d : events.deliveries) {
            EXPECT_EQ(d.value.eEventType, E::UI_OPEN_OR_CLOSE);
            EXPECT_EQ(d.value.eventPara, 0);
            ticks.push_back(d.frame - start);
        }
        EXPECT_EQ(ticks, c.tickFrames);
        // Leave the count at zero for the next case.
        while (GameEventCenterSystem::s_instance->accumulatedTime() != 0.0f) engine.Tick(0.0625);
    }
    // Scaled time: a paused game does not tick.
    events.deliveries.clear();
    // A scale of 0 makes the scaled delta 0, so five frames of 0.25 add nothing to the clock.
    engine.mutableTime().timeScale = 0.0;
    for (int i = 0; i < 5; ++i) engine.Tick(0.25);
    EXPECT_TRUE(events.deliveries.empty());
}

TEST_F(EventCentre, AButtonClickAndTheTickReachTheListenersInOrder) {
    std::vector<std::string> order;
    // A handler added to the click event before the centre subscribed runs first.
    buttonClick.handlers.insert(buttonClick.handlers.begin(),
                                {999, [&](const std::string& n) { order.push_back("kit:" + n); }});
    const std::string fresh = "Button_NeverSeenBefore_7b3";
    buttonClick.Raise("HomeMain_StartBtn");
    buttonClick.Raise(fresh);
    EXPECT_THAT(order, ElementsAre("kit:HomeMain_StartBtn", "kit:" + fresh));
    // Raising the click runs its handlers at once, as the order list shows, but the centre's
    // handler only queues, so the recorder has nothing yet.
    EXPECT_TRUE(events.deliveries.empty());
    // 0.25 is past the 0.1 threshold, so this update queues a tick behind the two waiting clicks
    // and delivers all three in one frame, clicks first.
    engine.Tick(0.25);
    const int32_t start = Qk::StringMap::instance().GetKey("HomeMain_StartBtn");
    const int32_t added = Qk::StringMap::instance().GetKey(fresh);
    const long f = Platform::Time::frameCount();
    EXPECT_THAT(Seen(), ElementsAre("308001:" + std::to_string(start) + "@" + std::to_string(f),
                                    "308001:" + std::to_string(added) + "@" + std::to_string(f),
                                    "308003:0@" + std::to_string(f)));
    // The key leads back to the name, so a button name new to the map can be recovered from its
    // event.
    EXPECT_EQ(Qk::StringMap::instance().GetValue(added), fresh);
}

// Handles 1 to 32 fill indices 0 to 31. The 33rd push returns false and leaves the length at 32,
// so a full record refuses further handles instead of overwriting one.
TEST(TaskItemEvent, HoldsThirtyTwoHandles) {
    GameEvents::TaskItemEvent e{GameEvents::TaskItemEvent::EventType::ADD};
    for (uint64_t h = 1; h <= 32; ++h) ASSERT_TRUE(e.Push(h));
    EXPECT_FALSE(e.Push(33));
    EXPECT_EQ(e.currentLength, 32);
    EXPECT_EQ(e.GetHandle(31), 32u);
}

}  // namespace
}  // namespace LogicData
