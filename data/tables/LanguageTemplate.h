#pragma once
// The two language tables (simplified and traditional Chinese). Rows are stored under the interned
// key of their `Key` cell, not under their "ID", so that a text is found from its key string alone
// and by the key number that other tables store in their derived name fields.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/tables/ConfigManagerBase.h"
#include "data/tables/ResourceKey.h"

namespace Config {

struct LanguageConfig {
    int32_t ID = 0;
    std::string Key;
    std::string Text;

    static const ColumnTable<LanguageConfig>& Columns() {
        static const ColumnTable<LanguageConfig> t = ColumnTable<LanguageConfig>()
                                                         .Int("ID", &LanguageConfig::ID)
                                                         .Text("Key", &LanguageConfig::Key)
                                                         .Text("Text", &LanguageConfig::Text);
        return t;
    }
};

template <typename T>
class LanguageTemplate : public ConfigManagerBase<LanguageConfig, T> {
  public:
    // The text of the row whose key is `key` (interned the same way), or nullptr when no row has
    // it.
    [[nodiscard]] const std::string* GetTextByKey(std::string_view key) const {
        const LanguageConfig* row = this->dataIdMap().Find(InternKey(key));
        return row ? &row->Text : nullptr;
    }

  protected:
    int32_t GetDataTypeKey(const LanguageConfig& data, int32_t /*oldKey*/) override {
        return InternKey(data.Key);
    }
};

class ZhCNLanguageTemplate final : public LanguageTemplate<ZhCNLanguageTemplate> {
  public:
    static constexpr std::string_view kClassName = "ZhCNLanguageTemplate";
};

class ZhTCLanguageTemplate final : public LanguageTemplate<ZhTCLanguageTemplate> {
  public:
    static constexpr std::string_view kClassName = "ZhTCLanguageTemplate";
};

}  // namespace Config
