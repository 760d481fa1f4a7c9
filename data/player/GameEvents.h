#pragma once
// The records that travel through the global event centre's dispatcher, and the integer codes of
// the lobby's event bus.
#include <array>
#include <cstdint>

#include "data/tables/TutorialTriggerTemplateManager.h"

namespace GameEvents {

using EEventType = Config::TutorialTriggerConfig::EEventType;

// A game event with one value (the tutorial's triggers listen for these).
template <typename T>
struct SingleParaEvent {
    EEventType eEventType{};
    T eventPara{};
};

// A game event with two values.
template <typename T1, typename T2>
struct SingleParaEvent2 {
    EEventType eEventType{};
    T1 eventPara1{};
    T2 eventPara2{};
};

// A batch of task-list changes of one kind: up to 32 task handles inline, so queuing a batch
// copies one fixed-size value and allocates nothing per handle.
struct TaskItemEvent {
    static constexpr int32_t MAX_HANDLE_COUNT = 32;
    enum class EventType : int32_t { INIT_COMPLETE = 0, ADD = 1, REMOVE = 2, REFRESH_STATE = 3 };

    EventType type = EventType::INIT_COMPLETE;
    int32_t currentLength = 0;
    std::array<uint64_t, MAX_HANDLE_COUNT> handles{};

    // Appends the handle; false (and nothing changed) when the batch already holds 32.
    [[nodiscard]] bool Push(uint64_t handle) {
        if (currentLength >= MAX_HANDLE_COUNT) return false;
        handles[size_t(currentLength)] = handle;
        ++currentLength;
        return true;
    }
    // The handle at `index`, for 0 <= index < currentLength; 0 outside that range.
    uint64_t GetHandle(int32_t index) const {
        return index >= 0 && index < currentLength ? handles[size_t(index)] : 0;
    }
};

}  // namespace GameEvents

// The integer codes of the lobby's event bus.
struct GameEvent {
    static constexpr int kEventTest1 = 20000;
    static constexpr int kEventSetMatchState = 20001;
    static constexpr int kEventSetDayBoxState = 20002;
    static constexpr int kEventSetHomeDeckName = 20003;
    static constexpr int kEventRefreshActState = 20004;
    static constexpr int kEventRefreshLvAndExp = 20005;
    static constexpr int kEventRefreshMatchTiers = 20006;
    static constexpr int kEventGetItemUIClose = 20007;
    static constexpr int kEventCardPackShowPage = 20008;
    static constexpr int kEventRefreshCurrency = 20009;
    static constexpr int kEventRefreshSeason = 20010;
    static constexpr int kEventUpdateItems = 20011;
    static constexpr int kEventUpdateCards = 20012;
    static constexpr int kEventUpdateKings = 20013;
    static constexpr int kEventPreviewItemUIClose = 20014;
    static constexpr int kEventRefreshVipActInfo = 20015;
};
