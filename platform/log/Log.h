#pragma once
// The engine's log: four levels, text passed through unchanged. Backed by spdlog; tests install a
// LogCapture to read what was logged. Safe to call from any thread.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string text;
};

namespace Debug {
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
// Logs the exception's what() text at the exception level.
void LogException(const std::exception& e);
}  // namespace Debug

// While alive, records every entry (in order) in addition to the normal sink. Captures nest: the
// innermost one records. `echo` false keeps the entries off the console.
class LogCapture {
  public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;
    // True when some entry of `level` has exactly this text.
    bool Has(LogLevel level, std::string_view text) const;
    // True when some entry (any level) contains `fragment`.
    bool Contains(std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear();

  private:
    friend void Record(LogLevel, std::string_view);
    LogCapture* outer_;
    bool echo_;
    std::vector<LogEntry> entries_;  // guarded by the log's mutex
};

}  // namespace Platform
