/*
 * Turns a red-point record into JSON text and back, rejecting a text as a whole when one entry is
 * wrong. Parse feeds each accepted entry through Set, so a parsed record holds one entry per key;
 * Find and Set scan the entries from the front. CountOf is the one integer test, used for keys
 * and, on request, for values.
 */
#include "lobby/redpoint/RedPointDataSave.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace RedPoint {

std::optional<RedPointDataSave> RedPointDataSave::Parse(std::string_view text, Values values) {
    // ordered_json keeps the stored member order, which is the record's entry order.
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    // With exceptions switched off in the call above, malformed text comes back as a discarded
    // value.
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto data = doc.find("RedPointData");
    if (data == doc.end() || !data->is_object()) return std::nullopt;
    RedPointDataSave record;
    for (const auto& [key, value] : data->items()) {
        // Keys are ids: anything else would address other nodes of the tree.
        if (!CountOf(key) || !value.is_string()) return std::nullopt;
        std::string v = value.get<std::string>();
        if (values == Values::COUNTS && !CountOf(v)) return std::nullopt;
        record.Set(key, std::move(v));
    }
    return record;
}

std::string RedPointDataSave::ToJson() const {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto& [key, value] : RedPointData) data[key] = value;
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["RedPointData"] = std::move(data);
    return doc.dump();
}

const std::string* RedPointDataSave::Find(std::string_view key) const {
    // The result points into the vector: a later Set of a new key may move the entries and leave
    // it dangling.
    for (const auto& [k, v] : RedPointData)
        if (k == key) return &v;
    return nullptr;
}

void RedPointDataSave::Set(std::string_view key, std::string value) {
    for (auto& [k, v] : RedPointData)
        if (k == key) {
            v = std::move(value);
            return;
        }
    RedPointData.emplace_back(std::string(key), std::move(value));
}

std::optional<int32_t> RedPointDataSave::CountOf(std::string_view value) {
    int32_t n = 0;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, n);
    // The number must fill the whole text: "12a" stops at the a, "+5" and " 5" fail at once, and
    // "2147483648" is out of range.
    if (value.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}

}  // namespace RedPoint
