/*
 * Puts in-memory substitutes at the outer edges of the role screens, so that a test can seed
 * state, act and then read what came out. SetUp installs the preference store, clock, request
 * recorder and tip recorder, then creates the player-data root. A test fills that root through the
 * item and king parsers, fetches a view model with Model, and checks requests->sent or the
 * recorded tips. The fixture shares ownership of the substitutes, so a test can move the clock or
 * read the records while the code under test is using them.
 */
#pragma once
// Test fixtures of the check-in, rank, profile, rename, settings and collection screens (included
// by their tests only): an engine with the view-model registry, the event bus, the routine host
// and the player-data root; the lobby requests and tips recorded; a settable clock; owned items.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/player/ItemDataManager.h"
#include "data/player/LogicDataManager.h"
#include "lobby/core/RoleRequests.h"
#include "platform/core/Engine.h"
#include "platform/prefs/IPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/ShellFixtures_testutil.h"
#include "shell/ShellHooks.h"
#include "shell/framework/CoroutineManager.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/viewmodel/ViewModel.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby::Testing {

// Requests are kept as strings, so one vector comparison checks both their order and their
// arguments. ReqActivityDoCheckIn(3, 7) is recorded as "140:3,7", and a request without arguments
// has no colon. No override calls its base, so no lobby proxy is needed.
struct RecordingRequests : ILobbyRequests {
    std::vector<std::string> sent;
    void ReqActivityCheckInData() override { sent.push_back("139"); }
    void ReqActivityDoCheckIn(int32_t plan, int32_t count) override {
        sent.push_back("140:" + std::to_string(plan) + "," + std::to_string(count));
    }
    void ReqSeasonAwardInfo() override { sent.push_back("144"); }
    void ReqTakeSeasonAward(int32_t rank) override {
        sent.push_back("145:" + std::to_string(rank));
    }
    void ReqSeasonEval(int32_t season) override { sent.push_back("143:" + std::to_string(season)); }
    void ReqChangeOrnament(const LogicData::OrnamentInfo& o) override {
        sent.push_back("138:" + std::to_string(o.headId) + "," + std::to_string(o.headFrameId) +
                       "," + std::to_string(o.signBoardId));
    }
    void ReqChangeRoleName(const std::string& name) override { sent.push_back("117:" + name); }
    void ReqCancelAccount() override { sent.push_back("142"); }
};

// Universal time in whole seconds, no local offset.
struct FixedClock : UtilitySet::ITimeSource {
    // Read afresh on every call, so a test moves time by assigning here. The start value lies
    // 80,000 seconds into a UTC day; adding 6,400 reaches the next midnight.
    int64_t now = 1'700'000'000;
    int64_t UtcNowTicks() const override { return now * UtilitySet::DateTime::kTicksPerSecond; }
    int64_t LocalOffsetSeconds(int64_t) const override { return 0; }
};

class RoleScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::PlayerPrefs::SetStore(prefs);
        Framework::Core::ViewModelManager::Instance().Initialize();
        Framework::Core::EventManager::Instance().Initialize();
        Framework::Core::CoroutineManager::Instance().Initialize();
        UtilitySet::TimeUtility::SetTimeSource(clock);
        RoleRequests::Set(requests);
        Game::ShellHooks::SetTips(tips);
        // Created last, so that anything it reads while being built finds the store, clock and
        // hooks in place. Own, OwnKings and player dereference this pointer and therefore need
        // SetUp to have run.
        data = LogicData::LogicDataManager::Create();
    }
    void TearDown() override {
        // The routine host goes down first, while the request sink and the clock are still
        // installed.
        Framework::Core::CoroutineManager::Instance().Destroy();
        RoleRequests::Set(nullptr);
        UtilitySet::TimeUtility::SetTimeSource(nullptr);
        Game::ShellHooks::Reset();
    }
    // Replaces the owned items (tables must hold the ids).
    void Own(const std::vector<std::pair<int32_t, int32_t>>& items) {
        msg::Items list;
        // Pairs are item id and count: {{1, 100}, {2, 5}} gives 100 of item 1 and 5 of item 2.
        for (const auto& [id, count] : items) {
            msg::Item* item = list.add_items();
            item->set_id(id);
            item->set_count(count);
        }
        data->itemDataManager().ParseItems(list, false);
    }
    void OwnKings(const std::vector<int32_t>& kings) {
        msg::SyncKing list;
        for (int32_t id : kings) {
            msg::PlrKing* king = list.add_kings();
            king->set_kingid(id);
            // Ownership is all the tests state here, so the count is fixed at one per listed king.
            king->set_count(1);
        }
        data->itemDataManager().ParseKings(list, false);
    }
    LogicData::PlayerData& player() { return data->mainPlayer(); }
    template <typename T>
    std::shared_ptr<T> Model() {
        return Framework::Core::ViewModelManager::Instance().GetViewModel<T>();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Platform::Engine engine;
    std::shared_ptr<Platform::MemoryPreferenceStore> prefs =
        std::make_shared<Platform::MemoryPreferenceStore>();
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
    std::shared_ptr<RecordingRequests> requests = std::make_shared<RecordingRequests>();
    std::shared_ptr<Game::Testing::RecordingTips> tips =
        std::make_shared<Game::Testing::RecordingTips>();
    LogicData::LogicDataManager* data = nullptr;
};

}  // namespace Lobby::Testing
