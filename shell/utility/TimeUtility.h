#pragma once
// Time operations of the lobby's countdowns: the device's Unix time, seconds to the end of the
// local day or to a date, parsing of date texts from the tables and the server, durations as
// clock texts, and a server clock set from a server time and advanced by the device clock.
//
// The device clock is injectable (SetTimeSource), so every operation is testable at any instant
// and in any time zone.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace UtilitySet {

// The device clock: universal time, and the local time zone's offset at a given instant.
class ITimeSource {
  public:
    virtual ~ITimeSource() = default;
    // 100-nanosecond ticks since 1970-01-01 00:00 universal time.
    virtual int64_t UtcNowTicks() const = 0;
    // Seconds that local time is ahead of universal time at `utcSeconds`.
    virtual int64_t LocalOffsetSeconds(int64_t utcSeconds) const = 0;
};

// A date and time without a time zone: 100-nanosecond ticks since 1970-01-01 00:00 as it reads.
struct DateTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    int64_t ticks = 0;

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    int64_t seconds() const;  // whole seconds, rounded down
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The one 64-bit value shared with compiled job code: the server clock's stamp.
struct BurstStaticValue {
    static inline std::atomic<int64_t> s_SharedSvrDateTimeStamp{0};
};

class TimeUtility {
  public:
    // None: the system clock and time zone.
    static void SetTimeSource(std::shared_ptr<ITimeSource> source);
    static const ITimeSource& timeSource();

    // ---- device clock ---------------------------------------------------------------------
    // Seconds since 1970-01-01 00:00 universal time, an exact half going to the even neighbour.
    static int64_t GetNowTimeStamp();
    // Whole seconds from now (local) to the next local midnight plus the offset, as a magnitude.
    static int64_t GetTimeStampToDayEnd(int64_t rOffsetTime);
    // Whole seconds between now (local) and the target, as a magnitude.
    static int64_t GetTimeStampToSetDate(const DateTime& rTargetTime);
    // Parses "yyyy-MM-dd", "yyyy/MM/dd" and either with a time "H:mm[:ss[.fff]]" after a blank or
    // 'T'. Throws std::invalid_argument for any other text or an impossible date.
    static DateTime GetDateTimeFromString(std::string_view rTimeStr);
    // Seconds from 1970-01-01 00:00 to the text's date as it reads; 0 and the warning
    // "字符串格式不对" when the text is no date.
    static int64_t GetTimeStampFromString(std::string_view rTimeStr);

    // ---- durations ------------------------------------------------------------------------
    // "hh:mm:ss" of a duration; whole days do not appear.
    static std::string FormatTime(int64_t sec);

    // ---- server clock ---------------------------------------------------------------------
    static void SetSvrUtcTime(int64_t svrUtcTime);
    static double LastSyncPassTime();
    static int64_t LastSyncPassSec();
    static DateTime GetSvrDateTime();
    static void FreshSvrDateTimeStamp();
    static int64_t GetSvrDateTimeStamp() { return s_svrDateTimeStamp; }
    static bool CompareSvrUtcTime(int64_t time) { return time < GetSvrDateTimeStamp(); }
    static bool FormatTimeCompareSvrTimeHMS(int64_t timeStamp, std::string& info) {
        return FormatTimeCompareSvrTime(timeStamp, true, info);
    }
    static bool FormatTimeCompareSvrTimeMS(int64_t timeStamp, std::string& info) {
        return FormatTimeCompareSvrTime(timeStamp, false, info);
    }

    // Back to the start-of-process server clock (tests).
    static void ResetServerClock();

  private:
    static int64_t LocalNowTicks();
    // The time left to `timeStamp` on the server clock, as "hh:mm:ss" or "mm:ss".
    static bool FormatTimeCompareSvrTime(int64_t timeStamp, bool withHours, std::string& info);

    static inline int64_t s_svrSyncUtcTime = 0;
    static inline int64_t s_clientSyncTime = 0;
    static inline bool s_synced = false;  // the epoch has no time zone once synchronised
    static inline int64_t s_svrDateTimeStamp = 0;
};

}  // namespace UtilitySet
