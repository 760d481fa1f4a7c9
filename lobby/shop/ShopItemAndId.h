#pragma once
// One shop panel of the shop screen with the id of the shop it shows.
#include <cstdint>

#include "platform/core/Ref.h"

namespace Platform {
class GameObject;
}

namespace Lobby {

struct ShopItemAndId {
    Platform::Ref<Platform::GameObject> ShopItem;
    int32_t ShopID = 0;
};

}  // namespace Lobby
