#pragma once
#include <cstdint>

namespace Config {

// An item identifier with a count, as rewards, attachments and prices list them.
struct ItemCount {
    int32_t id = 0;
    int32_t count = 0;
    bool operator==(const ItemCount&) const = default;
};

}  // namespace Config
