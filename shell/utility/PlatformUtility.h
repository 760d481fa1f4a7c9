#pragma once
// The small platform facts that the login request carries: channel and device type, country and
// language codes, currency codes. The language index is the one the text lookup reads.
#include <array>
#include <string>
#include <string_view>

#include "protocol/Messages.h"

namespace Common {

class PlatformUtility {
  public:
    enum class CountryIndex : int { CHINA = 0 };
    enum class LanguageIndex : int { CHINESE = 0, TRADITIONALCHINESE = 1 };

    static constexpr std::array<std::string_view, 1> S_COUNTRY_ARRAY = {"CN"};
    static constexpr std::array<std::string_view, 2> S_LANGUAGE_ARRAY = {"zh-CN", "zh-TW"};

    static msg::CHANNELTYPE GetChanelId() { return msg::CHANNEL_QZ_AGGREGATE; }
    static msg::PLATFORMTYPE CurDeviceType() { return msg::PLATFORMTYPE_ANDROID; }
    static std::string GetCurrencySymbol(int unit) { return unit == 0 ? "¥" : "$"; }
    static std::string GetCurrencyCode(int unit) { return unit == 0 ? "CNY" : "USD"; }

    static int currentCountryIndex() { return s_country; }
    static int currentLanguageIndex();
    static void SetChangeCountryIndex(int value) { s_country = value; }
    static void SetChangeLanguageIndex(int value);

    // The code at the current index; an index outside the list gives the first entry, with a log
    // line, rather than reading past the list.
    static std::string GetCurrentCountry();
    static std::string GetCurrentLanguage();

  private:
    static inline int s_country = 0;
};

}  // namespace Common
