#pragma once
// The common tip table (message boxes raised by a numeric tip identifier) and the global parameter
// table (loose parameters kept as texts, each reader converting its own).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/tables/ConfigManagerBase.h"

namespace Config {

struct CommonTipConfig {
    int32_t ID = 0;
    std::string_view Content;
    int32_t ShowType = 0;
    std::string_view ShowStyle;
    std::string_view ShowTypePara_1;
    std::string_view ShowTypePara_2;

    static const ColumnTable<CommonTipConfig>& Columns() {
        using R = CommonTipConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Text("Content", &R::Content)
                                            .Int("ShowType", &R::ShowType)
                                            .Text("ShowStyle", &R::ShowStyle)
                                            .Text("ShowTypePara_1", &R::ShowTypePara_1)
                                            .Text("ShowTypePara_2", &R::ShowTypePara_2);
        return t;
    }
};

class CommonTipManager final : public ConfigManagerBase<CommonTipConfig, CommonTipManager> {
  public:
    static constexpr std::string_view kClassName = "CommonTipManager";
};

struct PublicGlobalConfig {
    int32_t ID = 0;
    std::string_view Data;

    static const ColumnTable<PublicGlobalConfig>& Columns() {
        using R = PublicGlobalConfig;
        static const ColumnTable<R> t = ColumnTable<R>().Int("ID", &R::ID).Text("Data", &R::Data);
        return t;
    }
};

class PublicGlobalParaManager final
    : public ConfigManagerBase<PublicGlobalConfig, PublicGlobalParaManager> {
  public:
    static constexpr std::string_view kClassName = "PublicGlobalParaManager";

    // Parameter identifiers the client reads.
    static constexpr int32_t kNameMaxLength = 201001;
    static constexpr int32_t kNameMinLength = 201002;
    static constexpr int32_t kRenameCooldown = 201104;
    static constexpr int32_t kRenameItem = 201105;
    static constexpr int32_t kDailyTaskRefreshes = 208001;
    static constexpr int32_t kDailyTaskCountA = 208004;
    static constexpr int32_t kDailyTaskCountB = 208005;
    static constexpr int32_t kVipCard1PriceItem = 211001;
    static constexpr int32_t kVipCard1PriceCount = 211002;
    static constexpr int32_t kVipCard2PriceItem = 211003;
    static constexpr int32_t kVipCard2PriceCount = 211004;

    // The parameter as a decimal integer (sign and surrounding white space allowed; an empty text
    // reads as 0). Nothing when the row is absent or its text is not a decimal integer.
    [[nodiscard]] std::optional<int32_t> GetInt(int32_t id) const;
    // GetInt, or `fallback` when that gives nothing (the task parameters read 0, the rename
    // parameters -1).
    int32_t GetIntOr(int32_t id, int32_t fallback) const { return GetInt(id).value_or(fallback); }
};

}  // namespace Config
