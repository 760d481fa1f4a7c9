#pragma once
// The client's one logger. Every subsystem reports through it; the text goes unchanged to the
// engine's log at the same level, with no prefix of its own. One switch turns all levels off.
//
// Any value with a text form can be logged: strings, numbers, bools, enums (as their number), and
// any type with a `ToString()` member (the client's records describe themselves that way).
#include <atomic>
#include <concepts>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/log/Log.h"
#include "platform/text/CompositeFormat.h"

namespace Qk {

namespace GLogDetail {

template <typename T>
concept HasPlatformText = requires(const T& v) {
    { Platform::ToText(v) } -> std::convertible_to<std::string>;
};

template <typename T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

// Text form of a logged object: the platform's locale-independent text, else the object's own
// ToString().
template <typename T>
requires(HasPlatformText<T> || HasToString<T>) std::string TextOf(const T& v) {
    if constexpr (HasPlatformText<T>) {
        return Platform::ToText(v);
    } else {
        return std::string(v.ToString());
    }
}

}  // namespace GLogDetail

class GLog {
  public:
    // The switch for every level; on from the start.
    static bool isLog() { return s_isLog.load(std::memory_order_relaxed); }
    static void SetLog(bool on) { s_isLog.store(on, std::memory_order_relaxed); }

    template <typename T>
    static void Log(const T& msg) {
        if (isLog()) Platform::Debug::Log(GLogDetail::TextOf(msg));
    }
    template <typename T>
    static void LogWarning(const T& msg) {
        if (isLog()) Platform::Debug::LogWarning(GLogDetail::TextOf(msg));
    }
    static void LogError(std::string_view msg) {
        if (isLog()) Platform::Debug::LogError(msg);
    }
    static void LogException(const std::exception& e) {
        if (isLog()) Platform::Debug::LogException(e);
    }
    // A caught `...`: logs the exception it holds; a non-standard exception is logged by a fixed
    // text so that nothing is lost silently.
    static void LogException(const std::exception_ptr& e) {
        if (!e) return;
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            LogException(ex);
        } catch (...) {
            LogException(std::runtime_error("Unknown exception"));
        }
    }
    // Any other object: converted to text and logged as a general exception. The switch is tested
    // by the exception overload.
    template <typename T>
    requires(!std::is_base_of_v<std::exception, T> &&
             !std::is_same_v<T, std::exception_ptr>) static void LogException(const T& msg) {
        LogException(std::runtime_error(GLogDetail::TextOf(msg)));
    }

    // Composite formatting with indexed placeholders ("{0}", "{1}", ...).
    template <typename... Args>
    static void LogFormat(std::string_view text, const Args&... args) {
        if (isLog()) Platform::Debug::Log(Platform::Format(text, args...));
    }
    template <typename... Args>
    static void LogWarningFormat(std::string_view text, const Args&... args) {
        if (isLog()) Platform::Debug::LogWarning(Platform::Format(text, args...));
    }
    template <typename... Args>
    static void LogErrorFormat(std::string_view text, const Args&... args) {
        if (isLog()) Platform::Debug::LogError(Platform::Format(text, args...));
    }

  private:
    static inline std::atomic<bool> s_isLog{true};
};

}  // namespace Qk
