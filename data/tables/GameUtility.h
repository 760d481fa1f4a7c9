#pragma once
// Text lookup by language key, shared by the data tables (task descriptions, mail templates) and
// the shell's views. The current language picks the table; "<-n>" in a text becomes a line feed; a
// missing text gives "undefined" and an error line.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/CompositeFormat.h"

namespace Config {

enum class LanguageIndex : int32_t { CHINESE = 0, TRADITIONALCHINESE = 1 };

class GameUtility {
  public:
    static constexpr std::string_view kUndefined = "undefined";

    static LanguageIndex currentLanguageIndex() { return s_language; }
    static void SetCurrentLanguageIndex(LanguageIndex index) { s_language = index; }

    // By key number (the interned key that tables store); key 0 names no text.
    [[nodiscard]] static std::string GetLanguageByKey(int32_t key);
    // By key text, interned first.
    [[nodiscard]] static std::string GetLanguageByKey(std::string_view key);
    [[nodiscard]] static std::string GetLanguageByKey(const char* key) {
        return GetLanguageByKey(std::string_view(key ? key : ""));
    }
    [[nodiscard]] static std::string GetLanguageByKey(const std::string& key) {
        return GetLanguageByKey(std::string_view(key));
    }

    // By key text, formatted with the arguments ({0}, {1}, ...). A text whose placeholders the
    // arguments cannot fill (an index without argument, an unmatched brace) stays unformatted.
    template <typename... Args>
    requires(sizeof...(Args) > 0) static std::string
        GetLanguageByKey(std::string_view key, const Args&... args) {
        const std::string texts[] = {Platform::ToText(args)...};
        return FormatLanguage(key, texts);
    }

    [[nodiscard]] static std::string FormatText(const std::string& text,
                                                std::span<const std::string> args);
    // True when every placeholder of `format` names one of `argc` arguments and every brace pairs
    // (Platform::FitsComposite: the formatter's own reading of a placeholder).
    [[nodiscard]] static bool FitsArguments(std::string_view format, size_t argc);

  private:
    // GetLanguageByKey(key) formatted with `args`, without copying a text that has no line break.
    static std::string FormatLanguage(std::string_view key, std::span<const std::string> args);

    static inline LanguageIndex s_language = LanguageIndex::CHINESE;
};

}  // namespace Config
