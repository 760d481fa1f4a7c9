#include "containers/StringMap.h"

#include <charconv>
#include <stdexcept>

namespace Qk {

StringMap& StringMap::instance() {
    static StringMap s_instance;
    return s_instance;
}

int32_t StringMap::GetKey(std::string_view value) {
    if (value.empty()) return NullOrEmpty;
    if (auto it = hashMap_.find(value); it != hashMap_.end()) return it->second + 1;
    const auto position = static_cast<int32_t>(key2String_.size());
    const std::string& stored = key2String_.emplace_back(value);
    hashMap_.emplace(std::string_view(stored), position);
    return position + 1;
}

const std::string& StringMap::GetValue(int32_t key) const {
    static const std::string s_empty;
    if (key <= 0) return s_empty;
    if (static_cast<size_t>(key) > key2String_.size())
        throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
    return key2String_[static_cast<size_t>(key) - 1];
}

IntToStringMap& IntToStringMap::instance() {
    static IntToStringMap s_instance;
    return s_instance;
}

const std::string& IntToStringMap::GetCacheString(int32_t key) {
    auto it = intCache_.find(key);
    if (it != intCache_.end()) return it->second;
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, key);
    return intCache_.emplace(key, std::string(buf, r.ptr)).first->second;
}

}  // namespace Qk
