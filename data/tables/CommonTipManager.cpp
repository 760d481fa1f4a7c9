/*
 * Reads a global parameter's text as an integer, keeping an absent row (nothing) apart from an
 * empty text (0).
 */
#include "data/tables/CommonTipManager.h"

namespace Config {

std::optional<int32_t> PublicGlobalParaManager::GetInt(int32_t id) const {
    const PublicGlobalConfig* row = dataIdMap().Find(id);
    if (!row) return std::nullopt;
    if (row->Data.empty()) return 0;
    std::string failure;
    int32_t v = 0;
    if (!TableLog::ParseInt(row->Data, v, failure)) return std::nullopt;
    return v;
}

}  // namespace Config
