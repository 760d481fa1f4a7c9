#pragma once
#include <cstdint>
#include <string_view>

namespace Game {

// The client states; COUNT means "no state" and never indexes the state table.
enum class StateType : int32_t { LOGIN = 0, HOME = 1, BATTLE = 2, EMPTY = 3, COUNT = 4 };

constexpr size_t kStateCount = static_cast<size_t>(StateType::COUNT);

std::string_view StateTypeName(StateType type);

}  // namespace Game
