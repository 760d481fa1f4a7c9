// Feeds arbitrary bytes to the table cell parser: the first byte picks the element type (one value
// outside the enumeration included), the rest is the cell text. Only the documented failures may
// leave it: FormatException for an element that is not a number, std::out_of_range for an integer
// that does not fit. Whatever it returns must match the text: one array of the chosen type with
// one element per "|"-separated part, floats equal to the C library's reading of the same text,
// numbers that read back to themselves, strings that join back to the text. Any broken rule aborts.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "containers/RuntimeValue.h"

using Qk::RuntimeValue;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckResult(const RuntimeValue& value, std::string_view text, RuntimeValue::Type type) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        parts.push_back(text.substr(
            start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    Check(value.type == type);
    const int arrays = int(value.intValue.has_value()) + int(value.fValue.has_value()) +
                       int(value.strValue.has_value());
    switch (type) {
        case RuntimeValue::Type::INT:
            Check(arrays == 1 && value.intValue && value.intValue->size() == parts.size());
            for (int32_t v : *value.intValue) Check(RuntimeValue::ParseInt(std::to_string(v)) == v);
            break;
        case RuntimeValue::Type::FLOAT:
            Check(arrays == 1 && value.fValue && value.fValue->size() == parts.size());
            for (size_t i = 0; i < parts.size(); ++i) {
                const float v = (*value.fValue)[i];
                // The C library's reading (this process keeps the "C" locale) is the reference;
                // both round correctly, overflow to infinity and underflow to zero.
                const std::string part(parts[i]);
                const float reference = std::strtof(part.c_str(), nullptr);
                Check(std::isnan(v) ? std::isnan(reference) : v == reference);
                if (!std::isfinite(v)) continue;
                char buf[64];
                const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
                Check(ec == std::errc());
                Check(RuntimeValue::ParseFloat(std::string_view(buf, size_t(end - buf))) == v);
            }
            break;
        case RuntimeValue::Type::STRING: {
            Check(arrays == 1 && value.strValue && value.strValue->size() == parts.size());
            std::string joined;
            for (size_t i = 0; i < value.strValue->size(); ++i) {
                if (i) joined += '|';
                joined += (*value.strValue)[i];
            }
            Check(joined == text);
            break;
        }
        default:
            Check(arrays == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto type =
        static_cast<RuntimeValue::Type>(data[0] % 4);  // 3 lies outside the enumeration
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        CheckResult(RuntimeValue::CreateFromString(text, type), text, type);
    } catch (const Qk::FormatException&) {
        Check(type == RuntimeValue::Type::INT || type == RuntimeValue::Type::FLOAT);
    } catch (const std::out_of_range&) {
        Check(type == RuntimeValue::Type::INT);
    }
    return 0;
}
