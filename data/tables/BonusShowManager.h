#pragma once
// The random-event display table: what a reward bundle holds, for display. The fixed rewards are
// split into an item-to-count map when the table loads.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/tables/ConfigManagerBase.h"

namespace Config {

struct BonusShowConfig {
    int32_t ID = 0;
    std::string_view MustBonus;    // "item,count,x;item,count,x;..."
    std::string_view RandomBonus;  // four parts per entry; not used by the client
    // Derived: item to total count of the fixed rewards, in order of first occurrence.
    std::vector<std::pair<int32_t, int32_t>> MustBonusMap;

    static const ColumnTable<BonusShowConfig>& Columns() {
        using R = BonusShowConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Text("MustBonus", &R::MustBonus)
                                            .Text("RandomBonus", &R::RandomBonus)
                                            .Unsupported("MustBonusMap");
        return t;
    }
};

class BonusShowManager final : public ConfigManagerBase<BonusShowConfig, BonusShowManager> {
  public:
    static constexpr std::string_view kClassName = "BonusShowManager";

  protected:
    void OnPostProcess(BonusShowConfig& data) override;
};

}  // namespace Config
