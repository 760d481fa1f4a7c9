// Feeds arbitrary text to the table parser: the first byte picks one of the data tables (so every
// row class, its conversions and its post-processing are reached), the rest is the table text.
// Every few inputs the text also goes through the language tables so that the task descriptions
// format real texts, and their row index is checked against the rows. Nothing may crash, hang or
// leak; failures are only logged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "containers/GLog.h"
#include "data/tables/ConfigLoader.h"
#include "data/tables/LanguageTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Qk::GLog::SetLog(false);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const auto tables = Config::ConfigLoader::Tables();
    const size_t pick = data[0] % tables.size();
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Half of the inputs get the table's own header, so that their cells reach the conversions.
    std::string withHeader;
    if (data[0] & 0x40) {
        withHeader = tables[pick].header();
        withHeader.append("\n").append(text);
        text = withHeader;
    }
    if (data[0] & 0x80) {
        Config::ZhCNLanguageTemplate language;
        language.ProcessCSV(text);
        // The row index finds every stored row under its key, whatever order the keys came in.
        for (const auto& [key, row] : language.dataIdMap())
            if (language.dataIdMap().Find(key) != &row) std::abort();
        auto table = tables[pick].create();
        table->ProcessCSV(text);
        table->ProcessCSV(text);  // a second parse replaces the first
    } else {
        auto table = tables[pick].create();
        table->ProcessCSV(text);
    }
    return 0;
}
