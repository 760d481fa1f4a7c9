// The time utility over an injected device clock: Unix time, day ends in several time zones,
// date parsing, durations and the server clock.
#include "shell/utility/TimeUtility.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace UtilitySet {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

constexpr int64_t kTick = DateTime::kTicksPerSecond;

// Time stands still until a test moves it, and the offset is the same at every instant, so results
// do not depend on the machine's clock or zone.
struct FixedClock : ITimeSource {
    int64_t utcTicks = 0;
    int64_t offset = 0;
    int64_t UtcNowTicks() const override { return utcTicks; }
    int64_t LocalOffsetSeconds(int64_t) const override { return offset; }
};

class TimeUtilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TimeUtility::SetTimeSource(clock);
        // The server clock is static and shared by all tests, so it is cleared both before and
        // after each one.
        TimeUtility::ResetServerClock();
    }
    void TearDown() override {
        // Null puts the system clock back, so the static holder does not keep this fixture's
        // clock.
        TimeUtility::SetTimeSource(nullptr);
        TimeUtility::ResetServerClock();
    }
    // Sets the clock to a local date and time in a zone `offset` seconds ahead of universal time.
    void SetLocal(int y, int mo, int d, int h, int mi, int s, int64_t offset) {
        clock->offset = offset;
        // Noon in a zone 28800 s ahead is stored as 04:00 universal time; adding the offset again
        // gives noon.
        clock->utcTicks = DateTime::FromCivil(y, mo, d, h, mi, s).ticks - offset * kTick;
    }
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
};

TEST_F(TimeUtilityTest, NowRoundsHalfSecondsToEven) {
    // 100.5 goes down to 100 and 101.5 up to 102, both even. One tick more or less than the half
    // decides by size alone.
    const std::pair<int64_t, int64_t> cases[] = {{100 * kTick, 100},
                                                 {100 * kTick + kTick / 2, 100},
                                                 {101 * kTick + kTick / 2, 102},
                                                 {100 * kTick + kTick / 2 + 1, 101},
                                                 {100 * kTick + kTick / 2 - 1, 100}};
    for (const auto& [ticks, seconds] : cases) {
        clock->utcTicks = ticks;
        EXPECT_EQ(TimeUtility::GetNowTimeStamp(), seconds) << ticks;
    }
}

TEST_F(TimeUtilityTest, SecondsToTheEndOfTheLocalDay) {
    struct Case {
        int hour, minute, second;
        int64_t zone, offset, expected;
    };
    // In the second case 3600 s remain and the offset takes off 7200, so -3600 is returned as
    // 3600. In the fourth, noon leaves 43200 s and the offset adds 3600, which makes 46800.
    const Case cases[] = {
        {23, 59, 59, 0, 0, 1},              // one second before midnight
        {23, 0, 0, 0, -7200, 3600},         // an offset before midnight: a magnitude
        {0, 0, 0, 0, 0, 86400},             // at midnight: the next one
        {12, 0, 0, 8 * 3600, 3600, 46800},  // in another zone, the local midnight counts
        {23, 59, 59, -5 * 3600, 0, 1},
    };
    for (const Case& c : cases) {
        SetLocal(2024, 3, 10, c.hour, c.minute, c.second, c.zone);
        EXPECT_EQ(TimeUtility::GetTimeStampToDayEnd(c.offset), c.expected)
            << c.hour << ":" << c.minute << " zone " << c.zone;
    }
    SetLocal(2024, 3, 10, 12, 0, 0, 3600);
    // The target lies one hour before local noon, so this also shows that a past date gives a
    // positive number.
    EXPECT_EQ(TimeUtility::GetTimeStampToSetDate(DateTime::FromCivil(2024, 3, 10, 11, 0, 0)), 3600);
}

TEST_F(TimeUtilityTest, DateTextsAreReadAsTheyStand) {
    // The last two texts cover both directions of a half: 1710073805.5 goes up to 1710073806, and
    // 1710073804.5 goes down to 1710073804. The blanks around the former are trimmed.
    const std::pair<const char*, int64_t> cases[] = {
        {"1970-01-01 00:00:00", 0},
        {"2024-03-10 12:30:05", 1710073805},
        {"2024/3/1 8:05", 1709280300},
        {"2024-02-29", 1709164800},
        {"2024-03-10T12:30:05", 1710073805},
        {" 2024-03-10 12:30:05.5 ", 1710073806},  // half a second: to the even neighbour
        {"2024-03-10 12:30:04.5", 1710073804},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(TimeUtility::GetTimeStampFromString(text), seconds) << text;
    clock->offset = 8 * 3600;  // no time-zone conversion
    EXPECT_EQ(TimeUtility::GetTimeStampFromString("1970-01-01 00:00:00"), 0);
}

TEST_F(TimeUtilityTest, TextsThatAreNoDateGiveZeroAndOneWarning) {
    // The texts fail at different steps: 2023 has no 29 February, hour 24 is read as digits but
    // fails the range test, 24-01-01 lacks a four-digit year, and the last one has an hour without
    // minutes.
    for (const char* text : {"", "soon", "2023-02-29 00:00:00", "2024-13-01", "2024-01-01 24:00:00",
                             "2024-01-01 10:00:00 junk", "24-01-01", "2024-01-01 10"}) {
        // A new capture for each text keeps the expected count at one.
        LogCapture log;
        EXPECT_EQ(TimeUtility::GetTimeStampFromString(text), 0) << text;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << text;
        EXPECT_TRUE(log.Has(LogLevel::Warning, "字符串格式不对"));
        EXPECT_THROW(TimeUtility::GetDateTimeFromString(text), std::invalid_argument);
    }
}

TEST_F(TimeUtilityTest, FormatTimeShowsTheHoursWithinADay) {
    // 90061 is one day, one hour, one minute and one second; the day is dropped.
    const std::pair<int64_t, const char*> cases[] = {{0, "00:00:00"},
                                                     {3725, "01:02:05"},
                                                     {86400, "00:00:00"},
                                                     {90061, "01:01:01"},
                                                     {59, "00:00:59"}};
    for (const auto& [sec, text] : cases) EXPECT_EQ(TimeUtility::FormatTime(sec), text) << sec;
}

TEST_F(TimeUtilityTest, ServerClockAdvancesWithTheDeviceClock) {
    std::string info = "x";
    // Before a synchronisation the server time is 0 and nothing refreshes.
    TimeUtility::FreshSvrDateTimeStamp();
    EXPECT_EQ(TimeUtility::GetSvrDateTimeStamp(), 0);
    // With the stamp at 0 the time left is the whole 90 s.
    EXPECT_TRUE(TimeUtility::FormatTimeCompareSvrTimeMS(90, info));
    EXPECT_EQ(info, "01:30");

    clock->utcTicks = 500 * kTick;
    TimeUtility::SetSvrUtcTime(1'000'000);
    // The extra quarter second shows in the fractional reading and is cut from the whole seconds.
    clock->utcTicks += 75 * kTick + kTick / 4;
    EXPECT_DOUBLE_EQ(TimeUtility::LastSyncPassTime(), 75.25);
    EXPECT_EQ(TimeUtility::LastSyncPassSec(), 75);
    EXPECT_EQ(TimeUtility::GetSvrDateTime().seconds(), 1'000'075);
    TimeUtility::FreshSvrDateTimeStamp();
    EXPECT_EQ(TimeUtility::GetSvrDateTimeStamp(), 1'000'075);
    EXPECT_EQ(BurstStaticValue::s_SharedSvrDateTimeStamp.load(), 1'000'075);
    EXPECT_TRUE(TimeUtility::CompareSvrUtcTime(1'000'074));
    // The comparison is strict: a time equal to the stamp has not passed yet, although the
    // countdown below already treats it as reached.
    EXPECT_FALSE(TimeUtility::CompareSvrUtcTime(1'000'075));

    EXPECT_FALSE(TimeUtility::FormatTimeCompareSvrTimeMS(1'000'075, info));
    // The text still held 01:30 from the first countdown, so this shows that it is cleared.
    EXPECT_EQ(info, "");
    EXPECT_TRUE(TimeUtility::FormatTimeCompareSvrTimeHMS(1'000'075 + 3725, info));
    EXPECT_EQ(info, "01:02:05");
    EXPECT_TRUE(TimeUtility::FormatTimeCompareSvrTimeMS(1'000'075 + 3725, info));
    EXPECT_EQ(info, "02:05");
}

}  // namespace
}  // namespace UtilitySet
