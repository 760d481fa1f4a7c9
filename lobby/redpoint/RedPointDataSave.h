#pragma once
// One stored red-point record: entries from an id (decimal digits) to a value (a count in decimal
// digits, or "show" / "notshow" for card series), in the order their keys were first added. Its
// stored form is the JSON object {"RedPointData": {"<key>": "<value>", ...}} with that member
// order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RedPoint {

class RedPointDataSave {
  public:
    // What a record's values must be for its stored text to be sound.
    enum class Values { ANY, COUNTS };

    using Entry = std::pair<std::string, std::string>;
    std::vector<Entry> RedPointData;

    // The record of a stored text; none when the text is no such record (not JSON, another shape,
    // a key that is no decimal 32-bit integer, a value that is no string, or with COUNTS a value
    // that is no decimal 32-bit integer).
    [[nodiscard]] static std::optional<RedPointDataSave> Parse(std::string_view text,
                                                               Values values = Values::ANY);
    [[nodiscard]] std::string ToJson() const;

    // The value of a key; null when absent.
    [[nodiscard]] const std::string* Find(std::string_view key) const;
    // Sets a key's value; a known key keeps its place, a new one goes last.
    void Set(std::string_view key, std::string value);

    // A value read as a decimal 32-bit integer (the whole text); none otherwise.
    [[nodiscard]] static std::optional<int32_t> CountOf(std::string_view value);
};

}  // namespace RedPoint
