/*
 * Sends each log entry to the innermost LogCapture, if there is one, and to a colored stderr
 * logger unless that capture turns echo off. The Debug functions all pass through Record, which
 * picks the spdlog level. One mutex guards both the current-capture pointer and the entries of the
 * captures.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace Platform {
namespace {

std::mutex& CaptureMutex() {
    static std::mutex m;
    return m;
}
// Read or change the returned pointer only while holding CaptureMutex.
LogCapture*& CurrentCapture() {
    static LogCapture* current = nullptr;
    return current;
}

// Built once, on first use; spdlog refuses a second logger registered under the same name. The
// trace level lets all four log levels through.
spdlog::logger& Sink() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("client");
        l->set_pattern("[%H:%M:%S.%e] [%l] %v");
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
}

}  // namespace

void Record(LogLevel level, std::string_view text) {
    bool echo = true;
    {
        // The echo flag is copied out under the lock, because the capture may be destroyed once it
        // is released. Console output then happens without holding the mutex.
        std::lock_guard lock(CaptureMutex());
        if (LogCapture* c = CurrentCapture()) {
            c->entries_.push_back({level, std::string(text)});
            echo = c->echo_;
        }
    }
    if (!echo) return;
    switch (level) {
        case LogLevel::Info:
            // The text goes in as an argument, not as the format, so braces in it are printed as
            // they are.
            Sink().info("{}", text);
            break;
        case LogLevel::Warning:
            Sink().warn("{}", text);
            break;
        case LogLevel::Error:
            Sink().error("{}", text);
            break;
        // spdlog has no exception level, so its highest severity is used.
        case LogLevel::Exception:
            Sink().critical("{}", text);
            break;
    }
}

namespace Debug {
void Log(std::string_view text) {
    Record(LogLevel::Info, text);
}
void LogWarning(std::string_view text) {
    Record(LogLevel::Warning, text);
}
void LogError(std::string_view text) {
    Record(LogLevel::Error, text);
}
void LogException(const std::exception& e) {
    Record(LogLevel::Exception, e.what());
}
}  // namespace Debug

LogCapture::LogCapture(bool echo) : echo_(echo) {
    std::lock_guard lock(CaptureMutex());
    outer_ = CurrentCapture();
    CurrentCapture() = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(CaptureMutex());
    if (CurrentCapture() == this) CurrentCapture() = outer_;
}

// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(CaptureMutex());
    return entries_;
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    std::lock_guard lock(CaptureMutex());
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(CaptureMutex());
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.text.find(fragment) != std::string::npos;
    });
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(CaptureMutex());
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(CaptureMutex());
    entries_.clear();
}

}  // namespace Platform
