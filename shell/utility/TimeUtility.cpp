/*
 * Computes stamps, countdowns, parsed dates and a server clock from 64-bit counts of
 * 100-nanosecond ticks, read from one replaceable time source. Local time is the universal count
 * shifted by the zone offset, and a DateTime is compared with it as it reads. The server clock
 * pairs a server time with the local ticks at which it was set. GetSvrDateTime() adds the elapsed
 * seconds on each call, but the stamp used by the comparisons moves only in
 * FreshSvrDateTimeStamp(), which therefore has to be called after SetSvrUtcTime() and again as
 * time passes.
 */
#include "shell/utility/TimeUtility.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "containers/GLog.h"

namespace UtilitySet {

namespace {

constexpr int64_t kTicks = DateTime::kTicksPerSecond;

class SystemTimeSource final : public ITimeSource {
  public:
    int64_t UtcNowTicks() const override {
        using namespace std::chrono;
        // The tick length of system_clock depends on the platform, hence the explicit cast to
        // 100-nanosecond units.
        return duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(
                   system_clock::now().time_since_epoch())
            .count();
    }
    int64_t LocalOffsetSeconds(int64_t utcSeconds) const override {
        const std::time_t t = static_cast<std::time_t>(utcSeconds);
        std::tm local{};
        if (!localtime_r(&t, &local)) return 0;
        // The offset includes daylight saving time, so it depends on the instant asked for.
        return local.tm_gmtoff;
    }
};

std::shared_ptr<ITimeSource>& source() {
    static std::shared_ptr<ITimeSource> s = std::make_shared<SystemTimeSource>();
    return s;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // Integer division truncates toward zero, so a remainder with differing signs needs one step
    // down: -1 / 86400 gives 0, and the floor is -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Ticks to whole seconds, an exact half to the even neighbour.
int64_t RoundHalfEven(int64_t ticks) {
    const int64_t q = FloorDiv(ticks, kTicks);
    // Flooring keeps r between 0 and kTicks - 1 for negative ticks too, so the half test needs no
    // sign cases: -1.5 s gives q = -2 with half a second left and stays at -2.
    const int64_t r = ticks - q * kTicks;
    if (r * 2 > kTicks) return q + 1;
    if (r * 2 < kTicks) return q;
    return (q % 2 == 0) ? q : q + 1;
}

int64_t Magnitude(int64_t v) {
    return v < 0 ? -v : v;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    y -= m <= 2;
    // 400 years always have 146097 days; subtracting 399 makes the truncating division round down
    // for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant makes 1970-01-01 day 0: shifted year 1969 gives era 4, yoe 369, doy 306 and doe
    // 135080, and 4 * 146097 + 135080 = 719468.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month has to be 1 to 12, as it indexes the table directly.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads 1 to `maxDigits` decimal digits at `pos`.
bool ReadNumber(std::string_view s, size_t& pos, int maxDigits, int& value) {
    value = 0;
    int digits = 0;
    // Stops after maxDigits and leaves further digits unread, so a three-digit month fails at the
    // caller's separator test.
    while (pos < s.size() && digits < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

std::string Clock(int64_t a, int64_t b, int64_t c, bool three) {
    char buffer[32];
    if (three)
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(a),
                      static_cast<long long>(b), static_cast<long long>(c));
    else
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", static_cast<long long>(a),
                      static_cast<long long>(b));
    return buffer;
}

// Hours within the day, minutes and seconds of a duration (its sign dropped, as a clock shows).
std::string DurationText(int64_t sec, bool withHours) {
    const int64_t s = Magnitude(sec);
    if (withHours) return Clock((s / 3600) % 24, (s / 60) % 60, s % 60, true);
    // Minutes wrap at 60 even without an hours field: 3725 s reads 02:05, not 62:05.
    return Clock((s / 60) % 60, s % 60, 0, false);
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Ranges are not checked here; text input is checked by the parser before it calls this. The
    // 64-bit day count keeps the whole product in 64 bits.
    return DateTime{((days * 24 + hour) * 60 + minute) * 60 * kTicks + second * kTicks};
}

int64_t DateTime::seconds() const {
    return FloorDiv(ticks, kTicks);
}

void TimeUtility::SetTimeSource(std::shared_ptr<ITimeSource> s) {
    // The holder is never left null, so the other methods use it without a test.
    source() = s ? std::move(s) : std::make_shared<SystemTimeSource>();
}

const ITimeSource& TimeUtility::timeSource() {
    return *source();
}

int64_t TimeUtility::LocalNowTicks() {
    const int64_t utc = source()->UtcNowTicks();
    return utc + source()->LocalOffsetSeconds(FloorDiv(utc, kTicks)) * kTicks;
}

int64_t TimeUtility::GetNowTimeStamp() {
    return RoundHalfEven(source()->UtcNowTicks());
}

int64_t TimeUtility::GetTimeStampToDayEnd(int64_t rOffsetTime) {
    const int64_t now = LocalNowTicks();
    const int64_t dayTicks = 86400 * kTicks;
    // Rounding down and adding one day gives the next midnight even when now is exactly midnight,
    // so the result is then 86400 and not 0.
    const int64_t nextMidnight = (FloorDiv(now, dayTicks) + 1) * dayTicks;
    return Magnitude((nextMidnight + rOffsetTime * kTicks - now) / kTicks);
}

int64_t TimeUtility::GetTimeStampToSetDate(const DateTime& rTargetTime) {
    return Magnitude((rTargetTime.ticks - LocalNowTicks()) / kTicks);
}

DateTime TimeUtility::GetDateTimeFromString(std::string_view text) {
    // Each use relies on this throwing: the code after a failed test assumes that the test held.
    const auto fail = [&] {
        throw std::invalid_argument("not a date and time: " + std::string(text));
    };
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Exactly four year digits are required, and the size test guards the read of the separator
    // below.
    if (!ReadNumber(text, pos, 4, year) || pos != 4 || pos >= text.size()) fail();
    const char sep = text[pos];
    if (sep != '-' && sep != '/') fail();
    ++pos;
    // The second separator has to equal the first, so 2024-03/10 is rejected.
    if (!ReadNumber(text, pos, 2, month) || pos >= text.size() || text[pos] != sep) fail();
    ++pos;
    if (!ReadNumber(text, pos, 2, day)) fail();
    int64_t fraction = 0;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') fail();
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos < text.size() && text[pos] == 'T') ++pos;
        if (!ReadNumber(text, pos, 2, hour) || pos >= text.size() || text[pos] != ':') fail();
        ++pos;
        if (!ReadNumber(text, pos, 2, minute)) fail();
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadNumber(text, pos, 2, second)) fail();
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                // The first digit is worth a tenth of a second, so .5 adds 5 * 1,000,000 ticks.
                // After seven digits the scale is 0, and further digits are read but add nothing.
                int64_t scale = kTicks / 10;
                const size_t start = pos;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    fraction += (text[pos] - '0') * scale;
                    scale /= 10;
                    ++pos;
                }
                if (pos == start) fail();
            }
        }
        if (pos != text.size()) fail();
    }
    // The month is tested before DaysInMonth() runs, and || stops at the first failure. Negative
    // values cannot occur, since ReadNumber() accepts digits only.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        fail();
    DateTime d = DateTime::FromCivil(year, month, day, hour, minute, second);
    d.ticks += fraction;
    return d;
}

int64_t TimeUtility::GetTimeStampFromString(std::string_view text) {
    try {
        return RoundHalfEven(GetDateTimeFromString(text).ticks);
    } catch (...) {
        Qk::GLog::LogWarning("字符串格式不对");
        // The text 1970-01-01 also gives 0, so only the warning tells the two apart.
        return 0;
    }
}

std::string TimeUtility::FormatTime(int64_t sec) {
    return DurationText(sec, true);
}

// ---- server clock -----------------------------------------------------------------------------

void TimeUtility::SetSvrUtcTime(int64_t svrUtcTime) {
    s_svrSyncUtcTime = svrUtcTime;
    // Later readings add the ticks passed since this value, so it is taken together with the
    // server time.
    s_clientSyncTime = LocalNowTicks();
    s_synced = true;
}

double TimeUtility::LastSyncPassTime() {
    return static_cast<double>(LocalNowTicks() - s_clientSyncTime) / static_cast<double>(kTicks);
}

int64_t TimeUtility::LastSyncPassSec() {
    return (LocalNowTicks() - s_clientSyncTime) / kTicks;
}

DateTime TimeUtility::GetSvrDateTime() {
    // Before a synchronisation the epoch is 1970-01-01 00:00 local time taken to universal time.
    const int64_t start = s_synced ? 0 : -source()->LocalOffsetSeconds(0) * kTicks;
    // Unsynchronised, both saved values are 0 and the elapsed part is local time since 1970. In a
    // fixed zone 8 hours ahead, start takes off the 28800 s that local time added.
    return DateTime{start + (s_svrSyncUtcTime + LastSyncPassSec()) * kTicks};
}

void TimeUtility::FreshSvrDateTimeStamp() {
    // A server time of 0 or less counts as not set and leaves the stamp unchanged.
    if (s_svrSyncUtcTime <= 0) return;
    s_svrDateTimeStamp = s_svrSyncUtcTime + LastSyncPassSec();
    BurstStaticValue::s_SharedSvrDateTimeStamp.store(s_svrDateTimeStamp);
}

bool TimeUtility::FormatTimeCompareSvrTime(int64_t timeStamp, bool withHours, std::string& info) {
    // Uses the stamp of the last refresh, not the running clock; an equal time counts as reached.
    if (s_svrDateTimeStamp >= timeStamp) {
        info.clear();
        return false;
    }
    info = DurationText(timeStamp - s_svrDateTimeStamp, withHours);
    return true;
}

void TimeUtility::ResetServerClock() {
    s_svrSyncUtcTime = 0;
    s_clientSyncTime = 0;
    s_synced = false;
    s_svrDateTimeStamp = 0;
    BurstStaticValue::s_SharedSvrDateTimeStamp.store(0);
}

}  // namespace UtilitySet
