/*
 * Keeps one process-wide table of 32 layer names and turns names into indexes and bit masks by
 * linear search. Define writes the table after asking NameToLayer whether the name is taken; the
 * other methods only read it. The built-in names are filled in on first use, so no setup call is
 * needed.
 */
#include "platform/core/LayerMask.h"

#include <array>

#include "platform/log/Log.h"
#include "platform/text/CompositeFormat.h"

namespace Platform {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

bool LayerMask::Define(int index, std::string name) {
    if (index < 0 || index > 31) {
        Debug::LogError(Format("layer {0} is outside 0..31", index));
        return false;
    }
    // Naming a layer again with its own name passes this check, and so does an empty name, which
    // clears the slot.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != index) {
        Debug::LogError(Format("layer name \"{0}\" is already layer {1}", name, existing));
        return false;
    }
    Names()[index] = std::move(name);
    return true;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[layer];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace Platform
