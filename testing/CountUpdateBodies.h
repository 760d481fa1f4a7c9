#pragma once
// The answer bodies of the server's count messages, for tests and the demo server: the player's
// items (RSP_SYNC_ITEMS / RSP_UPDATE_ITEMS), cards (RSP_SYNC_CARDS / RSP_UPDATE_CARDS) and kings
// (RSP_SYNC_KING / RSP_UPDATE_KING), each from (id, count) pairs in order.
//
//   server.Push(Testing::ServerReply::Of(msg::RSP_UPDATE_ITEMS, Testing::ItemsBody({{9902,
//   800}})));
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "protocol/Messages.h"

namespace Testing {

using IdCounts = std::initializer_list<std::pair<int32_t, int32_t>>;
using IdCountList = std::vector<std::pair<int32_t, int32_t>>;

[[nodiscard]] msg::CSRspBody ItemsBody(IdCounts items);
[[nodiscard]] msg::CSRspBody ItemsBody(const IdCountList& items);
[[nodiscard]] msg::CSRspBody CardsBody(IdCounts cards);
[[nodiscard]] msg::CSRspBody CardsBody(const IdCountList& cards);
[[nodiscard]] msg::CSRspBody KingsBody(IdCounts kings);

}  // namespace Testing
