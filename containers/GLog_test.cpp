/*
 * Checks the logger against a LogCapture, which collects what reaches the platform log so that
 * level and text can be compared. It covers the text forms of several argument types, the
 * exception overloads and the on/off switch. The switch is shared by the whole process, so a test
 * that turns it off must turn it on again for the tests that follow.
 */
#include "containers/GLog.h"

#include <gtest/gtest.h>

namespace {

using Platform::LogCapture;
using Platform::LogLevel;

struct Described {
    std::string ToString() const { return "card#7"; }
};

// Its destructor turns logging back on even when the test is left early by an exception, so later
// tests are not silenced.
struct SwitchRestore {
    ~SwitchRestore() { Qk::GLog::SetLog(true); }
};

TEST(GLog, PassesTextUnchangedAtEachLevel) {
    LogCapture capture;
    Qk::GLog::Log("登录失败");
    Qk::GLog::Log(42);
    Qk::GLog::Log(Described{});
    Qk::GLog::LogWarning(1.5);
    Qk::GLog::LogError("bad row");
    Qk::GLog::LogException(std::runtime_error("boom"));
    Qk::GLog::LogFormat("{0} of {1}", 3, 12);
    Qk::GLog::LogWarningFormat("w{0}", "x");
    Qk::GLog::LogErrorFormat("e{0}{1}", 1, true);

    const std::vector<Platform::LogEntry> expected = {
        {LogLevel::Info, "登录失败"}, {LogLevel::Info, "42"},       {LogLevel::Info, "card#7"},
        {LogLevel::Warning, "1.5"},   {LogLevel::Error, "bad row"}, {LogLevel::Exception, "boom"},
        {LogLevel::Info, "3 of 12"},  {LogLevel::Warning, "wx"},    {LogLevel::Error, "e1True"},
    };
    auto entries = capture.entries();
    // Fatal on purpose: with fewer entries than expected, the loop below would index past the end.
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].level, expected[i].level) << i;
        EXPECT_EQ(entries[i].text, expected[i].text) << i;
    }
}

TEST(GLog, ObjectExceptionBecomesGeneralException) {
    LogCapture capture;
    // A string is not a std::exception, so the template overload wraps its text in a
    // std::runtime_error.
    Qk::GLog::LogException(std::string("no such card"));
    Qk::GLog::LogException(Described{});
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "no such card"));
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "card#7"));
}

TEST(GLog, CaughtExceptionPointerIsLogged) {
    LogCapture capture;
    try {
        throw std::out_of_range("index 9");
    } catch (...) {
        Qk::GLog::LogException(std::current_exception());
    }
    try {
        // An int has no what(), so the log gets the fixed text and the 5 itself is not shown.
        throw 5;
    } catch (...) {
        Qk::GLog::LogException(std::current_exception());
    }
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "index 9"));
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "Unknown exception"));
}

TEST(GLog, SwitchOffSilencesEveryLevel) {
    SwitchRestore restore;
    LogCapture capture;
    Qk::GLog::SetLog(false);
    EXPECT_FALSE(Qk::GLog::isLog());
    Qk::GLog::Log("a");
    Qk::GLog::LogWarning("b");
    Qk::GLog::LogError("c");
    Qk::GLog::LogException(std::runtime_error("d"));
    // This overload does not test the switch itself; it stays silent through the std::exception
    // overload it forwards to.
    Qk::GLog::LogException(std::string("e"));
    Qk::GLog::LogFormat("{0}", 1);
    Qk::GLog::LogWarningFormat("{0}", 1);
    Qk::GLog::LogErrorFormat("{0}", 1);
    EXPECT_TRUE(capture.entries().empty());
    Qk::GLog::SetLog(true);
    Qk::GLog::Log("on");
    EXPECT_TRUE(capture.Has(LogLevel::Info, "on"));
}

}  // namespace
