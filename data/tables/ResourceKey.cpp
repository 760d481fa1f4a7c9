#include "data/tables/ResourceKey.h"

#include <string>

#include "containers/StringMap.h"
#include "data/tables/TableText.h"

namespace Config {

namespace {

// Joins the parts and interns the address. Addresses are short: they are put together on the
// stack, a longer one in a buffer reused for every address built at load time (main thread only).
int32_t Join(const std::string_view* parts, size_t count) {
    size_t size = 0;
    for (size_t i = 0; i < count; ++i) size += parts[i].size();
    char local[256];
    static std::string longer;
    char* at = local;
    if (size > sizeof local) {
        longer.resize(size);
        at = longer.data();
    }
    char* const start = at;
    for (size_t i = 0; i < count; ++i) {
        TableText::CopyBytes(at, parts[i].data(), parts[i].size());
        at += parts[i].size();
    }
    return Qk::StringMap::instance().GetKey(std::string_view(start, size));
}

// `name` views its bytes at `offset` inside the interned address of `key` (the address was joined
// from parts that hold `name` there).
void ViewInAddress(int32_t key, size_t offset, std::string_view& name) {
    name = std::string_view(Qk::StringMap::instance().GetView(key).data() + offset, name.size());
}

}  // namespace

int32_t InternKey(std::string_view text) {
    return Qk::StringMap::instance().GetKey(text);
}

int32_t ResourceKey(std::initializer_list<std::string_view> parts) {
    return Join(parts.begin(), parts.size());
}

int32_t ResourceKey(std::string_view prefix, std::string_view name, std::string_view suffix) {
    const std::string_view parts[] = {prefix, name, suffix};
    return Join(parts, 3);
}

int32_t ResourceKeyOrNone(std::string_view prefix, std::string_view name, std::string_view suffix) {
    return name.empty() ? -1 : ResourceKey(prefix, name, suffix);
}

int32_t AddressKey(std::initializer_list<std::string_view> parts, std::string_view& name) {
    const int32_t key = Join(parts.begin(), parts.size());
    if (name.empty()) return key;
    size_t offset = 0;
    for (std::string_view part : parts) {
        if (part.data() == name.data() && part.size() == name.size()) {
            ViewInAddress(key, offset, name);
            break;
        }
        offset += part.size();
    }
    return key;
}

int32_t AddressKey(std::string_view prefix, std::string_view& name, std::string_view suffix) {
    const std::string_view parts[] = {prefix, name, suffix};
    const int32_t key = Join(parts, 3);
    if (!name.empty()) ViewInAddress(key, prefix.size(), name);
    return key;
}

int32_t AddressKeyOrNone(std::string_view prefix, std::string_view& name, std::string_view suffix) {
    return name.empty() ? -1 : AddressKey(prefix, name, suffix);
}

}  // namespace Config
