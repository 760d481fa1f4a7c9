#pragma once
// The client's one logger. Every subsystem reports through it; the text goes unchanged to the
// engine's log at the same level, with no prefix of its own. One switch turns all levels off.
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/text/CompositeFormat.h"

namespace Qk {

class GLog {
public:
    static bool isLog() { return s_isLog; }
    static void SetLog(bool on) { s_isLog = on; }

    template <typename T>
    static void Log(const T& msg) {
        if (s_isLog) Platform::Debug::Log(Platform::ToText(msg));
    }
    template <typename T>
    static void LogWarning(const T& msg) {
        if (s_isLog) Platform::Debug::LogWarning(Platform::ToText(msg));
    }
    static void LogError(std::string_view msg) {
        if (s_isLog) Platform::Debug::LogError(msg);
    }
    static void LogException(const std::exception& e) {
        if (s_isLog) Platform::Debug::LogException(e);
    }
    // Any other object: converted to text and logged as a general exception.
    template <typename T>
        requires(!std::is_base_of_v<std::exception, T>)
    static void LogException(const T& msg) {
        LogException(std::runtime_error(Platform::ToText(msg)));
    }

    template <typename... Args>
    static void LogFormat(std::string_view text, const Args&... args) {
        if (s_isLog) Platform::Debug::Log(Platform::Format(text, args...));
    }
    template <typename... Args>
    static void LogWarningFormat(std::string_view text, const Args&... args) {
        if (s_isLog) Platform::Debug::LogWarning(Platform::Format(text, args...));
    }
    template <typename... Args>
    static void LogErrorFormat(std::string_view text, const Args&... args) {
        if (s_isLog) Platform::Debug::LogError(Platform::Format(text, args...));
    }

private:
    static inline bool s_isLog = true;
};

}  // namespace Qk
