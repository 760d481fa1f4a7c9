#include "data/tables/ResourceKey.h"

#include <string>

#include "containers/StringMap.h"

namespace Config {

int32_t InternKey(std::string_view text) { return Qk::StringMap::instance().GetKey(text); }

int32_t ResourceKey(std::initializer_list<std::string_view> parts) {
    // One buffer reused for every address built at load time (main thread only).
    static std::string address;
    address.clear();
    for (std::string_view part : parts) address.append(part);
    return Qk::StringMap::instance().GetKey(address);
}

int32_t ResourceKey(std::string_view prefix, std::string_view name, std::string_view suffix) {
    return ResourceKey({prefix, name, suffix});
}

int32_t ResourceKeyOrNone(std::string_view prefix, std::string_view name, std::string_view suffix) {
    return name.empty() ? -1 : ResourceKey(prefix, name, suffix);
}

int32_t AddressKey(std::initializer_list<std::string_view> parts, std::string_view& name) {
    const int32_t key = ResourceKey(parts);
    if (name.empty()) return key;
    size_t offset = 0;
    for (std::string_view part : parts) {
        if (part.data() == name.data() && part.size() == name.size()) {
            name = Qk::StringMap::instance().GetView(key).substr(offset, name.size());
            break;
        }
        offset += part.size();
    }
    return key;
}

int32_t AddressKey(std::string_view prefix, std::string_view& name, std::string_view suffix) {
    return AddressKey({prefix, name, suffix}, name);
}

int32_t AddressKeyOrNone(std::string_view prefix, std::string_view& name, std::string_view suffix) {
    return name.empty() ? -1 : AddressKey(prefix, name, suffix);
}

}  // namespace Config
