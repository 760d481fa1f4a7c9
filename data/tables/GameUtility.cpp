/*
 * Resolves a language key to the text shown on screen. Both lookup overloads and FormatLanguage go
 * through FindText, which picks the table by the language held in GameUtility. A text that is
 * found gets its break marks replaced, and a key without one goes to Missing, which logs it and
 * supplies the fallback. FormatLanguage then fills in the arguments, but only after FitsArguments
 * has accepted the text.
 */
#include "data/tables/GameUtility.h"

#include "containers/GLog.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/ResourceKey.h"

namespace Config {

namespace {

// The result points into the table's own row, so it is valid only as long as that row. It is null
// for key 0, an unknown key, a table without an instance, or a language value that matches neither
// case.
const std::string* FindText(int32_t key) {
    if (key == 0) return nullptr;  // the key of an empty text names no row
    const LanguageConfig* row = nullptr;
    switch (GameUtility::currentLanguageIndex()) {
        case LanguageIndex::CHINESE:
            if (auto* t = ZhCNLanguageTemplate::instance()) row = t->dataIdMap().Find(key);
            break;
        case LanguageIndex::TRADITIONALCHINESE:
            if (auto* t = ZhTCLanguageTemplate::instance()) row = t->dataIdMap().Find(key);
            break;
    }
    return row ? &row->Text : nullptr;
}

constexpr std::string_view kBreak = "<-n>";

// For "a<-n>b" the mark is at 1: "a" and a line feed go out, from becomes 5, and the final append
// adds "b". Each four-character mark shrinks to one, so reserving the input size is enough.
std::string WithLineBreaks(const std::string& text) {
    size_t at = text.find(kBreak);
    if (at == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    while (at != std::string::npos) {
        out.append(text, from, at - from).push_back('\n');
        from = at + kBreak.size();
        at = text.find(kBreak, from);
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::string Missing(std::string_view keyText) {
    std::string line = "多语言表找不到对应的内容,key:";
    line.append(keyText);
    Qk::GLog::LogError(line);
    return std::string(GameUtility::kUndefined);
}

}  // namespace

std::string GameUtility::GetLanguageByKey(int32_t key) {
    const std::string* text = FindText(key);
    return text ? WithLineBreaks(*text) : Missing(Platform::ToText(key));
}

std::string GameUtility::GetLanguageByKey(std::string_view key) {
    const std::string* text = FindText(InternKey(key));
    return text ? WithLineBreaks(*text) : Missing(key);
}

// Breaks are replaced before the arguments go in, so a "<-n>" inside an argument stays as written.
std::string GameUtility::FormatLanguage(std::string_view key, std::span<const std::string> args) {
    const std::string* text = FindText(InternKey(key));
    if (!text) return FormatText(Missing(key), args);
    if (text->find(kBreak) != std::string::npos) return FormatText(WithLineBreaks(*text), args);
    return FitsArguments(*text, args.size()) ? Platform::FormatComposite(*text, args) : *text;
}

bool GameUtility::FitsArguments(std::string_view f, size_t argc) {
    return Platform::FitsComposite(f, argc);
}

std::string GameUtility::FormatText(const std::string& text, std::span<const std::string> args) {
    if (!FitsArguments(text, args.size())) return text;
    return Platform::FormatComposite(text, args);
}

}  // namespace Config
