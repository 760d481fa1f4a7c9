#pragma once
// The one guard style of the battle model for unchecked server data: an index or identifier that
// would reach outside the model is logged with what it was for, and the caller skips the item.
#include <cstdint>
#include <string_view>

namespace Battle::Data {

// True when 0 <= index < count; otherwise logs "<what>: <index> is outside 0..<count - 1>".
[[nodiscard]] bool GuardIndex(int64_t index, int64_t count, std::string_view what);

// True when side is 0 or 1; otherwise logs "<what>: player <playerId> is not in this battle".
[[nodiscard]] bool GuardSide(int side, std::string_view playerId, std::string_view what);

}  // namespace Battle::Data
