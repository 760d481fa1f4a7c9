/*
 * Turns the country and language indices into code texts. The country index is held by the class
 * itself, while the language index is read from and written to the game configuration, so both
 * places see one value.
 */
#include "shell/utility/PlatformUtility.h"

#include "containers/GLog.h"
#include "data/tables/GameUtility.h"

namespace Common {

namespace {

template <size_t N>
std::string At(const std::array<std::string_view, N>& list, int index, std::string_view what) {
    // The sign is tested before the cast, which would turn -1 into a huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= N) {
        Qk::GLog::LogWarningFormat("{0} index {1} out of range, using {2}", what, index, list[0]);
        return std::string(list[0]);
    }
    return std::string(list[static_cast<size_t>(index)]);
}

}  // namespace

int PlatformUtility::currentLanguageIndex() {
    return static_cast<int>(Config::GameUtility::currentLanguageIndex());
}

void PlatformUtility::SetChangeLanguageIndex(int value) {
    if (value == currentLanguageIndex()) return;
    Config::GameUtility::SetCurrentLanguageIndex(static_cast<Config::LanguageIndex>(value));
}

std::string PlatformUtility::GetCurrentCountry() {
    return At(S_COUNTRY_ARRAY, s_country, "country");
}

std::string PlatformUtility::GetCurrentLanguage() {
    return At(S_LANGUAGE_ARRAY, currentLanguageIndex(), "language");
}

}  // namespace Common
