#pragma once
// The card table row of a card id, or none (the table not loaded yet, or no such card).
#include <cstdint>

#include "data/tables/CardTemplateManager.h"

namespace Lobby {

inline const Config::CardConfig* CardRowOf(int32_t id) {
    const auto* table = Config::CardTemplateManager::instance();
    return table ? table->dataIdMap().Find(id) : nullptr;
}

}  // namespace Lobby
