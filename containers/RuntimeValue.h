#pragma once
// A table cell holding one value or several separated by "|", parsed into a typed array. The
// tutorial's data tables read their parameter columns with it. Parsing never depends on the locale.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Qk {

// An element that does not parse as a number of the requested type (an empty one included).
class FormatException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct RuntimeValue {
    enum class Type : int32_t { INT = 0, FLOAT = 1, STRING = 2 };

    Type type = Type::INT;
    // Exactly the array of `type` is set; the other two are empty (null).
    std::optional<std::vector<int32_t>> intValue;
    std::optional<std::vector<float>> fValue;
    std::optional<std::vector<std::string>> strValue;

    // Splits `content` at every "|" (empty elements stay) and parses each element as `type`.
    // Throws FormatException for an element that is not a number of that type; for a type outside
    // the enumeration no array is made.
    [[nodiscard]] static RuntimeValue CreateFromString(std::string_view content, Type type);

    // Decimal parsing as the tables need it: surrounding white space allowed, an optional sign,
    // digits only for integers. Throws FormatException, or std::out_of_range for an integer that
    // does not fit 32 bits.
    [[nodiscard]] static int32_t ParseInt(std::string_view text);
    [[nodiscard]] static float ParseFloat(std::string_view text);
};

}  // namespace Qk
