#pragma once
// Names of the 32 object layers. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"; the client names its own with Define. A mask has bit n set for layer n.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Platform {

class LayerMask {
  public:
    // Names layer `index` (0..31); false (with an error logged) for an index out of range or a
    // name already used by another layer.
    static bool Define(int index, std::string name);
    // The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when unnamed or out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static bool Contains(std::uint32_t mask, int layer) {
        return layer >= 0 && layer < 32 && (mask >> layer) & 1u;
    }
};

}  // namespace Platform
